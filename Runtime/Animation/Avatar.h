#pragma once
// Avatar: the asset that carries a character rig's description for the
// animation runtime: one AvatarConstant blob (Motivo/AvatarConstant.h),
// allocated from the avatar's own chained allocator, and the table of
// strings that turns the IDs inside the blob back into bone paths and names.
//
//   Avatar* avatar = ...;                         // loaded from a file
//   if (avatar->IsHuman()) ...
//   const Motivo::AvatarConstant* constant = avatar->GetAvatarConstant();
//   m_AvatarNode.SetTarget(avatar->GetUsers());   // an animator becomes a user
//
// Users (animators) link themselves into the avatar's user list; they are
// sent "OnDidModifyAvatar" after every load and when the avatar goes away.
// On destruction they are told and unlinked before the blob is released, so
// no user is left holding a freed constant.

#include "Runtime/Animation/Motivo/AvatarConstant.h"
#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/TableOfStrings.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/UserList.h"

#include <cstdint>

namespace Nuvra
{
class Avatar : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(Avatar, NamedObject)
public:
    // A stored blob size beyond this is not trusted for the one-block
    // reservation before the read: such a blob reads block by block.
    static constexpr uint32_t kMaxReservedAvatarSize = 16u * 1024u * 1024u;

    Avatar(MemLabel label, ObjectCreationMode mode);

    // Registers the stored names older avatar blobs used.
    static void InitializeClass();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Rebuilds a stored human skeleton index table whose size is not the
    // human skeleton's node count.
    void CheckConsistency() override;

    // The blob root; null when nothing was read.
    const Motivo::AvatarConstant* GetAvatarConstant() const { return m_Avatar; }
    // A blob whose human skeleton has at least one node.
    bool IsHuman() const;
    // Why the human cannot be retargeted (checked once per load), or null
    // when it can or the avatar is not humanoid.
    const char* GetHumanFault() const { return m_HumanFault; }
    const Motivo::TOSVector& GetTOS() const { return m_TOS; }
    uint32_t GetAvatarSize() const { return m_AvatarSize; }
    // The data writer stores the blob's size as it lies in memory.
    void SetAvatarSize(uint32_t size) { m_AvatarSize = size; }
    UserList& GetUsers() { return m_Users; }
    // The blob's memory, for accounting.
    const Motivo::memory::ChainedAllocator& GetBlobAllocator() const { return m_Allocator; }

protected:
    ~Avatar() override;

private:
    // The default blob, in a block of the stored size when it is plausible.
    void CreateDefaultConstant();

    Motivo::memory::ChainedAllocator m_Allocator{Motivo::memory::ChainedAllocator::kDefaultBlockSize};
    Motivo::AvatarConstant* m_Avatar = nullptr;
    Motivo::TOSVector m_TOS;
    uint32_t m_AvatarSize = 0;
    const char* m_HumanFault = nullptr;
    UserList m_Users{this};
};
} // namespace Nuvra
