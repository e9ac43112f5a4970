#pragma once
// ParticleUpdateState: a system's playback record (time in the cycle,
// playing and emitting flags, culling and stop times, emitter matrices and
// bounds). Not stored; the update job writes it, the main thread reads it
// after the job has completed.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Particles/Modules/EmissionModule.h"

#include <cstdint>

namespace Nuvra
{
class ParticleSystem;

enum SubEmitterKind : int32_t
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
    kSubEmitterKindCount = 3,
};

// What an update needs of one sub-emitter target, taken on the main thread
// before the update so that the job never reads the target itself.
struct SubEmitterSnapshot
{
    EmissionModule emission;   // the target's emission settings
    float startLifetime = 0.0f; // birth only
    float startDelay = 0.0f;    // birth only
    float cycleLength = 0.0f;   // birth only
    ParticleSystem* target = nullptr;
    bool holdsMeshData = false; // the target's mesh shape data, held for the commands
};

// One deferred sub-emitter emission, carried out after the update on the
// main thread.
struct SubEmitterCommand
{
    float interval = 0.0f;
    float carry = 0.0f;
    Vector3f position;
    Vector3f velocity;
    int32_t kind = kSubEmitterBirth;
    int32_t index = 0;
    int32_t count = 0;
    int32_t spreadCount = 0;
    float step = 0.0f;
    float time = 0.0f;
    float age = 0.0f;
};
// One wind source as an update sees it: taken on the main thread before
// the update, its pulsing strength worked out when the update starts.
struct WindSourceSnapshot
{
    Vector3f position;
    Vector3f direction;
    int32_t mode = 0;
    float radius = 0.0f;
    float strength = 0.0f;
    float mainStrength = 0.0f;
    float pulseMagnitude = 0.0f;
    float pulseFrequency = 0.0f;
};

// Particles born together over a step: particle k of n has age
// ageOffset + (k + indexOffset) × spacing for k below spreadCount, else
// ageOffset. The batch is rebuilt from scratch every frame, so its start
// values come from randomSeed (one module draw when it was queued), never
// from the module's running generator: each particle keeps its values.
struct EmissionBatch
{
    float time = 0.0f;
    float ageOffset = 0.0f;
    float indexOffset = 0.0f;
    float spacing = 0.0f;
    int32_t count = 0;
    int32_t spreadCount = 0;
    uint32_t randomSeed = 0;
};

struct ParticleUpdateState
{
    static constexpr int kMaxSubEmitterCommands = 1024;

    ParticleUpdateState();

    // time += h (wrapped into the cycle when looping, else held at its
    // end); every recorded sub-emitter command ages by h.
    void AdvanceTime(float h, float lengthInSec, bool looping);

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
    Vector3f worldGravity; // taken before each update (physics reads on the main thread)
    Vector3f shapeScale{1.0f, 1.0f, 1.0f};
    Vector3f renderScale{1.0f, 1.0f, 1.0f};
    Vector3f boundsMin;
    Vector3f boundsMax;
    float time = 0.0f;
    dynamic_array<EmissionBatch> emissionBatches{kMemDynamicArray};
    float emissionInterval = 0.0f;
    float emissionCarry = 0.0f;
    // Between the preparation and the post-update of one update.
    dynamic_array<SubEmitterSnapshot> subEmitters[kSubEmitterKindCount]{
        dynamic_array<SubEmitterSnapshot>(kMemDynamicArray), dynamic_array<SubEmitterSnapshot>(kMemDynamicArray),
        dynamic_array<SubEmitterSnapshot>(kMemDynamicArray)};
    dynamic_array<SubEmitterCommand> subEmitterCommands{kMemTempAlloc};
    size_t subEmitterCommandCapacity = 0;
    dynamic_array<WindSourceSnapshot> windSources{kMemTempAlloc};
    float windTime = 0.0f; // the pulses' time, taken with the sources
    // The collision planes (normal, distance): world space from the
    // preparation, simulation space after the update's pre-step.
    dynamic_array<Vector4f> collisionPlanes{kMemTempAlloc};
};
} // namespace Nuvra
