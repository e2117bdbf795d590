#pragma once

#include <cstdint>
#include <cstring>

namespace quelm::format {

// A double's bits and back, as std::bit_cast gives them where the library has it.
inline std::uint64_t bitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double fromBits(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace quelm::format
