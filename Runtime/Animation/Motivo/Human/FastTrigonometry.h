#pragma once
// The polynomial sine, cosine, arctangent and arcsine of the humanoid
// kernels. They run for every human bone of every humanoid each frame, so
// they stay branch-light and call no library function; their constants are
// fixed so that every machine turns the same muscles into the same bones.
//
//   SinCos sc = FastSinCos(0.5f);               // sc.m_Sin, sc.m_Cos
//   float angle = FastAtan2(y, x);              // the angle of the point (x, y)
//
// Accuracy: sine and cosine within 4e-4 of the library functions, the
// arctangent within 6e-3 radians, the arcsine within 1.2e-3 radians.

namespace Nuvra::Motivo
{
struct SinCos
{
    float m_Sin;
    float m_Cos;
};

SinCos FastSinCos(float radians);
// The angle of the point (b, a) in -pi .. pi; 0 for the origin.
float FastAtan2(float a, float b);
// s in -1 .. 1; beyond that the answer is that of the nearer end.
float FastAsin(float s);
} // namespace Nuvra::Motivo
