// One particle system through one update: preparation on the main thread,
// the fixed-size steps with emission, the module pass, integration and
// ageing (on a worker thread in the frame update), the closed-form rebuild
// from emission batches, the bounds and the post-update.

#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/Modules/ClampVelocityModule.h"
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/ColorModules.h"
#include "Runtime/Particles/Modules/ExternalForcesModule.h"
#include "Runtime/Particles/Modules/ForceModule.h"
#include "Runtime/Particles/Modules/InheritVelocityModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Modules/RotationModules.h"
#include "Runtime/Particles/Modules/SizeModules.h"
#include "Runtime/Particles/Modules/SubModule.h"
#include "Runtime/Particles/Modules/UVModule.h"
#include "Runtime/Particles/Modules/VelocityModule.h"
#include "Runtime/Particles/ParticleClock.h"
#include "Runtime/Particles/ParticleRendererView.h"
#include "Runtime/Particles/ParticleSharedModules.h"
#include "Runtime/Particles/ParticleSharedRoutines.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateState.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Nuvra
{
namespace
{
constexpr float kMaxFrameStep = 0.03f;
constexpr float kMinFrameTime = 0.0001f;
constexpr float kMinStep = 0.00001f;
constexpr float kMinEstimateStep = 0.0001f;
constexpr float kLongOwedTime = 10.0f;
constexpr float kMediumOwedTime = 5.0f;
constexpr float kLongStep = 1.0f;
constexpr float kMediumStep = 0.2f;
// Ages run from 0 to 100 whatever the lifetime is: with h = 0.02 and a 5 s lifetime (inverse 0.2)
// a step adds 0.02 * 100 * 0.2 = 0.4.
constexpr float kAgeScale = 100.0f;
constexpr float kMinGravityStepSqr = 9.99999905e-09f;
constexpr float kSizeMarginFactor = 0.71f;
constexpr float kMinStretchSpeedSqr = 0.00001f;
constexpr float kMinCommandSpeed = 0.00001f;
constexpr size_t kCommandEstimateSlack = 5;

// The next cycle time after advancing by h: wrapped when looping, else
// held at the cycle's end.
float CycleTimeAfter(float time, float h, float length, bool looping)
{
    // One subtraction brings the time back into the cycle as long as h is no longer than the
    // cycle. With a length of 5, time 4.9 and h 0.2 give 0.1, while a time of exactly 5 is kept
    // and wraps on the next advance.
    const float t = time + h;
    if (looping)
        return t > length ? t - length : t;
    return std::min(t, length);
}

// Moves the half-open range [first, end). StartParticles calls it for one particle at a time,
// because each new particle has lived its own fraction of the step.
void Integrate(ParticleStorage& particles, size_t first, size_t end, float h)
{
    for (size_t i = first; i < end; ++i)
        particles.position[i] += (particles.velocity[i] + particles.animatedVelocity[i]) * h;
    if (!particles.HasAngularVelocity())
        return;
    for (size_t i = first; i < end; ++i)
        particles.rotation[i] += particles.angularVelocity[i] * h;
    if (particles.Has3DRotation())
        for (size_t i = first; i < end; ++i)
        {
            particles.rotationX[i] += particles.angularVelocityX[i] * h;
            particles.rotationY[i] += particles.angularVelocityY[i] * h;
        }
}

// Ageing with removal, then integration of the survivors, in one pass
// (with kInitialStep, the initial module's step first): each particle's
// values depend on its own only, and a particle moved into a dead one's
// index is examined there before anything else is done to it, so the result
// is that of the separate passes.
template <bool kInitialStep>
void AgeAndIntegrate(ParticleSystem& system, ParticleStorage& storage, size_t first, float h,
                     const Vector3f& gravityStep)
{
    size_t count = storage.GetCount();
    const float scale = h * kAgeScale;
    // These pointers are held across the whole loop, so nothing inside it may reallocate the
    // arrays. For the same reason the storage keeps its old size until the Resize after the loop,
    // and only count shrinks.
    Vector3f* position = storage.position.data();
    Vector3f* velocity = storage.velocity.data();
    Vector3f* animated = storage.animatedVelocity.data();
    float* age = storage.age.data();
    const float* invLifetime = storage.invStartLifetime.data();
    size_t i = first;
    while (i < count)
    {
        age[i] += scale * invLifetime[i];
        // Exactly 100 lives one more step.
        if (age[i] > kAgeScale)
        {
            // The kill lowers count and i stays where it is, so the particle now at this index is
            // aged and tested in the next turn. Advancing i here would let that particle miss a
            // step.
            KillParticleWithDeathSubEmitters(system.GetSettings(), system.GetState(), storage, i, count);
            continue;
        }
        if constexpr (kInitialStep)
        {
            // gravityStep is already multiplied by h. The velocity changes before the position, so
            // the move uses the new velocity, and the animated velocity has just been cleared and
            // needs no adding.
            velocity[i] += gravityStep;
            animated[i] = Vector3f();
            position[i] += velocity[i] * h;
        }
        else
            position[i] += (velocity[i] + animated[i]) * h;
        ++i;
    }
    // Cuts off the dead tail. The rotation loops below run to count as well, so they touch
    // survivors only.
    storage.Resize(count);
    if (!storage.HasAngularVelocity())
        return;
    for (size_t k = first; k < count; ++k)
        storage.rotation[k] += storage.angularVelocity[k] * h;
    if (storage.Has3DRotation())
        for (size_t k = first; k < count; ++k)
        {
            storage.rotationX[k] += storage.angularVelocityX[k] * h;
            storage.rotationY[k] += storage.angularVelocityY[k] * h;
        }
}

bool PiecewiseAxes(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    return x.CanBuildPiecewiseCurves() && y.CanBuildPiecewiseCurves() && z.CanBuildPiecewiseCurves();
}
} // namespace

// A fixed step ignores t. Otherwise t is split into equal steps of at most 0.03: t = 0.1 gives
// ceil(3.33) = 4 steps of 0.025, so no short remainder step is left over. A t of 0 returns 0,
// which callers have to test for before looping on it.
float ParticleSystem::GetStepLength(bool fixedStep, float t)
{
    if (fixedStep)
        return ParticleFixedDeltaTime();
    if (t <= kMaxFrameStep)
        return t;
    return t / std::ceil(t / kMaxFrameStep);
}

// Copies what UpdateBounds needs from the renderer. The snapshot starts from its defaults on every
// call, so values of a renderer that has since gone do not linger.
void ParticleSystem::TakeRenderSnapshot()
{
    ParticleRenderSnapshot snapshot;
    if (const Renderer* renderer = GetRenderer())
    {
        const ParticleRendererView& view = GetParticleRendererView();
        snapshot.hasRenderer = true;
        snapshot.renderMode = view.GetRenderMode(*renderer);
        snapshot.velocityScale = view.GetVelocityScale(*renderer);
        snapshot.lengthScale = view.GetLengthScale(*renderer);
        snapshot.pivot = view.GetPivot(*renderer);
        snapshot.largestMeshExtent = view.GetLargestMeshExtent(*renderer);
    }
    m_RenderSnapshot = snapshot;
}

// Gathers everything the steps will read, so it has to run before UpdateParticles, and
// FinishUpdate has to follow to give back the mesh data, planes, wind sources and snapshots taken
// here.
void ParticleSystem::PrepareUpdate(bool fixedStep, float frameTime)
{
    ParticleUpdateState& state = *m_State;
    // Saved before TakeEmitterTransform, since UpdateParticles derives the emitter's velocity from
    // the difference between this position and the matrix's current one.
    state.previousPosition = state.localToWorld.GetPosition();
    TakeEmitterTransform();
    TakeRenderSnapshot();
    // The channels the modules and the renderer need, enabled here on the
    // main thread: the update job never looks at the game object.
    EnsureChannels();
    // A mesh shape samples its mesh's data under a reference held for the step.
    if (!m_HoldsShapeMeshData)
        m_HoldsShapeMeshData = m_ShapeModule.AcquireMeshData();
    GetInitialModule().TakeWorldGravity(state);
    // One time for the whole update: a system that reaches its end in any step of it records this
    // value as its stop time.
    m_UpdateNow = ParticleGameTime();
    MergePendingParticles();
    if (m_SubModule->enabled)
        TakeSubEmitterSnapshots();
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->AllocateWindSources(state);
    if (m_CollisionModule->enabled)
        m_CollisionModule->PreparePlanes(*m_Settings, state);

    // Slots without a target count too, which can only make the estimate below larger.
    size_t snapshots = 0;
    for (const dynamic_array<SubEmitterSnapshot>& list : state.subEmitters)
        snapshots += list.size();
    state.subEmitterCommands.clear();
    state.subEmitterCommandCapacity = 0;
    if (state.deferSubEmitterEmission && snapshots > 0)
    {
        // Room for what the update may trigger: a running count of particles
        // through the frame's steps, each step adding this system's own
        // emission; the interval and carry are put back afterwards.
        size_t estimate = 0;
        // The lower bound on s also keeps the loop below finite, as it subtracts s from the frame
        // time until less than one step is left.
        const float s = GetStepLength(fixedStep, frameTime) * m_Settings->speed;
        if (s >= kMinEstimateStep)
        {
            const float interval = state.emissionInterval;
            const float carry = state.emissionCarry;
            // A copy, so the trial draws below do not advance the module's own generator and the
            // real steps still get the same random sequence.
            XorshiftRandom random = m_EmissionModule.random;
            size_t running = m_Particles->GetCount();
            size_t sum = 0;
            float time = state.time;
            for (float left = frameTime; left >= s; left -= s)
            {
                const float next = CycleTimeAfter(time, s, m_Settings->lengthInSec, m_Settings->looping);
                int rateCount = 0;
                running += static_cast<size_t>(m_EmissionModule.CalculateEmitCount(
                    random, state.emissionInterval, state.emissionCarry, rateCount, Vector3f(), time, next, s,
                    m_Settings->lengthInSec));
                // Each particle alive in a step may trigger a command in that step, hence the sum
                // over steps. Starting with 10 particles and emitting 2 in each of 3 steps,
                // running goes 12, 14, 16 and sum reaches 42, so the estimate is 16 + 42 + 5 = 63;
                // two snapshots then ask for room for 126 commands.
                sum += running;
                time = next;
            }
            estimate = running + sum + kCommandEstimateSlack;
            state.emissionInterval = interval;
            state.emissionCarry = carry;
        }
        state.subEmitterCommandCapacity =
            std::min<size_t>(ParticleUpdateState::kMaxSubEmitterCommands, snapshots * estimate);
        state.subEmitterCommands.reserve(state.subEmitterCommandCapacity);
    }
}

// Turns the frame time into steps and runs them on the given storage. It reads the emitter through
// the state and the renderer through the snapshot, both filled by PrepareUpdate.
void ParticleSystem::UpdateParticles(ParticleStorage& storage, bool fixedStep, bool procedural,
                                     int64_t collisionBudget, float frameTime)
{
    ParticleUpdateState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    state.worldCollisionBudget = collisionBudget;
    // Before the first update there is no earlier position to compare with. Setting it to the
    // current one makes the first emitter velocity zero instead of a jump from wherever the state
    // began.
    if (state.needsFirstUpdate)
    {
        state.previousPosition = state.localToWorld.GetPosition();
        if (state.cullTime == 0.0)
            state.startDelayRemaining = DrawStartDelay();
        state.needsFirstUpdate = false;
    }
    // A move of 0.5 units in 0.02 s gives 25 units per second. In a tiny frame or while not
    // playing the last velocity is kept, which also avoids dividing by a time near zero. A system
    // that moves with its transform has no emitter velocity, since its particles are carried
    // along.
    if (frameTime > kMinFrameTime && state.playing)
        state.emitterVelocity = settings.moveWithTransform
                                    ? Vector3f()
                                    : (state.localToWorld.GetPosition() - state.previousPosition) * (1.0f / frameTime);

    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->CaptureWindSources(settings, state);
    if (m_CollisionModule->enabled)
        m_CollisionModule->PlanesToLocalSpace(settings, state);

    // A negative speed counts as 0. In a variable update h then becomes 0 and the test below
    // returns, leaving the bounds as they were; a fixed update keeps its step but adds no time.
    const float scaled = std::max(settings.speed, 0.0f) * frameTime;
    const float h = GetStepLength(fixedStep, scaled);
    if (h < kMinStep)
        return;
    if (state.playing)
    {
        // Time is owed here and paid off in whole steps by StepSimulation. What is left below one
        // step stays for the next update.
        state.accumulatedTime += scaled;
        if (m_EmissionModule.m_Type == 1 && !state.stopEmitting)
        {
            // Distance emission: once per update, from the emitter's travel.
            float t1 = state.accumulatedTime + state.time;
            // fmod wraps any number of cycles at once, which matters because this spans the whole
            // update and not one step: with a length of 5, a t1 of 11 becomes 1.
            t1 = settings.looping ? std::fmod(t1, settings.lengthInSec) : std::min(settings.lengthInSec, t1);
            int rateCount = 0;
            const int n = m_EmissionModule.CalculateEmitCount(state.emissionInterval, state.emissionCarry, rateCount,
                                                              state.emitterVelocity, state.time, t1, scaled,
                                                              settings.lengthInSec);
            EmitParticles(storage, static_cast<size_t>(rateCount), static_cast<size_t>(n), t1, scaled, 0.0f);
        }
        StepSimulation(storage, 0, procedural, h);
        // In procedural mode the steps only aged and queued batches, so the particles themselves
        // are produced here, once, however many steps there were.
        if (procedural)
            RebuildFromBatches(storage);
    }
    UpdateBounds(storage);
}

// Pays off accumulatedTime in steps of h0 or longer. h0 must be above zero or the loop would not
// end; UpdateParticles sees to that by returning early on tiny steps.
void ParticleSystem::StepSimulation(ParticleStorage& storage, size_t first, bool procedural, float h0)
{
    ParticleUpdateState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    // The start delay eats owed time before the first cycle begins. A delay of 0.5 with 0.02 owed
    // leaves 0.48 and nothing to simulate; a delay of 0.01 with 0.02 owed ends, and the 0.01
    // beyond it is simulated.
    if (state.time == 0.0f && state.startDelayRemaining > 0.0f)
    {
        state.startDelayRemaining -= state.accumulatedTime;
        state.accumulatedTime = state.startDelayRemaining > 0.0f ? 0.0f : -state.startDelayRemaining;
        state.startDelayRemaining = std::max(state.startDelayRemaining, 0.0f);
    }
    // With 12 s owed, h0 = 0.02 and a cycle of at least 1 s, two steps of 1 s bring the debt to
    // 10, about 25 steps of 0.2 s bring it to 5, and about 250 normal steps finish it, instead of
    // 600.
    float h = h0;
    while (state.accumulatedTime >= h)
    {
        // A long pause does not cost thousands of steps: the step grows by
        // the time still owed, one band at a time (1 s above 10 s owed,
        // 0.2 s above 5 s), and is never smaller than the normal step.
        if (state.accumulatedTime > kLongOwedTime)
            h = h0 > kLongStep ? h0 : std::min(settings.lengthInSec, kLongStep);
        else if (state.accumulatedTime > kMediumOwedTime)
            h = h0 > kMediumStep ? h0 : std::min(settings.lengthInSec, kMediumStep);
        else
            h = h0;
        // A short cycle can push the enlarged step below h0, because it is also limited to the
        // cycle's length; this restores the lower limit.
        h = std::max(h, h0);

        const float t0 = state.time;
        state.AdvanceTime(h, settings.lengthInSec, settings.looping);
        const float t1 = state.time;
        // Existing particles go on living after the cycle's end. The flag is set ahead of the
        // emission below, so the step that reaches the end emits nothing.
        if (!settings.looping && t1 >= settings.lengthInSec)
        {
            state.restartOnPlay = true;
            state.stopEmitting = true;
            state.stopTime = m_UpdateNow;
        }
        // Steps still to come after this one, as accumulatedTime still includes the current h: 0.1
        // owed at h = 0.02 gives 4. StartParticles uses it to set new particles back along the
        // emitter's path, because the matrix already holds the position at the end of the update.
        const float stepsAfter = std::max(state.accumulatedTime / h - 1.0f, 0.0f);
        // Ageing comes before emission, so the particles or batches added below are not aged by a
        // step they only partly lived through. StartParticles gives them their own share, and a
        // new batch starts with an age offset of 0.
        if (procedural)
            for (EmissionBatch& batch : state.emissionBatches)
                batch.ageOffset += h;
        else
            AdvanceParticles(storage, first, h);

        if (m_EmissionModule.m_Type != 1 && !state.stopEmitting)
        {
            int rateCount = 0;
            const int n = m_EmissionModule.CalculateEmitCount(state.emissionInterval, state.emissionCarry, rateCount,
                                                              state.emitterVelocity, t0, t1, h, settings.lengthInSec);
            if (procedural)
                QueueEmissionBatch(static_cast<size_t>(rateCount), static_cast<size_t>(n), t1, h);
            else
                EmitParticles(storage, static_cast<size_t>(rateCount), static_cast<size_t>(n), t1, h, stepsAfter);
        }
        // Subtracted only after stepsAfter and the emission have used the full amount.
        state.accumulatedTime -= h;
        MergePendingParticles();
        // Wind sources act on the current bounds.
        if (state.accumulatedTime >= h && !procedural && m_ExternalForcesModule->enabled)
            UpdateBounds(storage);
    }
}

// Applies the modules that change velocity and rotation, in a fixed order. The initial module goes
// first because it clears the animated velocity that later modules may add to. It moves nothing;
// AgeAndIntegrate or Integrate does that with the result.
void ParticleSystem::RunModulePass(ParticleStorage& storage, size_t first, size_t end, float h)
{
    const ParticleSystemSettings& settings = *m_Settings;
    const ParticleUpdateState& state = *m_State;
    InitialModule& initial = GetInitialModule();
    RotationModule& rotation = GetRotationModule();
    RotationBySpeedModule& rotationBySpeed = GetRotationBySpeedModule();
    const bool rotationActive = rotation.enabled || rotationBySpeed.enabled;
    const float p = initial.randomizeRotationDirection;
    initial.Update(settings, state, storage, first, end, rotationActive, h);
    if (rotation.enabled)
        rotation.Update(settings, state, storage, first, end, p);
    if (m_VelocityModule->enabled)
        m_VelocityModule->Update(settings, state, storage, first, end);
    if (m_InheritVelocityModule->enabled)
        m_InheritVelocityModule->Update(settings, state, storage, first, end);
    if (m_ForceModule->enabled)
        m_ForceModule->Update(settings, state, storage, first, end, h);
    if (m_ExternalForcesModule->enabled)
        m_ExternalForcesModule->Update(settings, state, storage, first, end, h);
    // The clamp follows the modules that contribute velocity so that it limits their total, and
    // the rotation by speed comes last so that it works from the limited speed.
    if (m_ClampVelocityModule->enabled)
        m_ClampVelocityModule->Update(settings, state, storage, first, end, h);
    if (rotationBySpeed.enabled)
        rotationBySpeed.Update(settings, state, storage, first, end, p);
}

// Decides whether AdvanceParticles may take its single pass. Every module that RunModulePass or
// AdvanceParticles runs besides the initial one has to be listed here; one left out would be
// skipped without notice whenever the others are off.
bool ParticleSystem::OnlyInitialModuleSteps() const
{
    return !GetRotationModule().enabled && !m_VelocityModule->enabled && !m_InheritVelocityModule->enabled &&
           !m_ForceModule->enabled && !m_ExternalForcesModule->enabled && !m_ClampVelocityModule->enabled &&
           !GetRotationBySpeedModule().enabled && !m_SubModule->enabled && !m_CollisionModule->enabled;
}

void ParticleSystem::AdvanceParticles(ParticleStorage& storage, size_t first, float h)
{
    if (!OnlyInitialModuleSteps())
    {
        // The modules see all particles before any is removed. Birth emission comes after the
        // removal, with the count read again, so only survivors emit, and collision comes last
        // because it needs the positions after the move.
        RunModulePass(storage, first, storage.GetCount(), h);
        AgeAndIntegrate<false>(*this, storage, first, h, Vector3f());
        if (m_SubModule->enabled)
            SubModule::UpdateBirth(*m_Settings, *m_State, storage, first, storage.GetCount(), h);
        if (m_CollisionModule->enabled)
            m_CollisionModule->Update(*m_Settings, *m_State, storage, first, h);
        return;
    }
    // The common case in one pass: the initial module's step (gravity, the
    // cleared animated velocity) joins the ageing and integration.
    Vector3f gravityStep = GetInitialModule().GetGravity(*m_Settings, *m_State) * h;
    // Written as a negated comparison so that a NaN step also becomes zero instead of spreading
    // into every velocity. The limit is on the squared length, so steps shorter than about 0.0001
    // are dropped.
    if (!(SqrMagnitude(gravityStep) > kMinGravityStepSqr))
        gravityStep = Vector3f();
    AgeAndIntegrate<true>(*this, storage, first, h, gravityStep);
}

// Makes room for n particles and returns the index from which the caller starts them. Callers loop
// from that index to the storage's count and not over n, since the cap may grant fewer.
size_t ParticleSystem::AllocateParticles(ParticleStorage& storage, size_t n)
{
    const size_t before = storage.GetCount();
    const int32_t cap = GetInitialModule().maxNumParticles;
    const size_t limit = cap > 0 ? static_cast<size_t>(cap) : 0;
    // A cap lowered below the live count cuts the highest indices here,
    // without death sub-emitters.
    if (limit < before)
    {
        // With 100 live and the cap lowered to 60 the count becomes 60 and 60 is returned, so the
        // caller's loop from there is empty and nothing is started.
        storage.Resize(limit);
        return limit;
    }
    const size_t after = storage.AddParticles(n, cap);
    return std::min(after, before);
}

// Emits into the storage with the system's own emission state. The first spreadCount particles are
// spread over the step and the rest of count share one moment. The interval and carry are those
// left by the CalculateEmitCount call just before, so the two calls belong together.
void ParticleSystem::EmitParticles(ParticleStorage& storage, size_t spreadCount, size_t count, float time, float step,
                                   float stepsAfter)
{
    if (count == 0)
        return;
    const size_t first = AllocateParticles(storage, count);
    // Particles that move with the transform are stored in the emitter's own space, where the
    // emitter is the identity; otherwise they are placed straight into the world.
    Matrix4x4f matrix = m_State->localToWorld;
    if (m_Settings->moveWithTransform)
        matrix.SetIdentity();
    StartParticles(m_State->emissionInterval, m_State->emissionCarry, m_State->emitterVelocity, matrix, storage, first,
                   step, time, stepsAfter, spreadCount);
}

// Gives the particles from first onwards their start values, then lets each live the part of the
// step that follows its birth. EmitParticles passes the system's own emitter and EmitFromCommand
// that of a triggering particle. The order matters: the shape settles the velocity's direction,
// the start speed scales it, and inherited velocity is added last so that it is not scaled.
void ParticleSystem::StartParticles(float interval, float carry, const Vector3f& v, const Matrix4x4f& matrix,
                                    ParticleStorage& storage, size_t first, float h, float time, float stepsAfter,
                                    size_t spreadCount)
{
    const ParticleSystemSettings& settings = *m_Settings;
    InitialModule& initial = GetInitialModule();
    initial.StartParticles(settings, *m_State, storage, matrix, first, time);
    if (m_ShapeModule.enabled)
        m_ShapeModule.PlaceNewParticles(settings, *m_State, storage, matrix, first);

    const float t = time / settings.lengthInSec;
    // The random unit comes from the particle's own seed and a fixed stream, not from a running
    // generator. RebuildFromBatches uses the same stream, so a particle gets the same speed each
    // time it is rebuilt.
    for (size_t i = first; i < storage.GetCount(); ++i)
        storage.velocity[i] *= initial.startSpeed.EvaluateStart(t, ParticleStreamUnit(storage.randomSeed[i], kStreamStartSpeed));
    InheritVelocityModule& inherit = *m_InheritVelocityModule;
    // Only the constant states are added once at birth here; the curve states take no part in this
    // step.
    const int16_t inheritState = inherit.m_Curve.minMaxState;
    if (!settings.moveWithTransform && inherit.enabled && inherit.m_Mode == InheritVelocityModule::kInitial &&
        (inheritState == kMinMaxScalar || inheritState == kMinMaxTwoScalars))
        for (size_t i = first; i < storage.GetCount(); ++i)
            storage.velocity[i] +=
                v * inherit.m_Curve.EvaluateStart(t, ParticleStreamUnit(storage.randomSeed[i], kStreamInheritVelocity));

    size_t count = storage.GetCount();
    size_t i = first;
    while (i < count)
    {
        const size_t k = i - first;
        // The fraction of the step this particle has already lived. With carry 0.5 and interval
        // 0.25, particle 1 gets 1.5 * 0.25 = 0.375, so at h = 0.02 it has lived 0.0075 s.
        // Particles past spreadCount get 0 and are born at the end of the step.
        const float f = k < spreadCount ? std::clamp((static_cast<float>(k) + carry) * interval, 0.0f, 1.0f) : 0.0f;
        const float o = f * h; // how long the particle has lived inside this step
        RunModulePass(storage, i, i + 1, o);
        // Sets the particle back to where the emitter was at its birth. At 10 units per second, f
        // = 0.5 with two steps to come and h = 0.02 is 0.05 s ago, or 0.5 units back.
        storage.position[i] -= v * ((f + stepsAfter) * h);
        storage.age[i] += o * kAgeScale * storage.invStartLifetime[i];
        // A lifetime shorter than the time already lived ends at once. As in AgeAndIntegrate, i is
        // not advanced, and the particle that takes over the index is also given that index's
        // fraction.
        if (storage.age[i] > kAgeScale)
        {
            KillParticleWithDeathSubEmitters(settings, *m_State, storage, i, count);
            continue;
        }
        Integrate(storage, i, i + 1, o);
        if (m_SubModule->enabled)
            SubModule::UpdateBirth(settings, *m_State, storage, i, i + 1, o);
        ++i;
    }
    storage.Resize(count);
}

// Brings in particles that EmitFromCommand put aside. They are appended behind the live ones, so
// existing indices stay valid, and the pending storage is emptied afterwards so that none is
// merged twice.
void ParticleSystem::MergePendingParticles()
{
    const size_t pending = m_PendingParticles.GetCount();
    if (pending == 0)
        return;
    const size_t at = m_Particles->GetCount();
    m_Particles->AppendFrom(m_PendingParticles, at, m_Particles->HasRotationAxis(),
                            m_Particles->GetEmitAccumulatorCount() > 0);
    m_PendingParticles.Resize(0);
}

// True when a particle's state can be computed from its start values and age alone. World-space
// simulation depends on where the emitter was, and the modules rejected below depend on the path,
// the speed or other objects, so these need real steps.
bool ParticleSystem::SupportsProceduralMode() const
{
    if (!m_Settings->moveWithTransform || m_EmissionModule.m_Type != 0)
        return false;
    if (m_ExternalForcesModule->enabled || m_ClampVelocityModule->enabled || GetRotationBySpeedModule().enabled ||
        m_CollisionModule->enabled || m_SubModule->enabled)
        return false;
    const RotationModule& rotation = GetRotationModule();
    if (rotation.enabled)
    {
        if (!rotation.curve.CanBuildPiecewiseCurves())
            return false;
        if (rotation.separateAxes && !(rotation.x.CanBuildPiecewiseCurves() && rotation.y.CanBuildPiecewiseCurves()))
            return false;
    }
    const VelocityModule& velocity = *m_VelocityModule;
    if (velocity.enabled && !PiecewiseAxes(velocity.x, velocity.y, velocity.z))
        return false;
    const ForceModule& force = *m_ForceModule;
    // A force drawn anew every frame has no closed form, even when its curves do.
    if (force.enabled && (!PiecewiseAxes(force.x, force.y, force.z) || force.randomizePerFrame))
        return false;
    return true;
}

// The procedural counterpart of EmitParticles: it records what would be emitted, and
// RebuildFromBatches turns the record into particles at the end of the update.
void ParticleSystem::QueueEmissionBatch(size_t spreadCount, size_t count, float time, float step)
{
    ParticleUpdateState& state = *m_State;
    int64_t total = 0;
    for (const EmissionBatch& batch : state.emissionBatches)
        total += batch.count;
    // A batch counts in full until RebuildFromBatches drops it. With a cap of 1000 and 990 already
    // queued, a request for 25 is cut to a batch of 10.
    const int64_t limit = std::min<int64_t>(GetInitialModule().maxNumParticles, total + static_cast<int64_t>(count));
    // A lowered cap never turns into a negative batch.
    if (limit <= total)
        return;
    EmissionBatch batch;
    batch.time = time;
    batch.ageOffset = 0.0f;
    // The carry and interval are stored by value because the next step changes them. The spacing
    // is in seconds, the interval's fraction times the step, so RebuildFromBatches can add it to
    // an age directly.
    batch.indexOffset = state.emissionCarry;
    batch.spacing = state.emissionInterval * step;
    batch.count = static_cast<int32_t>(limit - total);
    batch.spreadCount = static_cast<int32_t>(spreadCount);
    // Drawn once and kept with the batch, so that each rebuild starts from the same seed and the
    // particles do not flicker between updates.
    batch.randomSeed = GetInitialModule().random.Get();
    state.emissionBatches.push_back(batch);
}

// Throws all particles away and computes them afresh from the batches, each at its present age,
// without going through the steps between. It relies on the conditions tested by
// SupportsProceduralMode.
void ParticleSystem::RebuildFromBatches(ParticleStorage& storage)
{
    ParticleUpdateState& state = *m_State;
    const ParticleSystemSettings& settings = *m_Settings;
    InitialModule& initial = GetInitialModule();
    size_t total = 0;
    for (const EmissionBatch& batch : state.emissionBatches)
        total += static_cast<size_t>(std::max(batch.count, 0));
    storage.Resize(0);
    storage.Reserve(total);
    const Vector3f g = initial.GetGravity(settings, state);
    dynamic_array<uint32_t> batchIndex(kMemTempAlloc);
    size_t b = 0;
    while (b < state.emissionBatches.size())
    {
        const EmissionBatch batch = state.emissionBatches[b];
        const size_t before = storage.GetCount();
        batchIndex.clear();
        // StartBatch may append fewer particles than the batch holds. batchIndex gives the place
        // in the batch of each one appended, which the age formula below needs, since the index in
        // the storage no longer tells it.
        initial.StartBatch(settings, state, storage, batch, &batchIndex);
        const size_t appended = storage.GetCount() - before;
        if (appended == 0)
        {
            // Every particle of the batch has died.
            state.emissionBatches[b] = state.emissionBatches.back();
            // The last batch has taken this slot, so b stays and that batch is handled next. The
            // order of batches is therefore not kept.
            state.emissionBatches.pop_back();
            continue;
        }
        if (m_ShapeModule.enabled)
        {
            Matrix4x4f identity;
            identity.SetIdentity();
            // Places by the particles' seeds and not by drawing from the module's generator, since
            // each rebuild has to find the same start point again. Local space is certain here,
            // hence the identity matrix.
            m_ShapeModule.PlaceFromParticleSeeds(settings, state, storage, identity, before);
        }
        const float t = batch.time / settings.lengthInSec;
        for (size_t j = 0; j < appended; ++j)
        {
            const size_t i = before + j;
            const uint32_t k = batchIndex[j];
            storage.velocity[i] *=
                initial.startSpeed.EvaluateStart(t, ParticleStreamUnit(storage.randomSeed[i], kStreamStartSpeed));
            // The exact age in seconds. With an age offset of 1, spacing 0.005 and index offset
            // 0.5, particle 3 is 1 + 0.005 * 3.5 = 1.0175 s old; particles past spreadCount have
            // the plain offset.
            const float a = static_cast<int64_t>(k) < batch.spreadCount
                                ? batch.ageOffset + batch.spacing * (batch.indexOffset + static_cast<float>(k))
                                : batch.ageOffset;
            // Motion under constant gravity, with the position computed before the velocity
            // because it needs the start velocity. With a start velocity of 5, g = -10 and a = 2
            // the particle has moved 10 - 20 = -10 and its velocity is -15.
            storage.position[i] += storage.velocity[i] * a + g * (0.5f * a * a);
            storage.velocity[i] += g * a;
        }
        ++b;
    }
    // These work on the whole storage in one call, so they wait until every batch has its
    // particles.
    if (GetRotationModule().enabled)
        GetRotationModule().StartParticles(state, storage, initial.randomizeRotationDirection);
    if (m_VelocityModule->enabled)
        m_VelocityModule->StartParticles(settings, state, storage);
    if (m_ForceModule->enabled)
        m_ForceModule->StartParticles(settings, state, storage);
}

// Computes the box that FinishUpdate hands to the renderer. In procedural use it is derived from
// the ranges of the settings and covers a whole lifetime; otherwise it is measured from the live
// particles. Either way it is then widened by the largest particle size.
void ParticleSystem::UpdateBounds(const ParticleStorage& storage)
{
    ParticleUpdateState& state = *m_State;
    InitialModule& initial = GetInitialModule();
    MinMaxAABB box;
    // The renderer as the preparation saw it: the job never reads it.
    const bool procedural = m_RenderSnapshot.renderMode != kParticleRenderStretched && state.supportsProcedural &&
                            !state.proceduralSuspended;
    if (procedural)
    {
        const float lmax = initial.startLifetime.GetValueRange().second;
        const ValueRange speed = initial.startSpeed.GetValueRange();
        // Start speed acts along local z, so its range times the longest lifetime gives the reach.
        // Speeds of -1 to 3 over 5 s span z from -5 to 15. Zero is included in the box because
        // particles start there.
        const float z0 = lmax * speed.first;
        const float z1 = lmax * speed.second;
        box.m_Min = Vector3f(0.0f, 0.0f, std::min({0.0f, z0, z1}));
        box.m_Max = Vector3f(0.0f, 0.0f, std::max({0.0f, z0, z1}));
        if (m_ShapeModule.enabled)
            m_ShapeModule.ExpandBounds(box, state.shapeScale, z0, z1);
        const Vector3f g = initial.GetGravity(*m_Settings, state);
        const float half = 0.5f * lmax * lmax;
        const float drop[3] = {half * g.x, half * g.y, half * g.z};
        float* lows[3] = {&box.m_Min.x, &box.m_Min.y, &box.m_Min.z};
        float* highs[3] = {&box.m_Max.x, &box.m_Max.y, &box.m_Max.z};
        // Gravity pulls to one side only, so just that side of each axis grows. With g.y = -10 and
        // a longest lifetime of 2, half is 2 and the low y bound moves down by 20.
        for (int axis = 0; axis < 3; ++axis)
            *(drop[axis] > 0.0f ? highs[axis] : lows[axis]) += drop[axis];
        for (bool velocityBox : {true, false})
        {
            MinMaxAABB moved;
            if (velocityBox && m_VelocityModule->enabled)
                m_VelocityModule->GetDisplacementBounds(moved, state.worldToLocal, lmax);
            else if (!velocityBox && m_ForceModule->enabled)
                m_ForceModule->GetDisplacementBounds(moved, state.worldToLocal, lmax);
            else
                continue;
            // The displacements add to each other, so the boxes are summed side by side. Joining
            // them with Encapsulate would miss a particle moved by both modules.
            box.m_Min += moved.m_Min;
            box.m_Max += moved.m_Max;
        }
    }
    else if (storage.GetCount() == 0)
        box = MinMaxAABB(Vector3f(), Vector3f());
    else
    {
        // Starts at the first particle and not at the origin, which would otherwise be inside the
        // box even when all particles are far from it.
        box = MinMaxAABB(storage.position[0], storage.position[0]);
        const Vector3f* position = storage.position.data();
        for (size_t i = 0; i < storage.GetCount(); ++i)
            box.Encapsulate(position[i]);
        const bool stretched = m_RenderSnapshot.hasRenderer && m_RenderSnapshot.renderMode == kParticleRenderStretched;
        for (size_t i = 0; stretched && i < storage.GetCount(); ++i)
        {
            // A stretched particle trails behind its position, so the tail's end belongs in the
            // box too. Without animated velocity, speed 4, velocity scale 0.1, length scale 2 and
            // size 0.5 give 4 * (0.1 + 2 * 0.5 / 4) = 1.4 units. Nearly still particles are
            // skipped, which avoids dividing by zero.
            const Vector3f moving = storage.velocity[i] + storage.animatedVelocity[i];
            const float speedSqr = SqrMagnitude(moving);
            if (speedSqr > kMinStretchSpeedSqr)
                box.Encapsulate(storage.position[i] -
                                storage.velocity[i] * (m_RenderSnapshot.velocityScale +
                                                       m_RenderSnapshot.lengthScale * storage.size[i] /
                                                           std::sqrt(speedSqr)));
        }
    }
    // Multiplies the largest values the settings allow, not those of live particles. A start size
    // of up to 2 gives 1.42, and a size curve that peaks at 0.5 halves that to 0.71.
    float margin = initial.startSize.GetValueRange().second * kSizeMarginFactor;
    if (GetSizeModule().enabled)
        margin *= GetSizeModule().curve.GetValueRange().second;
    if (GetSizeBySpeedModule().enabled)
        margin *= GetSizeBySpeedModule().curve.GetValueRange().second;
    if (m_RenderSnapshot.renderMode == kParticleRenderMesh && m_RenderSnapshot.largestMeshExtent != 0.0f)
        margin *= m_RenderSnapshot.largestMeshExtent;
    if (m_RenderSnapshot.hasRenderer)
    {
        // The pivot is added after the factors. Its largest component is used on all axes,
        // whatever direction the offset takes.
        const Vector3f& pivot = m_RenderSnapshot.pivot;
        margin += std::max({std::fabs(pivot.x), std::fabs(pivot.y), std::fabs(pivot.z)});
    }
    const Vector3f grow(margin, margin, margin);
    state.boundsMin = box.m_Min - grow;
    state.boundsMax = box.m_Max + grow;
}

AABB ParticleSystem::GetWorldBounds() const
{
    const ParticleUpdateState& state = *m_State;
    // Converts corners to centre and half size: -1 to 3 becomes centre 1, extent 2. The stored
    // bounds are in simulation space, so only those of a system that moves with its transform
    // still need the matrix.
    AABB bounds((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    if (!m_Settings->moveWithTransform)
        return bounds;
    AABB world;
    TransformAABB(bounds, state.localToWorld, world);
    return world;
}

// Gives back the mesh holds taken by TakeSubEmitterSnapshots and empties the lists, since a hold
// must be released once and a cleared list cannot release it again.
void ParticleSystem::FreeSubEmitterData()
{
    for (dynamic_array<SubEmitterSnapshot>& list : m_State->subEmitters)
    {
        for (SubEmitterSnapshot& snapshot : list)
            if (snapshot.holdsMeshData)
                snapshot.target->m_ShapeModule.ReleaseMeshData();
        list.clear();
    }
    m_State->subEmitterCommands.clear();
    m_State->subEmitterCommands = dynamic_array<SubEmitterCommand>(kMemTempAlloc);
    m_State->subEmitterCommandCapacity = 0;
}

// Closes the update begun by PrepareUpdate. The commands run before FreeSubEmitterData because
// they find their targets through the snapshots and place particles on meshes those snapshots
// hold.
void ParticleSystem::FinishUpdate()
{
    if (m_HoldsShapeMeshData)
        m_ShapeModule.ReleaseMeshData();
    m_HoldsShapeMeshData = false;
    ProcessSubEmitterCommands();
    FreeSubEmitterData();
    MergePendingParticles();
    if (m_CollisionModule->enabled)
        CollisionModule::FreePlanes(*m_State);
    ExternalForcesModule::FreeWindSources(*m_State);
    if (Renderer* renderer = GetRenderer())
        GetParticleRendererView().SetWorldBounds(*renderer, GetWorldBounds());
    if (m_State->transformChanged)
    {
        // Cleared before the message goes out, so a change flagged while it is being handled is
        // kept for the next update.
        m_State->transformChanged = false;
        if (GameObject* gameObject = GetGameObjectPtr())
            if (Transform* transform = gameObject->QueryTransform())
                transform->SendTransformChanged(kTransformChangeScale);
    }
}

// Runs the three phases in a row on the calling thread. With deferral off, PrepareUpdate reserves
// no room for commands.
void ParticleSystem::UpdateNow(bool fixedStep, bool procedural, int64_t budget, float time)
{
    m_State->deferSubEmitterEmission = false;
    PrepareUpdate(fixedStep, time);
    UpdateParticles(*m_Particles, fixedStep, procedural, budget, time);
    FinishUpdate();
}

void ParticleSystem::ProcessSubEmitterCommands()
{
    ParticleUpdateState& state = *m_State;
    for (const SubEmitterCommand& command : state.subEmitterCommands)
    {
        // kind and index select array elements, so both are checked first. A slot with no target,
        // such as that of a system naming itself, is passed over.
        if (command.kind < 0 || command.kind >= kSubEmitterKindCount)
            continue;
        const dynamic_array<SubEmitterSnapshot>& list = state.subEmitters[command.kind];
        if (command.index >= 0 && static_cast<size_t>(command.index) < list.size() &&
            list[command.index].target != nullptr)
            EmitFromCommand(*list[command.index].target, command, false);
    }
    state.subEmitterCommands.clear();
}

// Starts a command's particles in the target as if its emitter stood at the command's position and
// faced along its velocity, then lets them catch up with the time passed since the command was
// triggered.
void ParticleSystem::EmitFromCommand(ParticleSystem& target, const SubEmitterCommand& command, bool intoPending)
{
    if (command.count < 1)
        return;
    ParticleUpdateState& state = *target.m_State;
    const ParticleSystemSettings& settings = *target.m_Settings;
    const float speed = Magnitude(command.velocity);
    const Vector3f d = speed > kMinCommandSpeed ? command.velocity * (1.0f / speed) : Vector3f();
    // The up vector changes with the direction: facing along z it is the y axis, and facing along
    // y it is the z axis. When no rotation can be built, the identity is used.
    const float u = std::fabs(d.z);
    Matrix3x3f rotation;
    if (!LookRotationToMatrix(d, Vector3f(0.0f, u, 1.0f - u), rotation))
        rotation.SetIdentity();
    Matrix4x4f matrix(rotation);
    matrix.m_Data[12] = command.position.x;
    matrix.m_Data[13] = command.position.y;
    matrix.m_Data[14] = command.position.z;
    Vector3f velocity = command.velocity;
    // A command is given in world space, so a target that simulates in its own space needs both
    // the matrix and the velocity converted.
    if (settings.moveWithTransform)
    {
        matrix = state.worldToLocal * matrix;
        velocity = state.worldToLocal.MultiplyVector3(velocity);
    }
    const float time = settings.looping ? std::fmod(command.time, settings.lengthInSec) : command.time;
    // The pending storage leaves the target's live arrays untouched; MergePendingParticles moves
    // its contents over later.
    ParticleStorage& storage = intoPending ? target.m_PendingParticles : *target.m_Particles;
    const size_t first = target.AllocateParticles(storage, static_cast<size_t>(command.count));
    target.StartParticles(command.interval, command.carry, velocity, matrix, storage, first, command.step, time, 0.0f,
                          static_cast<size_t>(command.spreadCount));
    // An index of 0 is what an empty storage gives, so the target may not be running. It is set to
    // play so that its particles are updated, but with its own emission stopped, and it joins the
    // update list.
    if (first == 0 && target.IsActive())
    {
        state.playing = true;
        state.stopEmitting = true;
        state.stopTime = ParticleGameTime();
        target.JoinUpdateList();
    }
    const float s = ParticleFixedDeltaTime();
    // Whole fixed steps only: an age of 0.05 with a step of 0.02 runs two steps and drops the last
    // 0.01. The test on s keeps the loop from running endlessly on a zero step.
    if (s > kMinFrameTime)
        for (float age = command.age; s <= age; age -= s)
            target.AdvanceParticles(storage, first, s);
}

// Records for each sub-emitter what the steps need, so that they work from copies while the
// targets themselves are changed only here and after the update.
void ParticleSystem::TakeSubEmitterSnapshots()
{
    ParticleUpdateState& state = *m_State;
    // Snapshots of an update that never finished let their holds go first.
    for (dynamic_array<SubEmitterSnapshot>& list : state.subEmitters)
    {
        for (SubEmitterSnapshot& snapshot : list)
            if (snapshot.holdsMeshData)
                snapshot.target->m_ShapeModule.ReleaseMeshData();
        list.clear();
    }
    ParticleSystem* found[kSubEmitterKindCount][SubModule::kMaxPerKind];
    // counts is read by kind, so the three calls have to stand in the order of the kinds' values.
    const int counts[kSubEmitterKindCount] = {m_SubModule->GatherBirth(found[kSubEmitterBirth]),
                                              m_SubModule->GatherCollision(found[kSubEmitterCollision]),
                                              m_SubModule->GatherDeath(found[kSubEmitterDeath])};
    // Each particle keeps one accumulator per birth sub-emitter. Both storages get the same number
    // so that pending particles match the live ones when they are merged.
    for (ParticleStorage* storage : {m_Particles, &m_PendingParticles})
        storage->SetEmitAccumulatorCount(counts[kSubEmitterBirth]);
    for (int kind = 0; kind < kSubEmitterKindCount; ++kind)
    {
        for (int k = 0; k < counts[kind]; ++k)
        {
            ParticleSystem& target = *found[kind][k];
            SubEmitterSnapshot snapshot;
            // A system naming itself would feed its own emission from inside
            // its emission, without end: it keeps its slot (so the other
            // sub-emitter's index and accumulator stay) but emits nothing.
            if (&target != this)
            {
                target.EnsureChannels();
                ParticleUpdateState& targetState = *target.m_State;
                // The target now emits on command only. Procedural mode is suspended as well,
                // because a rebuild from batches would discard particles that no batch describes.
                targetState.stopEmitting = true;
                targetState.proceduralSuspended = true;
                targetState.isSubEmitterTarget = true;
                snapshot.target = &target;
                // The commands after the update place particles on its mesh.
                snapshot.holdsMeshData = target.m_ShapeModule.AcquireMeshData();
            }
            snapshot.emission = target.m_EmissionModule;
            if (kind == kSubEmitterBirth)
            {
                const ParticleSystemSettings& targetSettings = *target.m_Settings;
                snapshot.startLifetime = target.GetInitialModule().startLifetime.scalar;
                snapshot.startDelay = target.DrawStartDelay();
                // A looping target has no end to its cycle, which the largest float expresses
                // without a separate flag.
                snapshot.cycleLength = targetSettings.looping ? FLT_MAX : targetSettings.lengthInSec;
            }
            state.subEmitters[kind].push_back(snapshot);
        }
    }
}

// Fills the render arrays from the start values, which stay unchanged in the const storage. Output
// is indexed by the particle's own index and not from first, so the arrays have to reach up to
// end, and separate ranges can be filled independently.
void ParticleSystem::EvaluateRenderValues(const ParticleStorage& storage, ParticleSharedModules& modules,
                                          ColorRGBA32* colors, float* sizes, float* frames, size_t first, size_t end)
{
    for (size_t i = first; i < end; ++i)
    {
        colors[i] = storage.color[i];
        sizes[i] = storage.size[i];
    }
    // Each module works on the result of the one before, so the copies above must come first, and
    // a disabled module simply leaves the values as they are.
    if (modules.color->enabled)
        modules.color->Update(storage, colors, first, end);
    if (modules.colorBySpeed->enabled)
        modules.colorBySpeed->Update(storage, colors, first, end);
    if (modules.size->enabled)
        modules.size->MultiplySizes(storage, sizes, first, end);
    if (modules.sizeBySpeed->enabled)
        modules.sizeBySpeed->MultiplySizes(storage, sizes, first, end);
    // frames is optional. When it is given it is filled even with the module off, so the caller
    // does not read stale values.
    if (frames == nullptr)
        return;
    if (modules.uv->enabled)
        modules.uv->ComputeFrames(storage, frames, first, end);
    else
        for (size_t i = first; i < end; ++i)
            frames[i] = 0.0f;
}
} // namespace Nuvra
