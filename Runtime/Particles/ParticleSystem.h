#pragma once
// ParticleSystem (class 198): the component that owns one particle effect:
// its main settings, seventeen modules, the particles (shared with render
// jobs through a counted storage) and its playback state.
//
//   ParticleSystem* system = gameObject->QueryComponent<ParticleSystem>();
//   system->Play(true);          // restarts the cycle unless paused by Simulate
//   system->Stop();              // emission off; live particles go on
//   system->IsPlaying();
//
// The shared storage and the eight modules the renderer reads outlive the
// component while a render job holds a reference (ReleaseParticleStorage).
// Main thread only.

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/UserList.h"
#include "Runtime/Particles/Modules/EmissionModule.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/ParticleStorage.h"

#include <cstdint>
#include <utility>

namespace Nuvra
{
class Transform;
class Renderer;
class InitialModule;
class SizeModule;
class RotationModule;
class ColorModule;
class UVModule;
class VelocityModule;
class InheritVelocityModule;
class ForceModule;
class ExternalForcesModule;
class ClampVelocityModule;
class SizeBySpeedModule;
class RotationBySpeedModule;
class ColorBySpeedModule;
class CollisionModule;
class SubModule;
struct ParticleSystemSettings;
struct ParticleUpdateState;
struct ParticleSharedModules;
struct SubEmitterCommand;

// How the frame's world-collision queries are shared out to this system.
struct WorldCollisionBookkeeping
{
    int32_t qualitySeen = 0;   // the collision quality seen last
    int32_t skipInterval = 0;
    int32_t skipCountdown = 0;
    int32_t budget = 0;        // this frame's queries
};

// The emitter transform as a system uses it.
struct EmitterTransform
{
    Matrix4x4f matrix;
    Vector3f shapeScale{1.0f, 1.0f, 1.0f};
    Vector3f renderScale{1.0f, 1.0f, 1.0f};
};

// What the update needs of the renderer, taken on the main thread before
// the update so that the job never looks at the game object.
struct ParticleRenderSnapshot
{
    bool hasRenderer = false;
    int32_t renderMode = 0;
    float velocityScale = 0.0f;
    float lengthScale = 0.0f;
    Vector3f pivot;
    float largestMeshExtent = 0.0f;
};

class ParticleSystem : public Component
{
    NUVRA_DECLARE_OBJECT_CLASS(ParticleSystem, Component)
public:
    static constexpr int kTransferVersion = 2;
    // Awake modes with a meaning here: 0 does no more than wake the
    // modules, 16 does not play on awake.
    static constexpr int kAwakeModulesOnly = 0;
    static constexpr int kAwakeWithoutPlay = 16;

    ParticleSystem(MemLabel label, ObjectCreationMode mode);
    // Installs the message handlers.
    static void InitializeClass();
    // Joins pending updates and frees the update list.
    static void CleanupClass();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetWithCallbacks() override;
    void Deactivate(DeactivateOperation operation) override;
    uint32_t GetSupportedMessages() override;

    void Play(bool autoPrewarm);
    void Stop();
    bool IsPlaying() const;
    void SetLoop(bool loop);
    void SetStartSize(float size);
    void SetStartLifetime(float lifetime);
    // Both storages to 0 particles, batches emptied, cull and stop times 0;
    // with stopEmitting also stops playing (unless keepPlaying) and leaves
    // the update list.
    void Clear(bool updateAfter, bool keepPlaying);
    // culled, cullTime = now, out of the update list.
    void Cull();
    // Renderer notifications: the invisible side culls a procedural system
    // that is in the render scene.
    void RendererBecameInvisible();

    size_t GetParticleCount() const { return m_Particles->GetCount(); }
    ParticleStorage& GetParticles() { return *m_Particles; }
    ParticleStorage& GetPendingParticles() { return m_PendingParticles; }
    std::pair<int, int> GetTextureSheetTiles() const;
    EmitterTransform GetEmitterTransform(const Transform& transform) const;
    // The renderer (class 199) on the game object, or null.
    Renderer* GetRenderer() const;
    // Enables, on both storages, the channels the modules and renderer need.
    void EnsureChannels();
    // Adds a renderer when the game object has none; a failure is logged.
    void EnsureRenderer();
    // Handles "OnTransformChanged".
    void OnTransformChanged(int32_t mask);
    // The topmost system of the chain of particle-system parents.
    ParticleSystem* FindRootSystem();
    // playOnAwake on this system and, through children that hold one, below.
    void SetPlayOnAwakeRecursive(bool playOnAwake);
    // The closed-form path: not stretched, supported and not suspended.
    bool UsesProceduralMode() const;

    ParticleSystemSettings& GetSettings() { return *m_Settings; }
    const ParticleSystemSettings& GetSettings() const { return *m_Settings; }
    ParticleUpdateState& GetState() { return *m_State; }
    const ParticleUpdateState& GetState() const { return *m_State; }

    InitialModule& GetInitialModule() const;
    ShapeModule& GetShapeModule() { return m_ShapeModule; }
    EmissionModule& GetEmissionModule() { return m_EmissionModule; }
    SizeModule& GetSizeModule() const;
    RotationModule& GetRotationModule() const;
    ColorModule& GetColorModule() const;
    UVModule& GetUVModule() const;
    VelocityModule& GetVelocityModule() const { return *m_VelocityModule; }
    InheritVelocityModule& GetInheritVelocityModule() const { return *m_InheritVelocityModule; }
    ForceModule& GetForceModule() const { return *m_ForceModule; }
    ExternalForcesModule& GetExternalForcesModule() const { return *m_ExternalForcesModule; }
    ClampVelocityModule& GetClampVelocityModule() const { return *m_ClampVelocityModule; }
    SizeBySpeedModule& GetSizeBySpeedModule() const;
    RotationBySpeedModule& GetRotationBySpeedModule() const;
    ColorBySpeedModule& GetColorBySpeedModule() const;
    CollisionModule& GetCollisionModule() const { return *m_CollisionModule; }
    SubModule& GetSubModule() const { return *m_SubModule; }

    // --- The simulation: one system through one update ---------------------
    // Sub-steps of at most 0.03 s, or the fixed delta time.
    static float GetStepLength(bool fixedStep, float t);
    // Main thread, before the update: emitter transform, snapshots, buffers.
    void PrepareUpdate(bool fixedStep, float frameTime);
    // The update proper (an update job, or UpdateNow on the calling thread).
    void UpdateParticles(ParticleStorage& storage, bool fixedStep, bool procedural, int64_t collisionBudget,
                         float frameTime);
    // Main thread, after the update: sub-emitter commands, pending particles,
    // the renderer's bounds.
    void FinishUpdate();
    // Preparation (sub-emitters emitted at once), update and post-update here.
    void UpdateNow(bool fixedStep, bool procedural, int64_t budget, float time);
    void StepSimulation(ParticleStorage& storage, size_t first, bool procedural, float h0);
    // min(maxNumParticles, count + n) particles; answers the first new one.
    size_t AllocateParticles(ParticleStorage& storage, size_t n);
    void EmitParticles(ParticleStorage& storage, size_t spreadCount, size_t count, float time, float step,
                       float stepsAfter);
    // The birth step for particles first.. of storage.
    void StartParticles(float interval, float carry, const Vector3f& emitterVelocity, const Matrix4x4f& matrix,
                        ParticleStorage& storage, size_t first, float h, float time, float stepsAfter,
                        size_t spreadCount);
    void AdvanceParticles(ParticleStorage& storage, size_t first, float h);
    void UpdateBounds(const ParticleStorage& storage);
    AABB GetWorldBounds() const;
    bool SupportsProceduralMode() const;
    void QueueEmissionBatch(size_t spreadCount, size_t count, float time, float step);
    void RebuildFromBatches(ParticleStorage& storage);
    void MergePendingParticles();
    // Fast-forward by t seconds in fixed steps; restart clears and restarts
    // first. Leaves the system paused.
    void Simulate(bool restart, float t);
    // The time a fast-forward by t really simulates (the last lifetimes),
    // with the cycle time and carry set for it; false when nothing would be
    // alive or the times are too large for single precision.
    bool PrepareSimulateTime(float t, float& simulatedTime);
    // A culled system seen again catches up on the time it was culled.
    void RendererBecameVisible();
    void ProcessSubEmitterCommands();
    // One sub-emitter command into target's pending (or shared) storage.
    static void EmitFromCommand(ParticleSystem& target, const SubEmitterCommand& command, bool intoPending);
    // Copies the completed collision events of one game object for scripts.
    int GetCollisionEvents(int32_t gameObjectInstanceID, void* output, int capacity) const;
    const ParticleRenderSnapshot& GetRenderSnapshot() const { return m_RenderSnapshot; }
    // The drawn colours, sizes and (when frames is given) texture-sheet
    // frames of particles [first, end): the stored values with the render
    // modules applied; the stored particles are not changed. Render jobs.
    static void EvaluateRenderValues(const ParticleStorage& storage, ParticleSharedModules& modules,
                                     ColorRGBA32* colors, float* sizes, float* frames, size_t first, size_t end);

    // --- The frame update of all systems (ParticleUpdateJobs.cpp) ----------
    static void ScheduleUpdates();
    static void CompleteUpdates(bool waitForRenderFence);
    static void FinishFrameUpdate();
    static void DistributeCollisionBudget();
    static void SetRenderFence(uint32_t fence);
    static void WaitForRenderFence();
    void AddToManager();
    void RemoveFromManager();
    size_t EstimateMaxParticles() const;

    int32_t GetUpdateListIndex() const { return m_UpdateListIndex; }
    void SetUpdateListIndex(int32_t index) { m_UpdateListIndex = index; }
    float GetJobTimeStep() const { return m_JobTimeStep; }
    void SetJobTimeStep(float step) { m_JobTimeStep = step; }
    WorldCollisionBookkeeping& GetWorldCollisionBookkeeping() { return m_WorldCollision; }

protected:
    ~ParticleSystem() override;

private:
    // The start delay for this start: evaluated at 0 with the first unit
    // value of a generator seeded with randomSeed.
    float DrawStartDelay();
    // The emitter transform into the state (localToWorld, its inverse,
    // shape and render scale).
    void TakeEmitterTransform();
    void LeaveUpdateList();
    void JoinUpdateList();
    void ResetModulesAndSettings();
    void TakeRenderSnapshot();
    // No per-step module but the initial one is enabled.
    bool OnlyInitialModuleSteps() const;
    // The per-step module pass over [first, end) with step h.
    void RunModulePass(ParticleStorage& storage, size_t first, size_t end, float h);
    void FreeSubEmitterData();
    // The birth, collision and death snapshots of this update (sub-emitter
    // module enabled), with the accumulators for the birth ones.
    void TakeSubEmitterSnapshots();

    ParticleStorage* m_Particles = nullptr; // shared, counted
    ParticleStorage m_PendingParticles;
    ParticleSystemSettings* m_Settings = nullptr;
    ParticleUpdateState* m_State = nullptr;
    ParticleSharedModules* m_Shared = nullptr; // owned by m_Particles
    ShapeModule m_ShapeModule;
    EmissionModule m_EmissionModule;
    VelocityModule* m_VelocityModule = nullptr;
    InheritVelocityModule* m_InheritVelocityModule = nullptr;
    ForceModule* m_ForceModule = nullptr;
    ExternalForcesModule* m_ExternalForcesModule = nullptr;
    ClampVelocityModule* m_ClampVelocityModule = nullptr;
    CollisionModule* m_CollisionModule = nullptr;
    SubModule* m_SubModule = nullptr;
    float m_JobTimeStep = 1.0f;
    WorldCollisionBookkeeping m_WorldCollision;
    int32_t m_UpdateListIndex = -1;
    ParticleRenderSnapshot m_RenderSnapshot;
    // The shape module's link into its mesh's user list: the mesh's change
    // and delete messages reach this system.
    UserListNode m_ShapeMeshUser{this};
    // The shape's mesh data is held from the preparation to the post-update.
    bool m_HoldsShapeMeshData = false;
    // Chosen at the preparation, used by the update and the post-update.
    double m_UpdateNow = 0.0;
};
} // namespace Nuvra
