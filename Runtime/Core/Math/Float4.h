#pragma once
// Four floats in one SSE register through the compiler's vector extension,
// so the hot matrix paths run four-wide without pulling intrinsic headers
// into every user of the math library. Arithmetic on Float4 rounds like the
// scalar code (no contraction into fused multiply-add: the build forbids it).

namespace Nuvra
{
namespace MathSimd
{
typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));

inline Float4 Load4(const float* p)
{
    Float4 v;
    __builtin_memcpy(&v, p, sizeof(v));
    return v;
}

inline void Store4(float* p, Float4 v)
{
    __builtin_memcpy(p, &v, sizeof(v));
}

inline Float4 Splat(float s)
{
    return Float4{s, s, s, s};
}

inline Float4 Abs(Float4 v)
{
    constexpr int kNoSign = 0x7FFFFFFF;
    return reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) & Int4{kNoSign, kNoSign, kNoSign, kNoSign});
}

// b in the lanes where mask is all ones, a where it is zero: a select
// without a branch, for conditions that depend on data.
inline Float4 Select(Int4 mask, Float4 a, Float4 b)
{
    return reinterpret_cast<Float4>((reinterpret_cast<Int4>(a) & ~mask) | (reinterpret_cast<Int4>(b) & mask));
}

// Lane Lane of v (a Float4 or an Int4) in all four lanes.
template <int Lane, class Vector> inline Vector Broadcast(Vector v)
{
    return __builtin_shufflevector(v, v, Lane, Lane, Lane, Lane);
}

// Rows to columns in registers.
inline void Transpose(Float4& a, Float4& b, Float4& c, Float4& d)
{
    const Float4 ab01 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Float4 ab23 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Float4 cd01 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const Float4 cd23 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab01, cd01, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab01, cd01, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab23, cd23, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab23, cd23, 2, 3, 6, 7);
}
} // namespace MathSimd
} // namespace Nuvra
