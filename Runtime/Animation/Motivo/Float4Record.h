#pragma once
// float4: the four-float vector of the animation blobs, 16-byte aligned so
// that a record of them loads straight into an SSE register
// (MathSimd::Float4) for the pose math. Stored as "float4" with the floats
// "x", "y", "z", "w".

#include "Runtime/Core/Math/Float4.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct alignas(16) float4
{
    static constexpr const char* kTypeName = "float4";
    static constexpr uint64_t kStoredSize = 16;
    static constexpr uint64_t kBlobAlignment = 16;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr float4() = default;
    constexpr float4(float xValue, float yValue, float zValue, float wValue) : x(xValue), y(yValue), z(zValue), w(wValue)
    {
    }
    explicit float4(MathSimd::Float4 value) { Set(value); }

    MathSimd::Float4 Get() const { return MathSimd::Load4(reinterpret_cast<const float*>(this)); }
    void Set(MathSimd::Float4 value) { MathSimd::Store4(reinterpret_cast<float*>(this), value); }

    friend bool operator==(const float4& a, const float4& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};
} // namespace Nuvra::Motivo
