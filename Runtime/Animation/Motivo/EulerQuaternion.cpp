#include "Runtime/Animation/Motivo/EulerQuaternion.h"

#include <cmath>

namespace Nuvra::Motivo
{
namespace
{
// Sign pairs (S1, S2) of the two products per rotation order.
struct OrderSigns
{
    float m_First[4];
    float m_Second[4];
};

constexpr OrderSigns kOrderSigns[kEulerOrderCount] = {
    {{1, 1, 1, 1}, {-1, 1, -1, 1}}, {{1, 1, 1, 1}, {1, 1, -1, -1}}, {{1, -1, 1, 1}, {-1, 1, 1, 1}},
    {{1, 1, 1, 1}, {-1, 1, 1, -1}}, {{1, -1, 1, 1}, {1, 1, -1, 1}}, {{1, -1, 1, 1}, {1, 1, 1, -1}},
};

// x in [-0.25, 0.25] turns.
float QuarterTurnSine(float x)
{
    const float x2 = x * x;
    return x * (6.2831855f - 41.283184f * x2 + 76.03546f * x2 * x2);
}

// sin(2 pi turns): reduced to half a turn around 0, then folded onto the
// quarter turn where the polynomial holds (sin(pi - a) = sin(a)).
float PolynomialSine(float turns)
{
    float x = turns - std::nearbyint(turns);
    if (x > 0.25f)
        x = 0.5f - x;
    else if (x < -0.25f)
        x = -0.5f - x;
    return QuarterTurnSine(x);
}
} // namespace

void PolynomialSinCos(float turns, float& sine, float& cosine)
{
    sine = PolynomialSine(turns);
    cosine = PolynomialSine(turns + 0.25f);
}

float4 EulerToQuaternion(const float4& degrees, int32_t order)
{
    // Half angles, in turns: degrees / 360 / 2.
    constexpr float kHalfTurnsPerDegree = 1.0f / 720.0f;
    float sx, cx, sy, cy, sz, cz;
    PolynomialSinCos(degrees.x * kHalfTurnsPerDegree, sx, cx);
    PolynomialSinCos(degrees.y * kHalfTurnsPerDegree, sy, cy);
    PolynomialSinCos(degrees.z * kHalfTurnsPerDegree, sz, cz);
    const OrderSigns& signs = kOrderSigns[order >= 0 && order < kEulerOrderCount ? order : 0];
    const float a[4] = {sx * cz, sx * sz, cx * sz, cx * cz};
    const float b[4] = {cx * sz, cx * cz, sx * cz, sx * sz};
    float q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = signs.m_First[i] * (cy * a[i]) + signs.m_Second[i] * (sy * b[i]);
    return float4(q[0], q[1], q[2], q[3]);
}
} // namespace Nuvra::Motivo
