#include "Runtime/Animation/Avatar.h"

#include "Runtime/Animation/Motivo/ControllerConstant.h"
#include "Runtime/Animation/Motivo/Human/HumanCheck.h"
#include "Runtime/Animation/Motivo/HumanCurveNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
Avatar::Avatar(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Avatar::~Avatar()
{
    m_Users.Clear();
    m_TOS.clear();
    m_Avatar = nullptr;
    // Frees the whole blob at once.
    m_Allocator.Reset();
}

void Avatar::InitializeClass()
{
    RegisterAllowedFieldRename(Motivo::AvatarConstant::kTypeName, "m_Skeleton", "m_AvatarSkeleton");
    RegisterAllowedFieldRename(Motivo::AvatarConstant::kTypeName, "m_SkeletonPose", "m_AvatarSkeletonPose");
    // The animation module's other blobs are read in the same files; their
    // old names are known as soon as the module is.
    Motivo::RegisterControllerFieldRenames();
    // Clips bind their humanoid curves by name id from the first load on.
    Motivo::InitializeHumanCurveNames();
}

void Avatar::CleanupBeforeDestroy()
{
    // The users drop what they took from the blob while it still exists,
    // and are unlinked here on the main thread, before the destructor
    // releases the blob.
    m_Users.SendMessage(kOnDidModifyAvatar, MessageData());
    m_Users.Clear();
    Super::CleanupBeforeDestroy();
}

void Avatar::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    m_HumanFault = IsHuman() ? Motivo::HumanCheck(*m_Avatar->m_Human) : nullptr;
    m_Users.SendMessage(kOnDidModifyAvatar, MessageData());
}

void Avatar::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Avatar == nullptr || !IsHuman())
        return;
    if (m_Avatar->m_HumanSkeletonIndexArray.size() != Motivo::HumanSkeletonNodeCount(*m_Avatar))
        Motivo::RebuildHumanSkeletonIndexArray(*m_Avatar, m_Allocator);
}

bool Avatar::IsHuman() const
{
    return m_Avatar != nullptr && Motivo::IsHumanoid(*m_Avatar);
}

void Avatar::CreateDefaultConstant()
{
    if (!m_Allocator.ReserveStoredSize(m_AvatarSize, kMaxReservedAvatarSize))
        WarningString("Avatar blob size is implausibly large; the blob is read block by block");
    m_Avatar = NewBlobRecord<Motivo::AvatarConstant>(m_Allocator);
}

template <class TransferFunction> void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The blob holds no object references.
    if constexpr (TransferFunction::kIsRemapper)
    {
        return;
    }
    else
    {
        transfer.SetBlobAllocator(&m_Allocator);
        transfer.Transfer(m_AvatarSize, "m_AvatarSize");
        if constexpr (TransferFunction::kIsTypeTreeGenerator)
        {
            Motivo::AvatarConstant layout;
            transfer.Transfer(layout, "m_Avatar");
        }
        else
        {
            if (m_Avatar == nullptr)
                CreateDefaultConstant();
            transfer.Transfer(*m_Avatar, "m_Avatar");
        }
        if constexpr (TransferFunction::kIsReading)
            m_TOS.clear();
        transfer.Transfer(m_TOS, "m_TOS");
        transfer.SetBlobAllocator(nullptr);
    }
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Avatar)
} // namespace Nuvra
