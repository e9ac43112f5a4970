/*
 * Keeps a game object's avatar, controller and clips bound to evaluation data and plays them
 * through a director graph. Binding runs in layers: avatar data first, then controller data on top
 * of it, then the playable tree that evaluates both, and last the list of renderers with animated
 * material properties. Change messages from the sources just clear these layers, and EnsureBound
 * or the next topology change builds them again. m_Playable is the current root,
 * m_ControllerPlayable the tree made here for the own controller, and m_RetiredPlayable a replaced
 * tree that waits to be freed. Renderer events feed m_Visible apart from this.
 */
#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorClipInfo.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorStringHash.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Director/DirectorGraph.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Director/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Motivo/AvatarEvaluation.h"
#include "Runtime/Animation/Motivo/AvatarRootSearch.h"
#include "Runtime/Animation/Motivo/ControllerMemory.h"
#include "Runtime/Animation/Motivo/ControllerWorkspace.h"
#include "Runtime/Animation/Motivo/SkeletonPoseTransforms.h"
#include "Runtime/Animation/Motivo/ValueArrayOperations.h"
#include "Runtime/Animation/Motivo/XformMath.h"
#include "Runtime/Animation/PropertyBindings/AvatarTransformBindings.h"
#include "Runtime/Animation/PropertyBindings/ControllerBindings.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectEventCallbacks.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
namespace
{
// Flags of the four bools the inspector resolves at once.
constexpr uint32_t kMetaImmediate = 0x800000;
// The animator raises this on its own callbacks when it drops its bindings.
constexpr ObjectEventKind kAnimatorBindingsCleared = static_cast<ObjectEventKind>(3);
// Bits of "OnTransformChanged".
constexpr int32_t kChangedPosition = 1;
constexpr int32_t kChangedRotation = 2;
// The mask is tested bit by bit: a mask of 10 (2 + 8) refreshes rotation and scale and leaves the
// position as it was.
constexpr int32_t kChangedScale = 8;
// Renderer materials' custom binding type.
constexpr uint32_t kRendererMaterialBinding = 22;

// Builds the full world transform for a fresh binding. The fourth lane is 0 for the translation
// and 1 for the scale; OnTransformChanged fills its partial updates the same way, so keep the two
// in step.
Motivo::xform WorldXform(const Transform& transform)
{
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    const Vector3f scale = transform.GetWorldScaleLossy();
    Motivo::xform x;
    x.t = Motivo::float4(position.x, position.y, position.z, 0.0f);
    x.q = Motivo::float4(rotation.x, rotation.y, rotation.z, rotation.w);
    x.s = Motivo::float4(scale.x, scale.y, scale.z, 1.0f);
    return x;
}
} // namespace

Animator::Animator(MemLabel label, ObjectCreationMode mode) : Super(label, mode) {}

// Bindings and playables are torn down in CleanupBeforeDestroy; what is left here is unlinking
// from the sources.
Animator::~Animator()
{
    m_UserList.Clear();
}

void Animator::InitializeClass()
{
    RegisterMessageHandlers();
    RegisterAllowedFieldRename("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterAllowedFieldRename("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterAllowedFieldRename("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterAllowedFieldRename("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
    RegisterAllowedFieldRename("StateConstant", "m_ID", "m_PathID");
    // CleanupClass unregisters the same function, so the two calls have to stay a pair.
    GetGlobalCallbacks().m_ModuleHook1.Register(&ClearAllControllerData);
}

void Animator::RegisterMessageHandlers()
{
    RegisterMessageHandler(ClassIDs::Animator, kOnTransformChanged, &OnTransformChangedMessage, kMessageParameterInt);
    // Controller, motion and avatar changes share one handler that clears and does not rebind.
    // Several changes in a row therefore cost one rebuild, at the next use.
    RegisterMessageHandler(ClassIDs::Animator, kOnDidModifyAnimatorController, &OnSourceChangedMessage,
                           kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::Animator, kOnDidModifyMotion, &OnSourceChangedMessage, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::Animator, kOnDidDeleteMotion, &OnSourceChangedMessage, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::Animator, kOnDidModifyAvatar, &OnSourceChangedMessage, kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::Animator, kOnDidAddComponent, &OnDidAddComponentMessage, ClassIDs::Component);
}

void Animator::CleanupClass()
{
    GetGlobalCallbacks().m_ModuleHook1.Unregister(&ClearAllControllerData);
}

// Drops the controller half and keeps the avatar half. IsBound then fails on the null controller
// bindings, so the next EnsureBound goes through a full InitializeBindings.
void Animator::ClearAllControllerData()
{
    dynamic_array<Object*> animators(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Animator, animators, false);
    // Other classes may stand in for row 95 (tools, tests): only animators.
    for (Object* object : animators)
    {
        if (auto* animator = dynamic_cast<Animator*>(object))
            animator->ClearControllerDataSet();
    }
}

int32_t Animator::StringToHash(const char* name)
{
    // A null name gives 0 and does not reach the hash function.
    return name != nullptr ? AnimatorStringToHash(name) : 0;
}

template <class TransferFunction> void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    // A remapper pass deals with object references, and the two above are the ones this class
    // stores; the plain values below are skipped for it.
    if constexpr (TransferFunction::kIsRemapper)
        return;
    else
    {
        transfer.Transfer(m_CullingMode, "m_CullingMode");
        transfer.Transfer(m_UpdateMode, "m_UpdateMode");
        if constexpr (TransferFunction::kIsGuidedReader)
        {
            // Older data stored a physics switch instead of the mode.
            if (transfer.IsStoredVersionAtMost(2))
            {
                bool animatePhysics = false;
                transfer.Transfer(animatePhysics, "m_AnimatePhysics");
                // Runs after m_UpdateMode was transferred, so for stored versions up to 2 the
                // switch decides: true gives kUpdateAnimatePhysics and false kUpdateNormal,
                // whatever the mode field held before.
                m_UpdateMode = animatePhysics ? kUpdateAnimatePhysics : kUpdateNormal;
            }
        }
        transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kMetaImmediate);
        transfer.Transfer(m_LinearVelocityBlending, "m_LinearVelocityBlending", kMetaImmediate);
        // The order of fields and the Align after each pair of bools are part of the stored
        // layout. A bool added or moved here shifts what a binary reader finds after it.
        transfer.Align();
        transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kMetaImmediate);
        transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization",
                          kMetaImmediate);
        transfer.Align();
    }
}

void Animator::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_CullingMode = kAlwaysAnimate;
    m_ApplyRootMotion = false;
    m_UpdateMode = kUpdateNormal;
    m_HasTransformHierarchy = true;
}

void Animator::CleanupBeforeDestroy()
{
    m_UserNode.Clear();
    m_UserList.Clear();
    // Has to come before the playables are destroyed: it waits for the running job and still walks
    // m_Playable and m_ControllerPlayable to release their bindings and behaviours.
    ClearBindings();
    ClearVisibilityTracking();
    DestroyOwnPlayable();
    // A retired tree is normally freed at the next topology change. If none came before
    // destruction, it is freed here.
    if (m_RetiredPlayable != nullptr)
    {
        DeallocateTree(*m_RetiredPlayable);
        m_RetiredPlayable->DestroyTree(m_Allocator);
        m_RetiredPlayable = nullptr;
    }
    // Freed after ClearBindings, because the controller bindings and the clip memory were built
    // from this set.
    if (m_OwnSetBindings != nullptr)
        DestroyAnimationSetBindings(m_OwnSetBindings, m_Allocator);
    m_OwnSetBindings = nullptr;
    Super::CleanupBeforeDestroy();
}

void Animator::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Forgetting the former root makes wasPlaying false in CreateControllerPlayable, so an
    // animator already added to the manager plays its controller anew.
    m_Playable = nullptr;
    InitializeBindings();
    SetupVisibilityTracking();
}

void Animator::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // ClearBindings does not touch the custom properties written to renderers, so a plain rebind
    // leaves them in place. Deactivation takes them off here.
    ClearPropertyRenderers();
    ClearBindings();
    ClearVisibilityTracking();
}

void Animator::AddToManager()
{
    Super::AddToManager();
    // CreateControllerPlayable does not start the graph while the animator is outside the manager.
    // A controller bound before this point starts playing here.
    if (m_ControllerPlayable != nullptr)
        DirectorPlayer::Play(m_ControllerPlayable, nullptr);
    if (auto* root = static_cast<AnimationPlayable*>(m_Playable))
        AllocateTree(*root, m_EvaluationConstant);
}

void Animator::RemoveFromManager()
{
    Super::RemoveFromManager();
    DirectorPlayer::Stop();
}

// Both passes have to run on the same clock: fixed update with fixed end in physics mode, before
// with after animation otherwise. Unscaled time uses the normal phases and differs just in
// GetTimeMode.
void Animator::GetUpdateCallbacks(dynamic_array<DirectorUpdateCallback>& callbacks)
{
    const bool physics = m_UpdateMode == kUpdateAnimatePhysics;
    callbacks.push_back(DirectorUpdateCallback{&Animator::UpdatePass, physics ? kDirectorFixedUpdate : kDirectorBeforeAnimation});
    callbacks.push_back(DirectorUpdateCallback{&Animator::PosePass, physics ? kDirectorFixedEnd : kDirectorAfterAnimation});
}

DirectorTimeMode Animator::GetTimeMode() const
{
    return m_UpdateMode == kUpdateUnscaledTime ? kDirectorTimeUnscaled : kDirectorTimeGame;
}

// Makes the same choice as the update pass in GetUpdateCallbacks. If one of them changes, the
// other must follow, or the graph's phase and the animator's pass drift apart.
void Animator::ApplyUpdatePhase()
{
    if (m_Graph != nullptr)
        m_Graph->SetUpdatePhase(m_UpdateMode == kUpdateAnimatePhysics ? kDirectorFixedUpdate : kDirectorBeforeAnimation);
}

// The way in for a root from outside. A null root reaches the director but not SetPlayable, so the
// current root and its bindings stay. Calls within the class name DirectorPlayer::Play directly
// and so skip the root swap.
void Animator::Play(Playable* root, ScriptingObjectPtr userData)
{
    DirectorPlayer::Play(root, userData);
    if (root != nullptr)
        SetPlayable(root);
}

void Animator::OnDirectorShutdown()
{
    // Must run before the pointer is dropped, since it releases the bindings and behaviours of the
    // tree through m_Playable.
    ClearBindings();
    m_Playable = nullptr;
}

// --- Messages ----------------------------------------------------------------

void Animator::OnTransformChangedMessage(Object& receiver, int32_t, const MessageData& data)
{
    if (auto* animator = dynamic_cast<Animator*>(&receiver))
        animator->OnTransformChanged(data.GetInt());
}

void Animator::OnSourceChangedMessage(Object& receiver, int32_t, const MessageData&)
{
    if (auto* animator = dynamic_cast<Animator*>(&receiver))
        animator->ClearBindings();
}

void Animator::OnDidAddComponentMessage(Object& receiver, int32_t, const MessageData& data)
{
    Object* added = data.GetObject();
    auto* animator = dynamic_cast<Animator*>(&receiver);
    // The list is rebuilt as a whole instead of extended. SetupVisibilityTracking first removes
    // the callbacks it had added, so no renderer ends up registered twice.
    if (animator != nullptr && added != nullptr && IsDerivedFrom(added->GetClassID(), ClassIDs::Renderer))
        animator->SetupVisibilityTracking();
}

// Keeps the avatar's world transform current between bindings. Before binding there is nothing to
// update, as BuildAvatarDataSet reads the whole transform itself. Mask 2 fetches position and
// rotation together but stores the rotation alone; mask 0 changes nothing.
void Animator::OnTransformChanged(int32_t mask)
{
    Motivo::AvatarMemory* memory = m_AvatarDataSet.m_AvatarMemory;
    Transform* transform = GetTransformPtr();
    if (!m_AvatarDataSet.m_IsReady || memory == nullptr || transform == nullptr)
        return;
    Motivo::xform& x = memory->m_AvatarX;
    if ((mask & (kChangedPosition | kChangedRotation)) != 0)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        if ((mask & kChangedPosition) != 0)
            x.t = Motivo::float4(position.x, position.y, position.z, 0.0f);
        if ((mask & kChangedRotation) != 0)
            x.q = Motivo::float4(rotation.x, rotation.y, rotation.z, rotation.w);
    }
    if ((mask & kChangedScale) != 0)
    {
        const Vector3f scale = transform->GetWorldScaleLossy();
        x.s = Motivo::float4(scale.x, scale.y, scale.z, 1.0f);
    }
}

const dynamic_array<int32_t>* Animator::GetStateMachineBehaviours() const
{
    if (m_Controller.GetInstanceID() == 0 || m_ControllerPlayable == nullptr)
        return nullptr;
    return &m_ControllerPlayable->GetBehaviours();
}

// --- Sources -----------------------------------------------------------------

void Animator::SetController(RuntimeAnimatorController* controller)
{
    // Setting the current controller again does nothing, so its state machines are not restarted.
    if (controller == GetController())
        return;
    m_Controller = PPtr<RuntimeAnimatorController>(controller);
    // Bound again at once, so an enabled animator starts playing it.
    ClearBindings();
    // This returns at once for an inactive object, which is why the clear above is a call of its
    // own: the old controller's data has to go in that case too.
    InitializeBindings();
}

RuntimeAnimatorController* Animator::GetController() const
{
    return m_Controller.Dereference();
}

void Animator::SetAvatar(Avatar* avatar)
{
    if (avatar == GetAvatar())
        return;
    m_Avatar = PPtr<Avatar>(avatar);
    ClearBindings();
    InitializeBindings();
}

Avatar* Animator::GetAvatar() const
{
    return m_Avatar.Dereference();
}

void Animator::SetCullingMode(int32_t mode)
{
    // Applied even if the mode is the same; the renderer list and m_Visible are worked out afresh
    // from the hierarchy as it is now.
    m_CullingMode = mode;
    SetupVisibilityTracking();
}

void Animator::SetUpdateMode(int32_t mode)
{
    if (mode == m_UpdateMode)
        return;
    m_UpdateMode = mode;
    // The graph's clock and phases follow the mode: play it again.
    if (m_Graph != nullptr && m_Playable != nullptr)
        DirectorPlayer::Play(m_Playable, nullptr);
}

Transform* Animator::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

// --- Binding -----------------------------------------------------------------

bool Animator::IsBound() const
{
    // Each half has its own sign: the ready flag for the avatar, the presence of bindings for the
    // controller. With neither a controller nor a root, BuildControllerDataSet stops early and
    // this stays false, so EnsureBound tries again at its next call.
    return m_AvatarDataSet.m_IsReady && m_ControllerDataSet.m_ControllerBindings != nullptr;
}

bool Animator::EnsureBound()
{
    if (!IsBound())
        InitializeBindings();
    // Done after the possible rebind, so that the controller input in use when this returns
    // carries the current speed.
    if (m_Controller.GetInstanceID() != 0 && m_ControllerPlayable != nullptr &&
        m_ControllerPlayable->GetMemory().m_ControllerInput != nullptr)
        m_ControllerPlayable->GetMemory().m_ControllerInput->m_TimeScale = m_Speed;
    return IsBound();
}

// The full binding path. It returns with the present state untouched if the object is missing,
// inactive or without a transform; the helpers below rely on that test and dereference the
// transform unchecked.
void Animator::InitializeBindings()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || GetTransformPtr() == nullptr)
        return;
    ClearBindings();
    const Motivo::AvatarConstant* constant = nullptr;
    if (Avatar* avatar = GetAvatar())
    {
        constant = avatar->GetAvatarConstant();
        // Set after ClearBindings, which clears this link; in the other order the animator would
        // lose its connection to the avatar.
        m_UserNode.SetTarget(avatar->GetUsers());
    }
    BuildAvatarDataSet(constant);
    // Follows BuildAvatarDataSet because the flag lives in the workspace made there. The fault is
    // reported and binding goes on, with just the human skeleton switched off.
    if (Avatar* avatar = GetAvatar(); avatar != nullptr && avatar->GetHumanFault() != nullptr)
    {
        const std::string message = std::string("Avatar '") + avatar->GetName() + "' cannot be retargeted: " +
                                    avatar->GetHumanFault() + "; its bones keep the default pose";
        ErrorStringObject(message.c_str(), avatar->GetInstanceID());
        m_AvatarDataSet.m_AvatarWorkspace->m_HumanSkeletonDisabled = true;
    }
    // The order matters: the controller data needs the avatar's workspace and transform bindings,
    // the playable tree is allocated from the constants that data fills, and the renderer list is
    // read from its float targets.
    BuildControllerDataSet();
    CreateControllerPlayable();
    CollectPropertyRenderers();
}

void Animator::BuildAvatarDataSet(const Motivo::AvatarConstant* constant)
{
    AvatarDataSet& set = m_AvatarDataSet;
    Motivo::memory::Allocator& allocator = set.m_Allocator;
    if (constant == nullptr)
    {
        // With no avatar a constant is created in its place, so later code can rely on a non-null
        // one. The flag marks it as owned; a constant taken from an Avatar stays that avatar's
        // property and is not destroyed here.
        constant = Motivo::CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, Motivo::xform(),
                                                allocator);
        set.m_OwnsAvatarConstant = true;
    }
    // Assigned before GetBindingRoot is called below, which reads the skeleton from this field and
    // would otherwise fall back to the animator's own transform.
    set.m_AvatarConstant = constant;
    set.m_AvatarMemory = Motivo::CreateAvatarMemory(*constant, allocator);
    set.m_AvatarInput = Motivo::CreateAvatarInput(*constant, allocator);
    set.m_AvatarOutput = Motivo::CreateAvatarOutput(*constant, allocator);
    set.m_AvatarWorkspace =
        Motivo::CreateAvatarWorkspace(*constant, m_HasTransformHierarchy, m_ApplyRootMotion, allocator);
    Transform& root = GetBindingRoot();
    set.m_TransformBindings = m_HasTransformHierarchy ? CreateAvatarTransformBindings(root, *constant, allocator)
                                                      : CreateOptimizedAvatarBindings(root, *constant, allocator);
    set.m_AvatarMemory->m_AvatarX = WorldXform(*GetTransformPtr());
    // Set last: OnTransformChanged and IsBound take this flag as the sign that the avatar data is
    // complete.
    set.m_IsReady = true;
}

// Finds the transform the skeleton hangs from by matching the avatar's name table against the
// hierarchy below the animator. Without an avatar or skeleton, or when nothing matches, it is the
// animator's own transform, so the result is a valid reference as long as the animator has a
// transform.
Transform& Animator::GetBindingRoot() const
{
    Transform& transform = *GetTransformPtr();
    const Motivo::AvatarConstant* constant = m_AvatarDataSet.m_AvatarConstant;
    Avatar* avatar = GetAvatar();
    if (constant == nullptr || avatar == nullptr || constant->m_AvatarSkeleton.IsNull())
        return transform;
    const Motivo::Skeleton& skeleton = *constant->m_AvatarSkeleton;
    const Motivo::TOSVector& tos = avatar->GetTOS();
    dynamic_array<uint32_t> names(kMemTempAlloc);
    names.reserve(tos.size());
    for (const auto& entry : tos)
        names.push_back(entry.first);
    Transform* found = Motivo::FindAvatarRoot(skeleton, names.data(), uint32_t(names.size()), transform,
                                              m_HasTransformHierarchy);
    return found != nullptr ? *found : transform;
}

void Animator::DestroyAvatarDataSet()
{
    AvatarDataSet& set = m_AvatarDataSet;
    Motivo::memory::Allocator& allocator = set.m_Allocator;
    Motivo::DestroyAvatarInput(set.m_AvatarInput, allocator);
    Motivo::DestroyAvatarWorkspace(set.m_AvatarWorkspace, allocator);
    Motivo::DestroyAvatarMemory(set.m_AvatarMemory, allocator);
    Motivo::DestroyAvatarOutput(set.m_AvatarOutput, allocator);
    DestroyAvatarTransformBindings(set.m_TransformBindings, allocator);
    // The cast drops const from a constant that BuildAvatarDataSet created itself. The flag keeps
    // it away from one borrowed from an Avatar.
    if (set.m_OwnsAvatarConstant)
        Motivo::DestroyAvatarConstant(const_cast<Motivo::AvatarConstant*>(set.m_AvatarConstant), allocator);
    set.m_AvatarConstant = nullptr;
    set.m_AvatarInput = nullptr;
    set.m_AvatarWorkspace = nullptr;
    set.m_AvatarMemory = nullptr;
    set.m_AvatarOutput = nullptr;
    set.m_TransformBindings = nullptr;
    set.m_OwnsAvatarConstant = false;
    set.m_IsReady = false;
}

// A current root wins over the controller's own clip list. Entries can be null, so a reader has to
// test them as BuildControllerDataSet does.
void Animator::CollectClips()
{
    m_Clips.clear();
    if (auto* root = static_cast<AnimationPlayable*>(m_Playable))
    {
        root->CollectClips(m_Clips);
        return;
    }
    if (RuntimeAnimatorController* controller = GetController())
    {
        for (const PPtr<AnimationClip>& clip : controller->GetAnimationClips())
            m_Clips.push_back(clip.Dereference());
    }
}

// Builds the value layout and curve bindings from one of two sources: the controller's prepared
// set, or a set made here from the clips of a foreign root. With neither, or with no animation
// set, it returns early, m_ControllerBindings stays null and the animator counts as unbound.
void Animator::BuildControllerDataSet()
{
    CollectClips();
    RuntimeAnimatorController* controller = GetController();
    const Motivo::ControllerConstant* controllerConstant = nullptr;
    const AnimationSetBindings* setBindings = nullptr;
    if (controller != nullptr)
    {
        controllerConstant = controller->GetControllerConstant();
        setBindings = controller->GetAnimationSetBindings();
        m_UserList.AddUser(controller->GetUsers());
    }
    else if (auto* root = static_cast<AnimationPlayable*>(m_Playable))
    {
        // Both callers have run ClearControllerDataSet by now, so no controller bindings built
        // from the old set remain when it is freed.
        if (m_OwnSetBindings != nullptr)
            DestroyAnimationSetBindings(m_OwnSetBindings, m_Allocator);
        m_OwnSetBindings = CreateAnimationSetBindingsForClips(m_Clips, m_Allocator);
        setBindings = m_OwnSetBindings;
        // The graph's controllers tell this animator when they change, as
        // its own controller does.
        dynamic_array<Object*> dependencies(kMemTempAlloc);
        root->CollectDependencies(dependencies);
        for (Object* dependency : dependencies)
        {
            if (auto* used = dynamic_cast<RuntimeAnimatorController*>(dependency))
                m_UserList.AddUser(used->GetUsers());
        }
        for (AnimationClip* clip : m_Clips)
        {
            if (clip != nullptr)
                m_UserList.AddUser(clip->GetUserList());
        }
    }
    else
        return;
    if (setBindings == nullptr || setBindings->m_AnimationSet == nullptr)
        return;

    ControllerDataSet& set = m_ControllerDataSet;
    Motivo::memory::Allocator& allocator = set.m_Allocator;
    Motivo::DestroyAnimationSetMemory(set.m_AnimationSetMemory, allocator);
    DestroyControllerBindings(set.m_ControllerBindings, allocator);
    set.m_AnimationSetMemory = nullptr;
    set.m_ControllerBindings = nullptr;
    Motivo::AvatarWorkspace& workspace = *m_AvatarDataSet.m_AvatarWorkspace;
    // On a topology change the avatar data survives while the controller data is rebuilt. The
    // workspace may then still be laid out for the old values and is released before it is bound
    // to the new ones.
    Motivo::UnbindAvatarWorkspace(workspace, m_AvatarDataSet.m_Allocator);

    const Motivo::AvatarConstant& avatar = *m_AvatarDataSet.m_AvatarConstant;
    Transform& root = GetBindingRoot();
    set.m_AnimationSetBindings = setBindings;
    set.m_ControllerBindings =
        m_HasTransformHierarchy
            ? CreateControllerBindings(*setBindings, root, avatar, controllerConstant,
                                       m_AllowConstantClipSamplingOptimization, allocator)
            : CreateOptimizedControllerBindings(*setBindings, root, avatar, controllerConstant,
                                                *m_AvatarDataSet.m_TransformBindings,
                                                m_AllowConstantClipSamplingOptimization, allocator);
    const Motivo::AnimationSet& animationSet = *setBindings->m_AnimationSet;
    const Motivo::BindingValues& values = *set.m_ControllerBindings->m_BindingValues;
    set.m_AnimationSetMemory = Motivo::CreateAnimationSetMemory(
        animationSet, set.m_ControllerBindings->m_LimitClipCurves != 0, allocator);
    // One of three reasons is enough: a humanoid avatar, a root motion bone, or root motion curves
    // in the clips. A generic avatar with bone index -1 and no such curves gives false.
    const bool needsMotion = Motivo::IsHumanoid(avatar) || avatar.m_RootMotionBoneIndex != -1 ||
                             animationSet.m_HasRootMotionCurves;
    Motivo::BindAvatarWorkspace(workspace, needsMotion, *values.m_ValueConstant, m_AvatarDataSet.m_Allocator);
    // Needs the value array that the bind above lays out for this value constant. The array then
    // starts from the defaults instead of from unset values.
    Motivo::ValueArrayCopy(*values.m_DefaultValueArray, *workspace.m_Values);
    FillEvaluationConstant();
}

// Gathers what the playables need into one struct of borrowed pointers. They point into the
// controller bindings, the animation set and the avatar constant, so it has to be filled again
// whenever one of these is rebuilt.
void Animator::FillEvaluationConstant()
{
    EvaluationConstant& constant = m_EvaluationConstant;
    const ControllerBindings* bindings = m_ControllerDataSet.m_ControllerBindings;
    if (bindings == nullptr)
    {
        constant.m_ValueConstant = nullptr;
        constant.m_DefaultValues = nullptr;
        constant.m_ClipRecords = nullptr;
        constant.m_ClipCount = 0;
        return;
    }
    const Motivo::BindingValues& values = *bindings->m_BindingValues;
    const Motivo::AnimationSet& set = *m_ControllerDataSet.m_AnimationSetBindings->m_AnimationSet;
    const Motivo::AvatarConstant* avatar = m_AvatarDataSet.m_AvatarConstant;
    constant.m_ValueConstant = values.m_ValueConstant;
    constant.m_DefaultValues = values.m_DefaultValueArray;
    constant.m_ClipRecords = set.m_Clips;
    constant.m_ClipCount = set.m_ClipCount;
    constant.m_GravityWeightIndex = set.m_GravityWeightIndex;
    constant.m_ReferenceStride = set.m_ReferenceStride;
    constant.m_LimitClipCurves = bindings->m_LimitClipCurves != 0;
    Avatar* avatarObject = GetAvatar();
    const bool human = avatarObject != nullptr && avatarObject->IsHuman();
    constant.m_Humanoid = human;
    // Human avatars are left out because they are marked by m_Humanoid. A human avatar with root
    // motion curves gives humanoid true and root motion false; a generic one with bone index 3
    // gives the reverse.
    constant.m_RootMotion =
        !human && ((avatar != nullptr && avatar->m_RootMotionBoneIndex != -1) || set.m_HasRootMotionCurves);
    constant.m_SkeletonBindings = values.m_SkeletonBindings;
    if (avatar != nullptr)
    {
        constant.m_Human = avatar->m_Human.IsNull() ? nullptr : avatar->m_Human.Get();
        constant.m_RootMotionNodeIndex = avatar->m_RootMotionBoneIndex;
        constant.m_Skeleton = avatar->m_AvatarSkeleton.IsNull() ? nullptr : avatar->m_AvatarSkeleton.Get();
        constant.m_DefaultPose = avatar->m_DefaultPose.IsNull() ? nullptr : avatar->m_DefaultPose.Get();
    }
}

void Animator::CreateControllerPlayable()
{
    RuntimeAnimatorController* controller = GetController();
    if (controller != nullptr)
    {
        // The playable is made once and kept across rebinds; ReleaseControllerPlayables empties it
        // and SetController below fills it again.
        if (m_ControllerPlayable == nullptr)
            m_ControllerPlayable = CreateAnimationPlayable<AnimatorControllerPlayable>(m_Allocator);
        m_ControllerPlayable->SetController(controller);
        // Read before m_Playable is overwritten. With it, a rebind of a controller that is already
        // the root of a live graph does not start that graph again.
        const bool wasPlaying = m_Playable == m_ControllerPlayable;
        m_Playable = m_ControllerPlayable;
        m_ControllerPlayable->CreateBehaviours(this);
        if (IsAddedToManager() && (!wasPlaying || m_Graph == nullptr))
            DirectorPlayer::Play(m_ControllerPlayable, nullptr);
        BindLayerData();
    }
    else if (auto* root = static_cast<AnimationPlayable*>(m_Playable))
        root->CreateBehaviours(this);
    // BuildControllerDataSet can return before its own call of this. Filling again nulls the value
    // and clip pointers in that case, so AllocateTree does not receive pointers into destroyed
    // bindings.
    FillEvaluationConstant();
    if (auto* root = static_cast<AnimationPlayable*>(m_Playable))
    {
        AllocateTree(*root, m_EvaluationConstant);
        // ReleaseControllerPlayables empties this list, so it is collected once per binding.
        if (m_ControllerPlayables.empty())
            root->CollectControllerPlayables(m_ControllerPlayables);
    }
}

// Gives each mixer input its root motion flag and value mask. The two arrays have separate counts
// and are checked separately: with a count of 2 in both and three inputs, input 2 gets flag 0 and
// a null mask.
void Animator::BindLayerData()
{
    AnimationLayerMixerPlayable* layers =
        m_ControllerPlayable != nullptr ? m_ControllerPlayable->GetLayerMixer() : nullptr;
    const ControllerBindings* bindings = m_ControllerDataSet.m_ControllerBindings;
    if (layers == nullptr || bindings == nullptr)
        return;
    const Motivo::BindingValues& values = *bindings->m_BindingValues;
    const Motivo::AnimationSet& set = *m_ControllerDataSet.m_AnimationSetBindings->m_AnimationSet;
    for (int32_t i = 0; i < layers->GetInputCount(); ++i)
    {
        const bool rootMotion = values.m_LayerRootMotionMask != nullptr && uint32_t(i) < values.m_LayerCount &&
                                values.m_LayerRootMotionMask[i] != 0;
        const Motivo::ValueArrayMask* mask =
            set.m_LayerMasks != nullptr && uint32_t(i) < set.m_LayerCount ? set.m_LayerMasks[i] : nullptr;
        AnimationLayer& layer = layers->GetLayer(i);
        layer.m_ApplyRootMotion = rootMotion ? 1 : 0;
        layer.m_ValueMask = mask;
    }
}

void Animator::CollectPropertyRenderers()
{
    m_PropertyRendererIDs.clear();
    const ControllerBindings* bindings = m_ControllerDataSet.m_ControllerBindings;
    if (bindings == nullptr)
        return;
    const Object* previous = nullptr;
    bool any = false;
    for (uint64_t i = 0; i < bindings->m_FloatTargetCount; ++i)
    {
        const BoundProperty& target = bindings->m_FloatTargets[i];
        if (target.m_BindType != kRendererMaterialBinding)
            continue;
        // Skips neighbouring repeats only: targets A, A, B, A give A, B, A, and the second A just
        // means one more clear later. The any flag tells a null first target from the initial null
        // of previous, so that target is still recorded, as id 0.
        if (any && target.m_TargetObject == previous)
            continue;
        any = true;
        previous = target.m_TargetObject;
        m_PropertyRendererIDs.push_back(previous != nullptr ? previous->GetInstanceID() : 0);
    }
}

// m_AnimationSetBindings is dropped, not destroyed: it belongs to the controller or is
// m_OwnSetBindings, which is freed elsewhere.
void Animator::ClearControllerDataSet()
{
    ControllerDataSet& set = m_ControllerDataSet;
    m_Clips.clear();
    Motivo::DestroyAnimationSetMemory(set.m_AnimationSetMemory, set.m_Allocator);
    DestroyControllerBindings(set.m_ControllerBindings, set.m_Allocator);
    set.m_AnimationSetMemory = nullptr;
    set.m_ControllerBindings = nullptr;
    set.m_AnimationSetBindings = nullptr;
}

void Animator::ReleaseControllerPlayables()
{
    if (m_ControllerPlayable != nullptr)
    {
        m_ControllerPlayable->ReleaseHandle();
        // Empties the playable without freeing it. OnGraphTopologyChanged takes the null
        // controller as the sign that the own playable is unbound.
        m_ControllerPlayable->SetController(nullptr);
    }
    if (auto* root = static_cast<AnimationPlayable*>(m_Playable))
        root->ReleaseBindings();
    m_ControllerPlayables.clear();
}

void Animator::ClearBindings()
{
    // Listeners are told before anything is freed, so the bindings still exist during their
    // callbacks.
    InvokeObjectEvent(this, kAnimatorBindingsCleared);
    // The evaluation job may still use the data freed below, so it has to finish first.
    WaitForJobFence(m_JobFence);
    DestroyAvatarDataSet();
    ClearControllerDataSet();
    ReleaseControllerPlayables();
    if (auto* root = static_cast<AnimationPlayable*>(m_Playable))
        root->DestroyBehaviours();
    // An animator still in the manager keeps its graph and its m_Playable, so the next binding can
    // carry on with them.
    if (!IsAddedToManager())
        DirectorPlayer::Stop();
    m_UserList.Clear();
    m_UserNode.Clear();
}

void Animator::DestroyOwnPlayable()
{
    if (m_ControllerPlayable == nullptr)
        return;
    // Clears the alias before the tree goes away. A root handed in from outside is not freed by
    // this class.
    if (m_Playable == m_ControllerPlayable)
        m_Playable = nullptr;
    // No graph, queued or registered, may name the freed root.
    if (DirectorManager* manager = GetDirectorManager())
        manager->ForgetRoot(m_ControllerPlayable);
    DeallocateTree(*m_ControllerPlayable);
    m_ControllerPlayable->DestroyTree(m_Allocator);
    m_ControllerPlayable = nullptr;
}

void Animator::SetPlayable(Playable* root)
{
    if (root == m_Playable)
        return;
    // Called while m_Playable still names the old root, so that it is the old tree whose bindings
    // and behaviours are released.
    ClearBindings();
    if (m_ControllerPlayable != nullptr && m_Playable == m_ControllerPlayable)
    {
        // With the controller still set, the next binding would make the controller's playable the
        // root again and push out the new one.
        m_Controller = PPtr<RuntimeAnimatorController>();
        // The graph that still names the playable as its root is released
        // by the director only at its next phase: free it after that.
        if (m_RetiredPlayable != nullptr)
        {
            DeallocateTree(*m_RetiredPlayable);
            m_RetiredPlayable->DestroyTree(m_Allocator);
        }
        m_RetiredPlayable = m_ControllerPlayable;
        m_ControllerPlayable = nullptr;
        if (DirectorManager* manager = GetDirectorManager())
            manager->ForgetRoot(m_RetiredPlayable);
    }
    // The new root is not bound here. The animator is unbound after the clear, so the next
    // topology change or EnsureBound binds it.
    m_Playable = root;
}

void Animator::OnGraphTopologyChanged(const PlayableFrameInfo&, Playable*, uint32_t)
{
    if (m_RetiredPlayable != nullptr)
    {
        // The director's safe point: no walk holds the retired tree now.
        DeallocateTree(*m_RetiredPlayable);
        m_RetiredPlayable->DestroyTree(m_Allocator);
        m_RetiredPlayable = nullptr;
    }
    // ClearBindings leaves the own playable with a null controller. Nothing is rebuilt here in
    // that state; EnsureBound does it. The retired tree above is freed regardless.
    if (m_ControllerPlayable != nullptr && m_ControllerPlayable->GetController() == nullptr)
        return;
    auto* root = static_cast<AnimationPlayable*>(m_Playable);
    if (root == nullptr)
        return;
    // The own controller's state changes reconnect its mixers, which marks
    // the tree; its clips are all in the controller's bindings already, so
    // it only needs memory for the new nodes. Releasing its records here
    // would restart its state machines at every state change.
    const bool ownController = root == m_ControllerPlayable;
    // A foreign root whose clips changed gets new controller data and keeps the avatar data. An
    // animator that is not bound gets the full path instead, and in the remaining case new nodes
    // just receive memory.
    if (!ownController && root->NeedsRebind())
    {
        // Has to run while the old bindings exist, as they name the targets. Otherwise a property
        // the new clips no longer animate would keep its last animated value.
        WriteDefaultValues();
        WaitForJobFence(m_JobFence);
        ClearControllerDataSet();
        ReleaseControllerPlayables();
        if (m_AvatarDataSet.m_IsReady)
        {
            BuildControllerDataSet();
            CreateControllerPlayable();
        }
    }
    else if (!IsBound())
    {
        WriteDefaultValues();
        InitializeBindings();
    }
    if (auto* current = static_cast<AnimationPlayable*>(m_Playable))
        AllocateTree(*current, m_EvaluationConstant);
}

void Animator::WriteDefaultValues()
{
    const ControllerBindings* bindings = m_ControllerDataSet.m_ControllerBindings;
    if (bindings == nullptr)
        return;
    const Motivo::AvatarWorkspace& workspace = *m_AvatarDataSet.m_AvatarWorkspace;
    SetGenericFloatValues(*bindings, *workspace.m_Values);
    SetGenericReferenceValues(*bindings, *workspace.m_Values);
    const Motivo::AvatarConstant* avatar = m_AvatarDataSet.m_AvatarConstant;
    const AvatarTransformBindings* transforms = m_AvatarDataSet.m_TransformBindings;
    // The bound pose goes first and the transform defaults below are written over it, so where
    // both cover a transform the default value stays.
    if (avatar != nullptr && Motivo::IsHumanoid(*avatar) && transforms != nullptr && transforms->m_BoundPose != nullptr)
        SetTransformsFromPose(*transforms, *transforms->m_BoundPose, 0);
    SetTransformValues(*bindings, *bindings->m_BindingValues->m_DefaultValueArray, nullptr);
}

// --- Visibility ----------------------------------------------------------------

void Animator::OnRendererEventCallback(void* userData, Object* object, ObjectEventKind kind)
{
    static_cast<Animator*>(userData)->OnRendererEvent(object, kind);
}

void Animator::RemoveRendererCallbacks()
{
    for (int32_t id : m_RendererIDs)
    {
        // Renderers are held by id, so one that no longer exists is simply not found. Removal
        // passes the same function and this pointer as registration did.
        if (Object* renderer = GetObjectIDMap().Find(id))
            RemoveObjectEventCallback(renderer, &Animator::OnRendererEventCallback, this);
    }
    m_RendererIDs.clear();
}

// Walks the whole subtree, children with an Animator of their own included, and records at most
// one renderer per game object.
void Animator::TrackRenderers(Transform& transform)
{
    if (GameObject* gameObject = transform.GetGameObjectPtr())
    {
        if (Component* renderer = gameObject->QueryComponentDerivedFrom(ClassIDs::Renderer))
        {
            m_RendererIDs.push_back(renderer->GetInstanceID());
            AddObjectEventCallback(renderer, &Animator::OnRendererEventCallback, this);
        }
    }
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        TrackRenderers(transform.GetChild(i));
}

// An empty list gives false: with a culling mode other than kAlwaysAnimate, an animator without
// renderers counts as invisible.
bool Animator::AnyRendererVisible() const
{
    for (int32_t id : m_RendererIDs)
    {
        if (auto* renderer = static_cast<Renderer*>(GetObjectIDMap().Find(id)); renderer != nullptr)
        {
            if (renderer->IsVisibleInScene())
                return true;
        }
    }
    return false;
}

void Animator::SetupVisibilityTracking()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    RemoveRendererCallbacks();
    if (m_CullingMode == kAlwaysAnimate)
    {
        // No callbacks are registered in this mode, so no renderer event changes the value
        // afterwards.
        m_Visible = 1;
        return;
    }
    if (Transform* transform = GetTransformPtr())
        TrackRenderers(*transform);
    // Written directly and not through SetVisible, so setting up the tracking does not trigger an
    // evaluation.
    m_Visible = AnyRendererVisible() ? 1 : 0;
}

void Animator::ClearVisibilityTracking()
{
    RemoveRendererCallbacks();
}

void Animator::OnRendererEvent(Object* renderer, int32_t kind)
{
    switch (kind)
    {
    case kObjectEventBecameVisible: SetVisible(true); break;
    // One visible renderer is enough, so the others are asked before the animator is hidden.
    case kObjectEventBecameInvisible: SetVisible(AnyRendererVisible()); break;
    case kObjectEventDestroyed:
    {
        const int32_t id = renderer != nullptr ? renderer->GetInstanceID() : 0;
        for (size_t i = 0; i < m_RendererIDs.size(); ++i)
        {
            if (m_RendererIDs[i] == id)
            {
                // The last id fills the gap, as the order has no meaning here: removing 7 from 7,
                // 9, 12 leaves 12, 9.
                m_RendererIDs[i] = m_RendererIDs.back();
                m_RendererIDs.pop_back();
                break;
            }
        }
        // The dying renderer is still in the map: leave it out.
        bool visible = false;
        for (int32_t other : m_RendererIDs)
        {
            auto* live = static_cast<Renderer*>(GetObjectIDMap().Find(other));
            visible = visible || (live != nullptr && live != renderer && live->IsVisibleInScene());
        }
        SetVisible(visible);
        break;
    }
    default: break;
    }
}

// On the change from hidden to visible in play mode the animator is evaluated at once, so that it
// does not show a pose from before it was culled. A zero delta time or a missing time manager
// skips this.
void Animator::SetVisible(bool visible)
{
    const bool was = m_Visible != 0;
    m_Visible = visible ? 1 : 0;
    if (was || !visible || !IsPlayModeActive())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    if (delta == 0.0f || m_Playable == nullptr || !EnsureBound())
        return;
    // Has to be read before the next line sets m_FirstEval; the other way round the update pass
    // would run in every culling mode.
    const bool updatePass = m_CullingMode == kCullCompletely || m_AvatarDataSet.m_AvatarMemory->m_FirstEval;
    m_AvatarDataSet.m_AvatarMemory->m_FirstEval = true;
    if (m_Graph == nullptr || m_ControllerPlayable == nullptr)
        return;
    // The graph is advanced by this frame's delta and then evaluated as a batch that holds just
    // this animator.
    m_Graph->Advance(delta);
    dynamic_array<DirectorTask> tasks(kMemTempAlloc);
    tasks.push_back(DirectorTask{m_Graph, this, 0, m_Playable, 0});
    UpdateAnimators(tasks, updatePass, true, true);
}

void Animator::ClearPropertyRenderers()
{
    for (int32_t id : m_PropertyRendererIDs)
    {
        // Only a renderer that still exists is touched.
        if (Object* object = GetObjectIDMap().Find(id);
            object != nullptr && IsDerivedFrom(object->GetClassID(), ClassIDs::Renderer))
            static_cast<Renderer*>(object)->ClearCustomProperties();
    }
    m_PropertyRendererIDs.clear();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Animator)
const Motivo::SkeletonMatrixPose* Animator::GetGlobalSkeletonPose(Motivo::memory::Allocator& allocator,
                                                                Motivo::SkeletonMatrixPose*& temporary) const
{
    // Tells the caller who owns the result. If temporary stays null, the returned pose is null or
    // belongs to the workspace and must not be freed. Otherwise both pointers name one pose made
    // from the caller's allocator, which the caller has to destroy.
    temporary = nullptr;
    const AvatarDataSet& set = m_AvatarDataSet;
    if (!set.m_IsReady || set.m_AvatarWorkspace == nullptr || set.m_AvatarWorkspace->m_AvatarPoseAffine == nullptr)
        return nullptr;
    if (set.m_AvatarMemory->m_SkeletonPoseOutputReady)
        return set.m_AvatarWorkspace->m_AvatarPoseAffine;
    // Culled this frame: nothing was evaluated, so the skin follows the
    // rest pose wherever the avatar root stands now.
    const Motivo::AvatarConstant& constant = *set.m_AvatarConstant;
    if (constant.m_AvatarSkeleton.IsNull() || constant.m_DefaultPose.IsNull())
        return nullptr;
    const Motivo::Skeleton& skeleton = *constant.m_AvatarSkeleton;
    Motivo::SkeletonMatrixPose* local = Motivo::CreateSkeletonMatrixPose(skeleton, allocator);
    Motivo::SkeletonPoseToMatrices(*constant.m_DefaultPose, *local);
    // Puts the avatar's world transform in place of the root bone, and the global pass below
    // carries it down the chain. With the avatar at (10, 0, 0), no rotation and unit scale, a
    // child at offset (0, 1, 0) ends at (10, 1, 0). An empty skeleton has no root to set.
    if (local->m_X.size() > 0)
        local->m_X[0] = Motivo::XformToAffine(set.m_AvatarMemory->m_AvatarX);
    temporary = Motivo::CreateSkeletonMatrixPose(skeleton, allocator);
    Motivo::SkeletonMatrixPoseComputeGlobal(skeleton, *local, *temporary);
    // The local matrices were needed just for the global pass and are freed here; the global pose
    // goes to the caller.
    Motivo::DestroySkeletonPose(local, allocator);
    return temporary;
}

} // namespace Nuvra
