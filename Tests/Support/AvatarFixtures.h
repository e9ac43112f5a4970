#pragma once
// Avatar fixtures: generic and humanoid rigs built as avatar blobs, and the
// stored layouts of the Avatar asset (the current one and older ones)
// written into serialized files by the project's own writer.
//
//   StoredAvatar* stored = MakeStoredAvatar();
//   stored->m_Constant = BuildHumanoidRig(stored->m_Allocator, stored->m_TOS);
//   stored->m_Version = 2;                       // written as version-2 data
//   WriteAvatarFile(folder.Path("rig.assets"), *stored);
//   DestroySingleObject(stored);
//
// Rigs: a generic chain "Root/Bone1/Bone2/..." and a humanoid body (hips,
// spine, chest, neck, head, both upper legs and shoulders) below a root,
// with a prop that no human bone maps to. Node IDs are path hashes and the
// table of strings holds the path of every node.

#include "Runtime/Animation/Motivo/AvatarConstant.h"
#include "Runtime/Animation/Motivo/ChainedAllocator.h"
#include "Runtime/Animation/Motivo/TableOfStrings.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// An avatar as a file stores it, in the current layout or an older one.
// Stands in for the Avatar row, so the file gives its data the Avatar
// class; only written, never read.
class StoredAvatar : public NamedObject
{
    NUVRA_DECLARE_STAND_IN_CLASS(StoredAvatar, ClassIDs::Avatar, NamedObject)
public:
    static constexpr uint32_t kFixtureAvatarSize = 64u * 1024u;

    StoredAvatar(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    Motivo::memory::ChainedAllocator m_Allocator;
    Motivo::AvatarConstant* m_Constant = nullptr; // from m_Allocator; null writes the default blob
    Motivo::TOSVector m_TOS;
    uint32_t m_AvatarSize = kFixtureAvatarSize;
    // 1: the skeleton fields under their old names, no reverse index table
    // and no root-motion skeleton; 2: no reverse index table; 3: current.
    int m_Version = Motivo::AvatarConstant::kVersion;
    bool m_WithAvatarSize = true;

protected:
    ~StoredAvatar() override = default;
};

// A stored avatar made by its factory and registered; destroyed by the caller.
StoredAvatar* MakeStoredAvatar();

// A chain of nodeCount nodes (at least 1); rootMotionBone -1 for none, else
// the root-motion skeleton is the chain from the root to that bone. The
// node paths and names are added to tos.
Motivo::AvatarConstant* BuildGenericRig(Motivo::memory::Allocator& allocator, Motivo::TOSVector& tos,
                                        uint32_t nodeCount, int32_t rootMotionBone);
// The same chain with the given bone names below the root.
Motivo::AvatarConstant* BuildGenericRig(Motivo::memory::Allocator& allocator, Motivo::TOSVector& tos,
                                        const std::vector<std::string>& boneNames, int32_t rootMotionBone);
// The humanoid body; extraNodes more props below the root make the blob
// larger.
Motivo::AvatarConstant* BuildHumanoidRig(Motivo::memory::Allocator& allocator, Motivo::TOSVector& tos,
                                         uint32_t extraNodes = 0);
// The human bones BuildHumanoidRig maps, in the order of its human skeleton.
const std::vector<int32_t>& HumanoidRigBones();

// The object's data as the stream writer writes it.
dynamic_array<uint8_t> WriteObjectData(Object& object);
// A serialized file with stored at path ID 1; false when writing failed.
bool WriteAvatarFile(const std::string& path, StoredAvatar& stored);

// Every value of the blob, one line per record (a pose is one line), each
// starting with the record's name, for comparisons.
std::vector<std::string> DescribeAvatarConstant(const Motivo::AvatarConstant& constant);
} // namespace Nuvra::Testing
