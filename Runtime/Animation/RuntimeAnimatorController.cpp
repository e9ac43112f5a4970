#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
RuntimeAnimatorController::RuntimeAnimatorController(MemLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    m_Users.Clear();
    m_ClipDependencies.Clear();
}

void RuntimeAnimatorController::CleanupBeforeDestroy()
{
    // The users drop what they took from the controller while its data
    // still exists.
    NotifyUsers(kOnDidModifyAnimatorController);
    m_ClipDependencies.Clear();
    m_Users.Clear();
    Super::CleanupBeforeDestroy();
}

void RuntimeAnimatorController::NotifyUsers(const MessageIdentifier& message)
{
    m_Users.SendMessage(message, MessageData());
}

void RuntimeAnimatorController::RegisterClipDependencies()
{
    const dynamic_array<int32_t> clips = GetAnimationClipsCopy();
    m_ClipDependencies.Clear();
    m_ClipDependencies.Reserve(clips.size());
    for (int32_t instanceID : clips)
    {
        if (AnimationClip* clip = PPtr<AnimationClip>::FromInstanceID(instanceID).Dereference())
            clip->AddUser(m_ClipDependencies);
    }
}

template <class TransferFunction> void RuntimeAnimatorController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(RuntimeAnimatorController)
} // namespace Nuvra
