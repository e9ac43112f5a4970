#pragma once
// xform: a node transform of the animation runtime: translation t (w 0),
// rotation q (a unit quaternion x, y, z, w), scale s (w 1). Stored as
// "xform" with the float4s "t", "q", "s". A default xform is the identity.

#include "Runtime/Animation/Motivo/Float4Record.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct alignas(16) xform
{
    static constexpr const char* kTypeName = "xform";
    static constexpr uint64_t kStoredSize = 48;

    float4 t{0.0f, 0.0f, 0.0f, 0.0f};
    float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    float4 s{1.0f, 1.0f, 1.0f, 1.0f};

    friend bool operator==(const xform& a, const xform& b) { return a.t == b.t && a.q == b.q && a.s == b.s; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};

// A node transform as a matrix: the x, y and z axis vectors (scaled) and
// the translation, w 0 in all four.
struct alignas(16) AffineX
{
    float4 m_X{1.0f, 0.0f, 0.0f, 0.0f};
    float4 m_Y{0.0f, 1.0f, 0.0f, 0.0f};
    float4 m_Z{0.0f, 0.0f, 1.0f, 0.0f};
    float4 m_T{0.0f, 0.0f, 0.0f, 0.0f};
};
} // namespace Nuvra::Motivo
