#pragma once
// ParticleUpdateState: a system's playback record (time in the cycle,
// playing and emitting flags, culling and stop times, emitter matrices and
// bounds). Not stored; the update job writes it, the main thread reads it
// after the job has completed.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
// Particles born together over a step: particle k of n has age
// ageOffset + (k + indexOffset) × spacing for k below spreadCount, else
// ageOffset.
struct EmissionBatch
{
    float time = 0.0f;
    float ageOffset = 0.0f;
    float indexOffset = 0.0f;
    float spacing = 0.0f;
    int32_t count = 0;
    int32_t spreadCount = 0;
};

struct ParticleUpdateState
{
    ParticleUpdateState();

    float accumulatedTime = 0.0f;
    float startDelayRemaining = 0.0f;
    bool playing = false;
    bool restartOnPlay = true;
    bool stopEmitting = false;
    int64_t worldCollisionBudget = 0;
    int64_t collisionQueryStart = 0;
    bool isSubEmitterTarget = false;
    bool deferSubEmitterEmission = false;
    bool supportsProcedural = true;
    bool proceduralSuspended = false;
    bool transformChanged = false;
    bool culled = false;
    bool needsFirstUpdate = true;
    double cullTime = 0.0;
    double stopTime = 0.0;
    int32_t loopCount = 0;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f previousPosition;
    Vector3f emitterVelocity;
    Vector3f shapeScale{1.0f, 1.0f, 1.0f};
    Vector3f renderScale{1.0f, 1.0f, 1.0f};
    Vector3f boundsMin;
    Vector3f boundsMax;
    float time = 0.0f;
    dynamic_array<EmissionBatch> emissionBatches{kMemDynamicArray};
    float emissionInterval = 0.0f;
    float emissionCarry = 0.0f;
};
} // namespace Nuvra
