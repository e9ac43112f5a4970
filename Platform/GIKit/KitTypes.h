#pragma once
// Plain value types every part of the realtime GI kit shares: the 16-byte
// identifiers of systems, probe sets, lights and environments, and a
// four-float vector as the kit stores positions, directions and colours.

#include <compare>
#include <cstdint>

namespace Nuvra::GIKit
{
// Ordered as two unsigned 64-bit words, the first word first.
struct Guid
{
    uint64_t m_A = 0;
    uint64_t m_B = 0;

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;
};

struct Float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// Coefficients of one probe as the kit writes them: nine second-order
// spherical-harmonics terms for red, then green, then blue.
constexpr int kProbeCoefficientCount = 27;
} // namespace Nuvra::GIKit
