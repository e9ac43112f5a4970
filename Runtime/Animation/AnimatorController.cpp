#include "Runtime/Animation/AnimatorController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/Motivo/ControllerConstant.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Scripting/ScriptBehaviour.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
AnimatorController::AnimatorController(MemLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode)
{
}

AnimatorController::~AnimatorController()
{
    ReleaseData();
}

void AnimatorController::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::AnimatorController, kOnDidModifyMotion, &OnClipChanged,
                           kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::AnimatorController, kOnDidDeleteMotion, &OnClipChanged,
                           kMessageParameterNone);
}

void AnimatorController::OnClipChanged(Object& receiver, int32_t, const MessageData&)
{
    auto& controller = static_cast<AnimatorController&>(receiver);
    // The bindings point into the clips' data: they are dropped now and
    // rebuilt on next use, when a deleted clip no longer resolves. The old
    // ones stay in the allocator, so a user still holding them reads valid
    // memory until it has heard of the change.
    if (controller.m_AnimationSetBindings != nullptr)
    {
        DestroyAnimationSetBindings(controller.m_AnimationSetBindings, controller.m_Allocator);
        controller.m_AnimationSetBindings = nullptr;
        controller.m_BindingsOutdated = true;
    }
    controller.NotifyUsers(kOnDidModifyAnimatorController);
}

void AnimatorController::ReleaseData()
{
    m_AnimationSetBindings = nullptr;
    m_BindingsOutdated = false;
    m_Controller = nullptr;
    m_TOS.clear();
    // Frees the blob and the bindings at once.
    m_Allocator.Reset();
    // Moving empty arrays in frees the storage, not only the elements.
    m_AnimationClips = AnimationClipList(kMemDynamicArray);
    m_StateMachineBehaviours = BehaviourList(kMemDynamicArray);
    m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourRanges.clear();
    m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourRanges.shrink_to_fit();
    m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourIndices =
        dynamic_array<uint32_t>(kMemDynamicArray);
}

void AnimatorController::CleanupBeforeDestroy()
{
    // The users are told (and unlinked) while the blob and the bindings
    // they hold still exist; only then is the data released.
    Super::CleanupBeforeDestroy();
    ReleaseData();
}

void AnimatorController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if (m_AnimationSetBindings != nullptr || m_Controller == nullptr)
        return;
    // The evaluation trusts the blob's indexes: a corrupt blob is replaced
    // by an empty one (the validation has logged why).
    if (!Motivo::ValidateControllerConstant(*m_Controller))
    {
        m_Controller = nullptr;
        m_Allocator.Reset();
        m_Controller = NewBlobRecord<Motivo::ControllerConstant>(m_Allocator);
    }
    RegisterClipDependencies();
    BuildBindings();
}

const AnimationSetBindings* AnimatorController::GetAnimationSetBindings()
{
    if (m_BindingsOutdated && m_Controller != nullptr)
        BuildBindings();
    return m_AnimationSetBindings;
}

void AnimatorController::BuildBindings()
{
    m_AnimationSetBindings =
        CreateAnimationSetBindingsForController(m_Controller, m_AnimationClips, m_Allocator);
    m_BindingsOutdated = false;
}

EngineString AnimatorController::StringFromID(uint32_t id) const
{
    const auto found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : EngineString();
}

dynamic_array<int32_t> AnimatorController::GetAnimationClipsCopy() const
{
    dynamic_array<int32_t> copy(m_AnimationClips.get_label());
    copy.reserve(m_AnimationClips.size());
    for (const PPtr<AnimationClip>& clip : m_AnimationClips)
        copy.push_back(clip.GetInstanceID());
    return copy;
}

void AnimatorController::SetControllerConstant(Motivo::ControllerConstant* constant, uint32_t size)
{
    m_Controller = constant;
    m_ControllerSize = size;
    m_AnimationSetBindings = nullptr;
    m_BindingsOutdated = false;
}

void AnimatorController::CreateDefaultConstant()
{
    if (!m_Allocator.ReserveStoredSize(m_ControllerSize, kMaxReservedControllerSize))
        NUVRA_LOG_AT("Animator controller blob size is implausibly large; the blob is read block by block",
                     kLogModeWarning, GetInstanceID());
    m_Controller = NewBlobRecord<Motivo::ControllerConstant>(m_Allocator);
}

template <class TransferFunction> void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapper)
    {
        // The blob holds no object references.
        transfer.Transfer(m_AnimationClips, "m_AnimationClips");
        transfer.Transfer(m_StateMachineBehaviours, "m_StateMachineBehaviours");
    }
    else
    {
        transfer.SetVersion(kVersion);
        transfer.SetBlobAllocator(&m_Allocator);
        // The size comes first so the blob's memory is reserved before it
        // is read.
        transfer.Transfer(m_ControllerSize, "m_ControllerSize");
        if constexpr (TransferFunction::kIsTypeTreeGenerator)
        {
            Motivo::ControllerConstant layout;
            transfer.Transfer(layout, "m_Controller");
        }
        else
        {
            // Written too: a controller without a blob writes the default
            // one, so a stored blob is always complete.
            if (m_Controller == nullptr)
                CreateDefaultConstant();
            transfer.Transfer(*m_Controller, "m_Controller");
        }
        transfer.SetBlobAllocator(nullptr);
        // A repeated key keeps its first name.
        if constexpr (TransferFunction::IsReading())
            m_TOS.clear();
        transfer.Transfer(m_TOS, "m_TOS");
        transfer.Transfer(m_AnimationClips, "m_AnimationClips");
        transfer.Transfer(m_StateMachineBehaviourVectorDescription,
                          "m_StateMachineBehaviourVectorDescription");
        transfer.Transfer(m_StateMachineBehaviours, "m_StateMachineBehaviours");
        transfer.Align();
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(AnimatorController)
} // namespace Nuvra
