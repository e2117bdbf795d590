#include "model/retina.h"

Vector3 eyeCentre(Eye eye)
{
    return {0.0, eye == LeftEye ? -interocularDistance / 2.0 : interocularDistance / 2.0, 0.0};
}
Vector3 toEyeFrame(Vector3 v, Eye, const EyeAngles &, bool)
{
    return v;
}
Vector3 toReferenceFrame(Vector3 v, const EyeAngles &)
{
    return v;
}
Vector3 magnify(Vector3 p, Vector3, Vector3, Vector3, double, double)
{
    return p;
}
Angular angularCoordinates(Vector3, CoordSystem)
{
    return {};
}
Angular referenceShift(Angular a, const EyeAngles &)
{
    return a;
}
Angular toDisplayUnits(Angular a)
{
    return a;
}
