#pragma once
// A loose particle storage with the settings and update state a module
// operation reads, for the module tests: particles are added one at a time
// with the values a test cares about.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleStorage.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"

#include <gtest/gtest.h>

namespace Nuvra::Testing
{
struct ModuleBench
{
    ModuleBench() { settings.moveWithTransform = false; }

    // One particle; age in percent of its life; the optional channels that
    // are on start at 0.
    size_t Add(const Vector3f& position, const Vector3f& velocity, float agePercent = 0.0f, float lifetime = 1.0f,
               uint32_t seed = 1, float size = 1.0f)
    {
        const size_t i = particles.GetCount();
        particles.Resize(i + 1);
        particles.position[i] = position;
        particles.velocity[i] = velocity;
        particles.animatedVelocity[i] = Vector3f();
        particles.age[i] = agePercent;
        particles.invStartLifetime[i] = 1.0f / lifetime;
        particles.randomSeed[i] = seed;
        particles.size[i] = size;
        particles.color[i] = ColorRGBA32(255, 255, 255, 255);
        particles.rotation[i] = 0.0f;
        if (particles.HasAngularVelocity())
            particles.angularVelocity[i] = 0.0f;
        if (particles.Has3DRotation())
        {
            particles.rotationX[i] = particles.rotationY[i] = 0.0f;
            if (particles.HasAngularVelocity())
                particles.angularVelocityX[i] = particles.angularVelocityY[i] = 0.0f;
        }
        if (particles.HasEmitterVelocity())
            particles.emitterVelocity[i] = Vector3f();
        if (particles.HasRotationAxis())
            particles.rotationAxis[i] = Vector3f(0.0f, 1.0f, 0.0f);
        for (int a = 0; a < particles.GetEmitAccumulatorCount(); ++a)
            particles.emitAccumulator[a][i] = 0.0f;
        return i;
    }

    // The emitter turned by q (and its inverse), at the origin.
    void SetEmitterRotation(const Quaternionf& q)
    {
        state.localToWorld.SetTRS(Vector3f(), q, Vector3f(1.0f, 1.0f, 1.0f));
        InvertMatrix4x4Full(state.localToWorld, state.worldToLocal);
    }

    ParticleSystemSettings settings;
    ParticleUpdateState state;
    ParticleStorage particles;
};

// A curve over life from a to b (two keys, linear).
inline MinMaxCurve Ramp(float a, float b)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurve;
    AnimationCurve::Keyframe keys[2] = {AnimationCurve::Keyframe(0.0f, a), AnimationCurve::Keyframe(1.0f, b)};
    keys[0].outSlope = keys[1].inSlope = b - a;
    curve.maxCurve.Assign(keys, keys + 2);
    curve.SetScalar(1.0f);
    return curve;
}

inline void ExpectVectorNear(const Vector3f& a, const Vector3f& b, float eps)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace Nuvra::Testing
