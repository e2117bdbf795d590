#pragma once

namespace quelm::model {

// A position or a direction in the head frame (centimetres; x ahead, y to the subject's right,
// z down) or in an eye frame.
struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline Vector3 operator+(Vector3 a, Vector3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(Vector3 a, Vector3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator*(double s, Vector3 a)
{
    return {s * a.x, s * a.y, s * a.z};
}
inline double dot(Vector3 a, Vector3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace quelm::model
