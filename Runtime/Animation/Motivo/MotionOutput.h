#pragma once
// MotionOutput: the root and humanoid motion one node of an evaluation
// produces over its time step: velocities, the motion transforms sampled
// from the clip, and the humanoid root, body and foot transforms. Mixers
// clear an output, add each input with its weight and normalise by the
// total; layer mixers blend each layer over the result below.
//
//   MotionOutputClear(out);
//   MotionOutputAddWeighted(out, a, rootMotion, humanoid, mask, 0.3f);
//   MotionOutputAddWeighted(out, b, rootMotion, humanoid, mask, 0.7f);
//   MotionOutputNormalize(out, rootMotion, humanoid, mask, 1.0f);
//   xform delta = MotionOutputGetDeltaX(out);
//
// Which fields take part follows two flags (root motion, humanoid) and the
// human pose mask of the layer: see MotionOutputCopy. A rotation that ends
// with no length (nothing was added) comes out as the identity, never NaN.

#include "Runtime/Animation/Motivo/Float4Record.h"
#include "Runtime/Animation/Motivo/HumanPoseMask.h"
#include "Runtime/Animation/Motivo/Xform.h"

#include <cstdint>

namespace Nuvra::Motivo
{
struct alignas(16) MotionOutput
{
    float m_DeltaTime = 0.0f;
    float4 m_Velocity;        // per second, w 0
    float4 m_AngularVelocity; // rotation vector per second, w 0
    xform m_AuxX;             // read by the humanoid clip evaluation only
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_RootX;
    xform m_LeftFootX;
    xform m_RightFootX;
    xform m_BodyX;
    float m_GravityWeight = 0.0f;
    float m_HorizontalWeight = 0.0f;
    float4 m_PeakSpeeds;
};

// Human pose mask bits the motion output follows.
constexpr uint32_t kHumanPoseMaskRootBit = 0;
constexpr uint32_t kHumanPoseMaskLeftFootBit = 53;
constexpr uint32_t kHumanPoseMaskRightFootBit = 54;

inline bool HumanPoseMaskBit(const HumanPoseMask& mask, uint32_t bit)
{
    const uint32_t word = bit < 32 ? mask.word0 : bit < 64 ? mask.word1 : mask.word2;
    return ((word >> (bit % 32)) & 1u) != 0;
}
// Every bit that names a part of the pose set: 0 to 65.
inline HumanPoseMask FullHumanPoseMask()
{
    return HumanPoseMask{~0u, ~0u, 3u};
}

// Delta time, velocities and both weights 0; the seven transforms from
// m_MotionX to m_BodyX identity; m_AuxX and m_PeakSpeeds kept.
void MotionOutputReset(MotionOutput& out);
// Ready for accumulation: velocities, weights and peak speeds 0; the seven
// transforms t 0, q (0, 0, 0, 0), s 1; delta time and m_AuxX kept.
void MotionOutputClear(MotionOutput& out);
void MotionOutputCopy(MotionOutput& dst, const MotionOutput& src, bool rootMotion, bool humanoid,
                      const HumanPoseMask& mask);
// dst += w src over the live fields; rotations on dst's hemisphere, scales
// kept, peak speeds the larger of the two.
void MotionOutputAddWeighted(MotionOutput& dst, const MotionOutput& src, bool rootMotion, bool humanoid,
                             const HumanPoseMask& mask, float w);
// Finishes an accumulation whose weights summed to total: the missing
// weight becomes identity rotation; translations stay scaled by total.
void MotionOutputNormalize(MotionOutput& out, bool rootMotion, bool humanoid, const HumanPoseMask& mask,
                           float total);
// dst moved towards src by w; a w of 1 or more (or NaN) copies.
void MotionOutputBlend(MotionOutput& dst, const MotionOutput& src, bool rootMotion, bool humanoid,
                       const HumanPoseMask& mask, float w);

float4 MotionOutputGetDeltaPosition(const MotionOutput& out);
float4 MotionOutputGetDeltaRotation(const MotionOutput& out);
// Delta position and rotation, scale 1.
xform MotionOutputGetDeltaX(const MotionOutput& out);
// Velocities from a change over m_DeltaTime; 0 when m_DeltaTime is 0.
void MotionOutputSetVelocity(MotionOutput& out, const float4& deltaT);
void MotionOutputSetAngularVelocity(MotionOutput& out, const float4& deltaQ);
void MotionOutputSetVelocities(MotionOutput& out, const xform& deltaX);
} // namespace Nuvra::Motivo
