/*
 * Runs a particle system component through its life: creation, loading and saving, play, stop,
 * culling, clearing and destruction. Control passes mostly through flags in m_State and through
 * membership in the update list, which Play joins and which culling, deactivation and clearing a
 * stopped system leave. Transfer fills the settings and modules, then AwakeAfterLoad seeds the
 * generators, takes the emitter's transform and may call Play. Cleanup, deactivation, mesh edits
 * and transform changes complete running updates before they touch data that a step may be using.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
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
#include "Runtime/Particles/ParticleSystemSettings.h"
#include "Runtime/Particles/ParticleUpdateList.h"
#include "Runtime/Particles/ParticleUpdateState.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>

namespace Nuvra
{
namespace
{
constexpr uint32_t kTransformChangeParentBit = 0x20;
constexpr uint32_t kTransformChangeInheritedBit = 0x100;

// Null stands both for a transform without a game object and for an object without a particle
// system, so the walks up and down the hierarchy need one test.
ParticleSystem* ParticleSystemOf(const Transform& transform)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

// The length of a matrix's axis column is the scale along that axis: a column (0, 3, 4) gives 5.
float ColumnLength(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The box of the last update in world space.
AABB WorldBounds(const ParticleSystemSettings& settings, const ParticleUpdateState& state)
{
    // The stored box is in simulation space. A system that simulates in world space can use it as
    // it is; the other kind needs localToWorld first.
    MinMaxAABB box(state.boundsMin, state.boundsMax);
    AABB bounds(box);
    if (!settings.moveWithTransform)
        return bounds;
    AABB world;
    TransformAABB(bounds, state.localToWorld, world);
    return world;
}

void HandleTransformChanged(Object& receiver, int32_t, const MessageData& data)
{
    static_cast<ParticleSystem&>(receiver).OnTransformChanged(static_cast<int32_t>(data.m_Value));
}

void HandleDidModifyMeshDelete(Object& receiver, int32_t, const MessageData&)
{
    static_cast<ParticleSystem&>(receiver).GetShapeModule().ForgetMesh();
}

// A mesh edited while a step may sample it: the step completes first.
void HandleDidModifyMesh(Object& receiver, int32_t, const MessageData&)
{
    ParticleSystem::CompleteUpdates(true);
    static_cast<ParticleSystem&>(receiver).GetShapeModule().BuildTriangleList();
}

// The module's settings from a fresh one, its generator kept.
template <class Module> void ResetKeepingRandom(Module& module)
{
    // The assignment below replaces the whole module, generator included, so the generator is
    // copied out first and put back after.
    const XorshiftRandom random = module.random;
    module = Module();
    module.random = random;
}
} // namespace

ParticleSystem::ParticleSystem(MemLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    m_State = NUVRA_NEW(ParticleUpdateState, kMemNewDelete)();
    m_Settings = NUVRA_NEW(ParticleSystemSettings, kMemNewDelete)();
    m_Shared = CreateSharedModules();
    m_VelocityModule = NUVRA_NEW(VelocityModule, kMemNewDelete)();
    m_InheritVelocityModule = NUVRA_NEW(InheritVelocityModule, kMemNewDelete)();
    m_ForceModule = NUVRA_NEW(ForceModule, kMemNewDelete)();
    m_ExternalForcesModule = NUVRA_NEW(ExternalForcesModule, kMemNewDelete)();
    m_ClampVelocityModule = NUVRA_NEW(ClampVelocityModule, kMemNewDelete)();
    m_CollisionModule = NUVRA_NEW(CollisionModule, kMemNewDelete)();
    m_SubModule = NUVRA_NEW(SubModule, kMemNewDelete)();
    m_Particles = NUVRA_NEW(ParticleStorage, kMemNewDelete)();
    // The storage and m_Shared point to the same modules. The storage's release destroys them, so
    // m_Shared must not be deleted separately. The storage starts with one reference, which this
    // object holds until its destructor.
    m_Particles->SetSharedModules(m_Shared);
    m_ShapeModule.SetOwner(this);
    m_ShapeModule.SetMeshUser(&m_ShapeMeshUser);
}

ParticleSystem::~ParticleSystem()
{
    // A destroyed system must not stay where the frame update would visit it.
    LeaveUpdateList();
    NUVRA_DELETE(m_State, kMemNewDelete);
    NUVRA_DELETE(m_Settings, kMemNewDelete);
    NUVRA_DELETE(m_VelocityModule, kMemNewDelete);
    NUVRA_DELETE(m_InheritVelocityModule, kMemNewDelete);
    NUVRA_DELETE(m_ForceModule, kMemNewDelete);
    NUVRA_DELETE(m_ExternalForcesModule, kMemNewDelete);
    NUVRA_DELETE(m_ClampVelocityModule, kMemNewDelete);
    NUVRA_DELETE(m_CollisionModule, kMemNewDelete);
    NUVRA_DELETE(m_SubModule, kMemNewDelete);
    // The eight shared modules go with the storage's last reference, which a
    // render job may still hold.
    ReleaseParticleStorage(m_Particles);
}

void ParticleSystem::InitializeClass()
{
    // The handlers are registered under this class ID, which is why they can cast the receiver to
    // ParticleSystem without a check.
    RegisterMessageHandler(ClassIDs::ParticleSystem, kOnTransformChanged, &HandleTransformChanged,
                           kMessageParameterInt);
    RegisterMessageHandler(ClassIDs::ParticleSystem, kOnDidModifyMeshDelete, &HandleDidModifyMeshDelete,
                           ClassIDs::Mesh);
    RegisterMessageHandler(ClassIDs::ParticleSystem, kOnDidModifyMesh, &HandleDidModifyMesh, kMessageParameterNone);
}

// This and the accessors below go through m_Shared, because these modules live with the storage
// and can outlast the system. They are const yet give out a writable module: a const system does
// not mean const modules.
InitialModule& ParticleSystem::GetInitialModule() const
{
    return *m_Shared->initial;
}
SizeModule& ParticleSystem::GetSizeModule() const
{
    return *m_Shared->size;
}
RotationModule& ParticleSystem::GetRotationModule() const
{
    return *m_Shared->rotation;
}
ColorModule& ParticleSystem::GetColorModule() const
{
    return *m_Shared->color;
}
UVModule& ParticleSystem::GetUVModule() const
{
    return *m_Shared->uv;
}
SizeBySpeedModule& ParticleSystem::GetSizeBySpeedModule() const
{
    return *m_Shared->sizeBySpeed;
}
RotationBySpeedModule& ParticleSystem::GetRotationBySpeedModule() const
{
    return *m_Shared->rotationBySpeed;
}
ColorBySpeedModule& ParticleSystem::GetColorBySpeedModule() const
{
    return *m_Shared->colorBySpeed;
}

uint32_t ParticleSystem::GetSupportedMessages()
{
    return GameObject::kSupportsTransformChanged;
}

void ParticleSystem::CleanupBeforeDestroy()
{
    // No update job may still run on a system being destroyed.
    CompleteUpdates(true);
    // Clearing the flag afterwards keeps the mesh data from being released a second time. This
    // comes after CompleteUpdates, as a running step may still sample the mesh.
    if (m_HoldsShapeMeshData)
        m_ShapeModule.ReleaseMeshData();
    m_HoldsShapeMeshData = false;
    m_ShapeModule.DetachFromMesh();
    m_ShapeModule.ForgetMesh();
    Super::CleanupBeforeDestroy();
}

void ParticleSystem::JoinUpdateList()
{
    AddToManager();
}

void ParticleSystem::LeaveUpdateList()
{
    // Deactivate gets here twice, once through Clear and once directly, so Remove has to accept a
    // system that is no longer in the list.
    GetParticleUpdateList().Remove(*this);
}

Renderer* ParticleSystem::GetRenderer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<Renderer*>(gameObject->QueryComponentDerivedFrom(ClassIDs::ParticleSystemRenderer));
}

// Chooses the transform that particles are emitted from, then divides its scale between the
// matrix, shapeScale and renderScale by the scaling mode. An enabled shape on a mesh renderer uses
// that renderer's transform; if the renderer, its game object or its transform is missing, the
// system's own transform stays. A scale that a mode does not set keeps its default.
EmitterTransform ParticleSystem::GetEmitterTransform(const Transform& systemTransform) const
{
    const Transform* transform = &systemTransform;
    const int32_t shapeType = m_ShapeModule.type;
    if (m_ShapeModule.enabled && (shapeType == kShapeFromMeshRenderer || shapeType == kShapeFromSkinnedMeshRenderer))
    {
        const Renderer* renderer = shapeType == kShapeFromMeshRenderer
                                       ? static_cast<const Renderer*>(m_ShapeModule.m_MeshRenderer.Dereference())
                                       : m_ShapeModule.m_SkinnedMeshRenderer.Dereference();
        if (renderer != nullptr && renderer->GetGameObjectPtr() != nullptr)
            if (const Transform* rendererTransform = renderer->GetGameObject().QueryTransform())
                transform = rendererTransform;
    }

    EmitterTransform result;
    switch (m_Settings->scalingMode)
    {
    // The full matrix already contains the scale of all parents, so the render scale is read back
    // from its columns.
    case kScalingHierarchy:
        transform->GetLocalToWorldMatrixCached(result.matrix);
        result.renderScale = Vector3f(ColumnLength(result.matrix.GetAxisX()), ColumnLength(result.matrix.GetAxisY()),
                                      ColumnLength(result.matrix.GetAxisZ()));
        break;
    case kScalingLocal:
        // Only the object's own scale counts here: under a parent scaled by 3, a local scale of 2
        // gives 2, not 6.
        result.matrix = transform->GetLocalToWorldMatrixNoScale();
        result.matrix.Scale(transform->GetLocalScale());
        result.renderScale = transform->GetLocalScale();
        break;
    default: // shape, and any other stored value
        // The matrix stays free of scale, and the world scale, parents included, goes to the shape
        // alone.
        result.matrix = transform->GetLocalToWorldMatrixNoScale();
        result.shapeScale = transform->GetWorldScaleLossy();
        break;
    }
    return result;
}

void ParticleSystem::TakeEmitterTransform()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    // Without a transform the state keeps the matrices and scales it had.
    if (transform == nullptr)
        return;
    const EmitterTransform emitter = GetEmitterTransform(*transform);
    m_State->localToWorld = emitter.matrix;
    // The two matrices are always set as a pair. OnTransformChanged uses this inverse to measure
    // how far the emitter has moved since.
    InvertMatrix4x4Full(emitter.matrix, m_State->worldToLocal);
    m_State->shapeScale = emitter.shapeScale;
    m_State->renderScale = emitter.renderScale;
}

void ParticleSystem::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The generators are seeded before anything can draw from them, and for inactive systems too,
    // as the test for activity comes later.
    GetInitialModule().ResetRandom(*m_Settings);
    m_EmissionModule.ResetRandom(*m_Settings);
    m_ShapeModule.SetOwner(this);
    m_ShapeModule.ResetRandom(*m_Settings);
    m_CollisionModule->ResetRandom(*m_Settings);
    // The mesh source has to be resolved before Play below, which may simulate at once to prewarm.
    if (m_ShapeModule.type == kShapeFromMesh || m_ShapeModule.type == kShapeFromMeshRenderer ||
        m_ShapeModule.type == kShapeFromSkinnedMeshRenderer)
        m_ShapeModule.ResolveMeshSource();

    if (!IsActive() || mode == kAwakeModulesOnly)
        return;
    // Taken before Play, so that a prewarming system emits from its real place and not from the
    // matrices it was created with.
    TakeEmitterTransform();
    m_State->proceduralSuspended = false;
    if (mode != kAwakeWithoutPlay && m_Settings->playOnAwake)
        Play(true);
    // Particles still in the storage need updates even if the system does not play. Play may have
    // joined the list already, so joining twice has to be harmless.
    if (m_Particles->GetCount() > 0 || m_State->playing)
        JoinUpdateList();
}

float ParticleSystem::DrawStartDelay()
{
    // A generator made from the seed just for this draw gives the same delay for the same seed and
    // leaves the modules' own sequences untouched.
    XorshiftRandom random(m_Settings->randomSeed);
    return m_Settings->startDelay.EvaluateStart(0.0f, random.GetFloat());
}

// Starts the system, or resumes it when restartOnPlay is not set: a resumed system keeps its time,
// loop count and emission remainders and only has stopEmitting lifted.
void ParticleSystem::Play(bool autoPrewarm)
{
    if (!IsActive())
        return;
    ParticleUpdateState& state = *m_State;
    // A sub-emitter's target gets no prewarm, start delay or culling here; it is just marked as
    // playing and listed. A call while it already plays changes nothing.
    if (state.isSubEmitterTarget)
    {
        if (!state.playing)
        {
            state.playing = true;
            state.restartOnPlay = true;
            JoinUpdateList();
        }
        return;
    }

    // A prewarming looping system starts as if it had always run: the
    // fast-forward leaves it at the end of a cycle, paused, not restarting.
    if (state.restartOnPlay && autoPrewarm && m_Settings->prewarm && m_Settings->looping)
        Simulate(true, 0.0f);

    // These flags are set after the fast-forward on purpose, since it leaves the system paused.
    state.stopEmitting = false;
    state.playing = true;
    state.needsFirstUpdate = true;
    // A prewarmed start skips this block, because the fast-forward has already cleared
    // restartOnPlay. Otherwise the time it reached would be set back to 0.
    if (state.restartOnPlay)
    {
        if (!m_Settings->prewarm)
            state.startDelayRemaining = DrawStartDelay();
        state.playing = true;
        state.time = 0.0f;
        state.loopCount = 0;
        state.proceduralSuspended = false;
        // Fractions left from the last run are dropped, so they cannot add to the first emission
        // of the new one.
        state.accumulatedTime = 0.0f;
        state.emissionInterval = 0.0f;
        state.emissionCarry = 0.0f;
    }

    // A culled procedural system stays out of the update list even when played. Its world box is
    // refreshed from the current transform, since no update will do that, and Cull records a new
    // cull time.
    if (state.culled && UsesProceduralMode())
    {
        if (Renderer* renderer = GetRenderer())
        {
            TakeEmitterTransform();
            GetParticleRendererView().SetWorldBounds(*renderer, WorldBounds(*m_Settings, state));
        }
        Cull();
    }
    else
    {
        JoinUpdateList();
    }
}

void ParticleSystem::Stop()
{
    // Stopping does not end playing by itself: living particles stay, and IsPlaying still answers
    // true until the playing flag is cleared, as Clear does unless it is told to keep it.
    m_State->restartOnPlay = true;
    m_State->stopEmitting = true;
    m_State->stopTime = ParticleGameTime();
}

bool ParticleSystem::IsPlaying() const
{
    return m_State->playing;
}

void ParticleSystem::SetLoop(bool loop)
{
    m_Settings->looping = loop;
}

void ParticleSystem::SetStartSize(float size)
{
    GetInitialModule().startSize.SetScalar(size);
}

void ParticleSystem::SetStartLifetime(float lifetime)
{
    GetInitialModule().startLifetime.SetScalar(lifetime);
    // Suspends procedural mode, which SetStartSize does not do. A restarting Play, or
    // AwakeAfterLoad on an active object, lifts the suspension.
    m_State->proceduralSuspended = true;
}

void ParticleSystem::Clear(bool updateAfter, bool keepPlaying)
{
    m_Particles->Resize(0);
    // Pending particles and emission batches are emptied as well, so that nothing from before the
    // clear turns up in a later step.
    m_PendingParticles.Resize(0);
    m_State->emissionBatches.clear();
    m_State->cullTime = 0.0;
    m_State->stopTime = 0.0;
    // keepPlaying matters only for a system that has been told to stop. One that is still emitting
    // stays in the list, keeps playing and fills up again.
    if (m_State->stopEmitting)
    {
        if (!keepPlaying)
            m_State->playing = false;
        LeaveUpdateList();
    }
    if (updateAfter)
    {
        // No particles: an empty box at the emitter for the renderer.
        m_State->boundsMin = m_State->boundsMax = Vector3f();
        if (Renderer* renderer = GetRenderer())
            GetParticleRendererView().SetWorldBounds(*renderer, WorldBounds(*m_Settings, *m_State));
    }
}

void ParticleSystem::Cull()
{
    // Particles and the playing flag are left alone. Without the list the system gets no frame
    // updates, which is why the calls in Play and RendererBecameInvisible test UsesProceduralMode
    // first.
    m_State->culled = true;
    m_State->cullTime = ParticleGameTime();
    LeaveUpdateList();
}

void ParticleSystem::CleanupClass()
{
    // The list is released only after running updates are complete, as their jobs may still work
    // on systems in it.
    CompleteUpdates(true);
    GetParticleUpdateList().Release();
}

bool ParticleSystem::UsesProceduralMode() const
{
    const Renderer* renderer = GetRenderer();
    const int32_t renderMode =
        renderer != nullptr ? GetParticleRendererView().GetRenderMode(*renderer) : kParticleRenderBillboard;
    // Without a renderer the mode counts as billboard, so the answer then depends on the two state
    // flags alone.
    return renderMode != kParticleRenderStretched && m_State->supportsProcedural && !m_State->proceduralSuspended;
}

void ParticleSystem::RendererBecameInvisible()
{
    const Renderer* renderer = GetRenderer();
    // A system that is already culled is skipped, or its cull time would move forward to now.
    if (renderer != nullptr && renderer->IsInScene() && !m_State->culled && UsesProceduralMode())
        Cull();
}

void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    // Clear resizes arrays that a running job may be reading, so updates are completed first.
    CompleteUpdates(true);
    Super::Deactivate(operation);
    m_State->restartOnPlay = true;
    // Has to be set before Clear, which ends playing only for a system that has stopped emitting.
    m_State->stopEmitting = true;
    Clear(false, false);
    // Recorded after the clear, which zeroes the stop time.
    m_State->stopTime = ParticleGameTime();
    LeaveUpdateList();
}

void ParticleSystem::ResetModulesAndSettings()
{
    *m_Settings = ParticleSystemSettings();
    // The modules are assigned in place and never reallocated, so the pointers in m_Shared and in
    // the storage stay valid. Those that go through ResetKeepingRandom would otherwise lose their
    // place in the random sequence.
    ResetKeepingRandom(GetInitialModule());
    ResetKeepingRandom(m_EmissionModule);
    ResetKeepingRandom(*m_ForceModule);
    m_ShapeModule.ResetToDefaults();
    m_CollisionModule->ResetToDefaults();
    GetSizeModule() = SizeModule();
    GetRotationModule() = RotationModule();
    GetColorModule() = ColorModule();
    GetUVModule() = UVModule();
    *m_VelocityModule = VelocityModule();
    *m_InheritVelocityModule = InheritVelocityModule();
    *m_ExternalForcesModule = ExternalForcesModule();
    *m_ClampVelocityModule = ClampVelocityModule();
    GetSizeBySpeedModule() = SizeBySpeedModule();
    GetRotationBySpeedModule() = RotationBySpeedModule();
    GetColorBySpeedModule() = ColorBySpeedModule();
    *m_SubModule = SubModule();
}

void ParticleSystem::ResetWithCallbacks()
{
    EnsureRenderer();
    ResetModulesAndSettings();
}

void ParticleSystem::EnsureRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || GetRenderer() != nullptr)
        return;
    EngineString error;
    // If this fails, the system goes on without a renderer; the users of GetRenderer here all
    // check for null. The error goes through "%s" so that a percent sign in it is not read as a
    // format.
    if (gameObject->AddComponent(ClassIDs::ParticleSystemRenderer, nullptr, &error) == nullptr)
        LogString(FormatString("%s", error.c_str()).c_str());
}

// Switches on the optional channels that the current modules and render mode call for. It has to
// run before code that indexes such a channel, which has length 0 while it is off. Channels are
// never switched off here, even if the module that wanted them is disabled later.
void ParticleSystem::EnsureChannels()
{
    const Renderer* renderer = GetRenderer();
    const bool meshParticles =
        renderer != nullptr && GetParticleRendererView().GetRenderMode(*renderer) == kParticleRenderMesh;
    const RotationModule& rotation = GetRotationModule();
    const RotationBySpeedModule& rotationBySpeed = GetRotationBySpeedModule();
    const bool rotation3D = (GetInitialModule().enabled && GetInitialModule().rotation3D) ||
                            (rotation.enabled && rotation.separateAxes) ||
                            (rotationBySpeed.enabled && rotationBySpeed.separateAxes);
    const bool angularVelocity = rotation.enabled || rotationBySpeed.enabled;
    const InheritVelocityModule& inherit = *m_InheritVelocityModule;
    const int16_t inheritState = inherit.m_Curve.minMaxState;
    // The emitter's velocity is stored per particle only for initial mode with one or two curves;
    // constant values do without the channel.
    const bool emitterVelocity = inherit.enabled && inherit.m_Mode == InheritVelocityModule::kInitial &&
                                 (inheritState == kMinMaxCurve || inheritState == kMinMaxTwoCurves);
    // Both storages get the same channels, so that particles moving from the pending one bring
    // real values and not defaults.
    for (ParticleStorage* storage : {m_Particles, &m_PendingParticles})
    {
        if (meshParticles)
            storage->EnableRotationAxis();
        if (rotation3D)
            storage->Enable3DRotation();
        if (angularVelocity)
            storage->EnableAngularVelocity();
        if (emitterVelocity)
            storage->EnableEmitterVelocity();
    }
}

std::pair<int, int> ParticleSystem::GetTextureSheetTiles() const
{
    const UVModule& uv = GetUVModule();
    // A disabled module means one tile across and one down, which is the whole texture.
    if (!uv.enabled)
        return {1, 1};
    return {uv.tilesX, uv.tilesY};
}

ParticleSystem* ParticleSystem::FindRootSystem()
{
    ParticleSystem* root = this;
    GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    for (const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        ParticleSystem* system = ParticleSystemOf(*parent);
        // A plain object between two systems ends the climb, so the system below it counts as its
        // own root.
        if (system == nullptr)
            break;
        root = system;
    }
    return root;
}

void ParticleSystem::SetPlayOnAwakeRecursive(bool playOnAwake)
{
    m_Settings->playOnAwake = playOnAwake;
    GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        if (ParticleSystem* child = ParticleSystemOf(transform->GetChild(i)))
            child->SetPlayOnAwakeRecursive(playOnAwake);
}

void ParticleSystem::OnTransformChanged(int32_t mask)
{
    CompleteUpdates(false);
    const uint32_t bits = static_cast<uint32_t>(mask);
    if ((bits & kTransformChangeParentBit) != 0 && (bits & kTransformChangeInheritedBit) == 0)
    {
        // The root's value wins over that of the system that changed parent and is spread over the
        // whole group. This happens before the test for activity, so inactive systems take part
        // too.
        ParticleSystem* root = FindRootSystem();
        root->SetPlayOnAwakeRecursive(root->GetSettings().playOnAwake);
    }
    if (!IsActive())
        return;
    Renderer* renderer = GetRenderer();
    Transform* transform = GetGameObject().QueryTransform();
    if (renderer == nullptr || transform == nullptr)
        return;
    // Culling follows the moved emitter before its next update: the last
    // update's box carried by the emitter's motion since.
    const Matrix4x4f relative = GetEmitterTransform(*transform).matrix * m_State->worldToLocal;
    AABB moved;
    // An emitter that has not moved gives the identity and leaves the box in place; one moved by 1
    // along x shifts it by 1. The state's matrices are not changed here, so several moves between
    // updates are each measured from the same start and do not add up twice.
    TransformAABB(WorldBounds(*m_Settings, *m_State), relative, moved);
    GetParticleRendererView().SetWorldBounds(*renderer, moved);
}

template <class TransferFunction> void ParticleSystem::Transfer(TransferFunction& transfer)
{
    // The same code reads and writes. The order of the calls and the name strings are the stored
    // layout, so existing data loads only while both stay as they are.
    Super::Transfer(transfer);
    transfer.SetVersion(kTransferVersion);
    ParticleSystemSettings& settings = *m_Settings;
    // Remembered before the fields are read, so that the end of the routine can tell whether the
    // mode has changed.
    const int32_t scalingModeBefore = settings.scalingMode;
    // Only a guided reader can ask for the stored version; with any other transfer this stays
    // false and the current layout is used.
    bool oldData = false;
    if constexpr (TransferFunction::kIsGuidedReader)
        oldData = transfer.IsStoredVersionAtMost(1);

    transfer.Transfer(settings.lengthInSec, "lengthInSec");
    if constexpr (TransferFunction::kIsGuidedReader)
    {
        if (oldData)
        {
            // Older data held the start delay as a plain float.
            float delay = settings.startDelay.scalar;
            transfer.Transfer(delay, "startDelay");
            settings.startDelay.SetScalar(delay);
        }
        else
            transfer.Transfer(settings.startDelay, "startDelay");
    }
    else
        transfer.Transfer(settings.startDelay, "startDelay");
    transfer.Transfer(settings.speed, "speed");
    transfer.Transfer(settings.randomSeed, "randomSeed");
    transfer.Transfer(settings.looping, "looping");
    transfer.Transfer(settings.prewarm, "prewarm");
    transfer.Transfer(settings.playOnAwake, "playOnAwake");
    transfer.Transfer(settings.moveWithTransform, "moveWithTransform");
    // The flags above need not fill a whole word, so the stream is aligned again before the next
    // field.
    transfer.Align();
    if (oldData)
        settings.scalingMode = kScalingShape;
    else
        transfer.Transfer(settings.scalingMode, "scalingMode");
    // Checked right after the transfer, so that later code does not meet stored values outside
    // their limits. Writing passes through here too.
    settings.Validate();

    InitialModule& initial = GetInitialModule();
    transfer.Transfer(initial, "InitialModule");
    initial.Validate();
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    m_ShapeModule.Validate();
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    m_EmissionModule.Validate();
    transfer.Transfer(GetSizeModule(), "SizeModule");
    transfer.Transfer(GetRotationModule(), "RotationModule");
    transfer.Transfer(GetColorModule(), "ColorModule");
    transfer.Transfer(GetUVModule(), "UVModule");
    GetUVModule().Validate();
    transfer.Transfer(*m_VelocityModule, "VelocityModule");
    transfer.Transfer(*m_InheritVelocityModule, "InheritVelocityModule");
    transfer.Transfer(*m_ForceModule, "ForceModule");
    transfer.Transfer(*m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocityModule, "ClampVelocityModule");
    m_ClampVelocityModule->Validate();
    transfer.Transfer(GetSizeBySpeedModule(), "SizeBySpeedModule");
    GetSizeBySpeedModule().Validate();
    transfer.Transfer(GetRotationBySpeedModule(), "RotationBySpeedModule");
    GetRotationBySpeedModule().Validate();
    transfer.Transfer(GetColorBySpeedModule(), "ColorBySpeedModule");
    GetColorBySpeedModule().Validate();
    transfer.Transfer(*m_CollisionModule, "CollisionModule");
    m_CollisionModule->Validate();
    transfer.Transfer(*m_SubModule, "SubModule");

    if (oldData && initial.inheritVelocity > 0.0f)
    {
        // The old inherit value becomes a constant initial-mode inheritance.
        InheritVelocityModule& inherit = *m_InheritVelocityModule;
        // This has to follow the transfer of the inherit velocity module, which would overwrite
        // it. An old value of 0.5 ends up as a constant curve of 0.5; a value of 0 leaves the
        // module as it was read.
        inherit.enabled = true;
        inherit.m_Curve.minMaxState = kMinMaxScalar;
        inherit.m_Curve.SetScalar(initial.inheritVelocity);
    }
    if constexpr (TransferFunction::kIsReading)
    {
        m_State->supportsProcedural = SupportsProceduralMode();
        // Procedural mode stays suspended after a read, because living particles may come from the
        // earlier settings. AwakeAfterLoad lifts this on an active object.
        m_State->proceduralSuspended = true;
        // The scaling mode shapes the emitter's matrix, so a new mode counts as a transform change
        // although the transform itself did not move.
        if (settings.scalingMode != scalingModeBefore)
            m_State->transformChanged = true;
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(ParticleSystem)
} // namespace Nuvra
