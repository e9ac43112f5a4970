// The Avatar asset: files of generic and humanoid rigs in the current and
// older layouts loaded through the persistent manager, the repair of a
// short human index table, reading an avatar again, the stored blob size,
// and what its users are told.

#include "Runtime/Animation/Avatar.h"

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"
#include "Tests/Runtime/Animation/SavedMessageTable.h"
#include "Tests/Support/AvatarFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// An object that uses avatars, as an animator does. Stands in for the
// Animator row.
class AvatarUser : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(AvatarUser, ClassIDs::Animator, EditorExtension)
public:
    AvatarUser(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    // Ties this object into an avatar's user list once SetTarget is called with that list; until
    // then the avatar has no link to it.
    UserListNode m_AvatarNode{this};
    // Not owned. It must be set before a message can arrive, because OnAvatarModified dereferences
    // it without a check.
    Avatar* m_Avatar = nullptr;
    // Per message: whether the avatar's blob could still be read.
    std::vector<bool> m_Messages;
};

template <class TransferFunction> void AvatarUser::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(AvatarUser)

namespace
{
using Motivo::AvatarConstant;

// Runs inside the avatar's notification, so what it records is the state of the blob at that
// moment. The cast relies on the handler being registered for the Animator class id, which
// AvatarUser takes over here.
void OnAvatarModified(Object& receiver, int32_t, const MessageData&)
{
    auto& user = static_cast<AvatarUser&>(receiver);
    const AvatarConstant* constant = user.m_Avatar->GetAvatarConstant();
    // Reading the skeleton's node count goes through the blob itself, so a true entry means more
    // than a non-null root pointer.
    user.m_Messages.push_back(constant != nullptr && Motivo::AvatarSkeletonNodeCount(*constant) > 0);
}

// Works on its own copy of the lines, so the caller's description stays whole for later checks.
std::vector<std::string> Without(std::vector<std::string> lines, const std::vector<std::string>& prefixes)
{
    std::erase_if(lines,
                  [&](const std::string& line)
                  {
                      // Searching backwards from position 0 can match only at the start, so this
                      // is a "starts with" test: "root motion pose" drops "root motion pose: none"
                      // but would keep a line that has those words further in.
                      return std::any_of(prefixes.begin(), prefixes.end(),
                                         [&](const std::string& prefix)
                                         { return line.rfind(prefix, 0) == 0; });
                  });
    return lines;
}

// Returns the text from the first colon on, so values under different labels can be compared:
// "root motion pose: none" gives ": none". The fallback has no leading colon and therefore can't
// pass for such a value.
std::string Line(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& line : lines)
    {
        if (line.rfind(prefix, 0) == 0)
            return line.substr(line.find(':'));
    }
    return "missing";
}

// Reads an avatar's data stored with the given tree, as a file of another
// layout is read; true when free of errors.
bool ReadAvatarGuided(const TypeTree& tree, const dynamic_array<uint8_t>& bytes, Avatar& avatar)
{
    // Declared before the reader that uses it, so it is destroyed after it.
    MemoryCacheReader provider(bytes);
    TypeTreeGuidedReader reader(kTransferNoFlags, kMemSerialization, tree.Root(), 0, bytes.size());
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    // EndTransfer pairs with a BeginTransfer that found the field. When the base field is absent,
    // the avatar is left as it was.
    if (reader.BeginTransfer("Base", "Avatar", nullptr, 0) != TypeTreeGuidedReader::kFieldAbsent)
    {
        avatar.TransferGuidedRead(reader);
        reader.EndTransfer();
    }
    reader.GetCachedReader().Close();
    return !reader.GetCachedReader().HasError();
}

// Keeps track of two kinds of object: those loaded from files, remembered by instance id, and
// those made directly, remembered by pointer. Both are destroyed with the fixture, so tests
// needn't clean up after a failed assertion.
class AvatarAsset : public ::testing::Test
{
protected:
    AvatarAsset() : m_Manager(PersistentManager::kCacheBlockCount)
    {
        // mkdtemp replaces the six X characters in place, hence the writable string; afterwards it
        // holds the name of the new folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "nuvra-avatar-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
    }
    ~AvatarAsset() override
    {
        // Goes by id because a test may already have destroyed a loaded avatar, as the user
        // notification test does, and a kept pointer would then dangle.
        for (int32_t id : m_Loaded)
            DestroyObjectByInstanceID(id);
        // These are raw pointers, so a test must not destroy an object that it has put in m_Made.
        for (Object* object : m_Made)
            DestroySingleObject(object);
        // With an error code passed in, a file system error during removal is reported there and
        // not thrown out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }

    // The fixture owns the result; tests fill in its constant, strings and version before writing
    // it.
    StoredAvatar* Stored()
    {
        StoredAvatar* stored = MakeStoredAvatar();
        m_Made.push_back(stored);
        return stored;
    }
    Avatar* NewAvatar()
    {
        auto* avatar =
            static_cast<Avatar*>(ProduceObject(ClassIDs::Avatar, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(avatar);
        return avatar;
    }
    // Writes stored as the file name and loads it back as an Avatar.
    Avatar* WriteAndLoad(const char* name, StoredAvatar& stored)
    {
        const std::string path = m_Folder + "/" + name;
        // Maps the short name to the real path in the temporary folder, and has to be in place
        // before the object is resolved by that name.
        m_Manager.SetPathRemap(name, path.c_str());
        EXPECT_TRUE(WriteAvatarFile(path, stored));
        const int32_t id = m_Manager.PathAndPathIDToInstanceID(name, 1);
        // Recorded before the object is resolved, so the entry exists even if the load fails.
        m_Loaded.push_back(id);
        Object* object = ResolveInstanceId(id);
        EXPECT_NE(object, nullptr);
        // The file is written from a StoredAvatar but must load as the real Avatar class, which
        // the cast below depends on. These checks don't stop the test, so callers assert that the
        // result is not null.
        EXPECT_EQ(object != nullptr ? object->GetClassID() : 0, ClassIDs::Avatar);
        return static_cast<Avatar*>(object);
    }

    // A test that builds a table of its own gets the binary's back once
    // its objects are gone (members go after the destructor's body).
    SavedMessageTable m_SavedTable;
    std::string m_Folder;
    PathNamePersistentManager m_Manager;
    std::vector<int32_t> m_Loaded;
    std::vector<Object*> m_Made;
};

TEST_F(AvatarAsset, ANewAvatarHasNoBlobAndIsNotHuman)
{
    Avatar* avatar = NewAvatar();
    EXPECT_EQ(avatar->GetAvatarConstant(), nullptr);
    EXPECT_FALSE(avatar->IsHuman());
    EXPECT_TRUE(avatar->GetTOS().empty());
}

// The rigs of the files below; every version of each reads back the same
// rig, older versions completed by the read.
struct RigCase
{
    const char* m_Name;
    bool m_Humanoid;
    // Bone index passed to the generic rig's builder, or -1 for no root motion. The humanoid
    // builder doesn't take it; there the -1 only selects the expected values.
    int32_t m_RootMotionBone;
};
const RigCase kRigs[] = {
    {"humanoid", true, -1},
    {"generic", false, -1},
    {"generic with root motion", false, 2},
};

TEST_F(AvatarAsset, FilesOfEveryVersionLoadTheirRig)
{
    // Runs up to kVersion, so a newly added version is covered as well and is held to the full
    // comparison below.
    for (int version = 1; version <= AvatarConstant::kVersion; ++version)
    {
        for (const RigCase& rig : kRigs)
        {
            SCOPED_TRACE(std::string(rig.m_Name) + " version " + std::to_string(version));
            StoredAvatar* stored = Stored();
            stored->m_Constant =
                rig.m_Humanoid ? BuildHumanoidRig(stored->m_Allocator, stored->m_TOS)
                               : BuildGenericRig(stored->m_Allocator, stored->m_TOS, 5, rig.m_RootMotionBone);
            stored->m_Version = version;
            // m_Loaded grows by one with each load, which keeps the names distinct: version 1
            // writes rig1-0, rig1-1 and rig1-2, and version 2 starts at rig2-3.
            const std::string name = "rig" + std::to_string(version) + "-" + std::to_string(m_Loaded.size());
            Avatar* avatar = WriteAndLoad(name.c_str(), *stored);
            ASSERT_NE(avatar, nullptr);
            ASSERT_NE(avatar->GetAvatarConstant(), nullptr);
            EXPECT_EQ(avatar->IsHuman(), rig.m_Humanoid);
            EXPECT_EQ(avatar->GetTOS(), stored->m_TOS);
            // The two blobs lie in different memory, so they are compared through their text
            // descriptions and not by address or bytes.
            const std::vector<std::string> expected = DescribeAvatarConstant(*stored->m_Constant);
            const std::vector<std::string> loaded = DescribeAvatarConstant(*avatar->GetAvatarConstant());
            if (version > 1)
            {
                // Version 2 lacks only the reverse table, which the read
                // rebuilds for the humanoid rig.
                EXPECT_EQ(loaded, expected);
                continue;
            }
            // Version 1 has no root-motion skeleton; the skeleton fields
            // carry their old names.
            const std::vector<std::string> rootMotion = {"root motion skeleton", "root motion pose",
                                                         "root motion index"};
            // The root motion lines are left out on both sides, since version 1 can't carry them;
            // the branches below check them separately.
            EXPECT_EQ(Without(loaded, rootMotion), Without(expected, rootMotion));
            if (rig.m_RootMotionBone == -1)
            {
                EXPECT_EQ(Line(loaded, "root motion skeleton"), ": none");
                EXPECT_EQ(Line(loaded, "root motion pose"), ": none");
                EXPECT_EQ(Line(loaded, "root motion index"), ": []");
            }
            else
            {
                // The whole avatar skeleton with its stored pose, mapped
                // onto itself.
                EXPECT_EQ(Line(loaded, "root motion skeleton"), Line(loaded, "avatar skeleton"));
                EXPECT_EQ(Line(loaded, "root motion pose"), Line(loaded, "avatar pose"));
                // The generic rig is built with five nodes, so mapping the skeleton onto itself
                // gives 0 to 4, although the rig's root motion bone is 2.
                EXPECT_EQ(Line(loaded, "root motion index"), ": [0 1 2 3 4]");
            }
        }
    }
}

TEST_F(AvatarAsset, CheckConsistencyRebuildsAShortHumanIndexTableAndLeavesACorrectOne)
{
    StoredAvatar* shortTable = Stored();
    shortTable->m_Constant = BuildHumanoidRig(shortTable->m_Allocator, shortTable->m_TOS);
    // Copied before the table is cut, as the reference for both halves of the test.
    const std::vector<int32_t> full(shortTable->m_Constant->m_HumanSkeletonIndexArray.begin(),
                                    shortTable->m_Constant->m_HumanSkeletonIndexArray.end());
    ASSERT_EQ(full.size(), HumanoidRigBones().size());
    // Lowers the count alone, so the file holds the first three entries of an otherwise valid
    // table.
    shortTable->m_Constant->m_HumanSkeletonIndexArray.m_Count = 3;
    Avatar* repaired = WriteAndLoad("short", *shortTable);
    ASSERT_NE(repaired, nullptr);
    // Loading leaves the short table as stored; the rebuild comes from the CheckConsistency call
    // that follows.
    EXPECT_EQ(repaired->GetAvatarConstant()->m_HumanSkeletonIndexArray.size(), 3u);
    repaired->CheckConsistency();
    const auto& rebuilt = repaired->GetAvatarConstant()->m_HumanSkeletonIndexArray;
    EXPECT_EQ(std::vector<int32_t>(rebuilt.begin(), rebuilt.end()), full);

    StoredAvatar* correct = Stored();
    correct->m_Constant = BuildHumanoidRig(correct->m_Allocator, correct->m_TOS);
    Avatar* kept = WriteAndLoad("correct", *correct);
    ASSERT_NE(kept, nullptr);
    // Equal contents wouldn't show whether the table had been rebuilt with the same values, so the
    // address is compared too.
    const int32_t* before = kept->GetAvatarConstant()->m_HumanSkeletonIndexArray.data();
    kept->CheckConsistency();
    EXPECT_EQ(kept->GetAvatarConstant()->m_HumanSkeletonIndexArray.data(), before);
    const auto& unchanged = kept->GetAvatarConstant()->m_HumanSkeletonIndexArray;
    // Both rigs come from the same builder with the same kind of arguments, so the first rig's
    // table serves as the reference here.
    EXPECT_EQ(std::vector<int32_t>(unchanged.begin(), unchanged.end()), full);
}

TEST_F(AvatarAsset, ReadingTwiceKeepsOneBlobRootAndOnlyTheSecondStrings)
{
    StoredAvatar* humanoid = Stored();
    humanoid->m_Constant = BuildHumanoidRig(humanoid->m_Allocator, humanoid->m_TOS);
    StoredAvatar* generic = Stored();
    generic->m_Constant = BuildGenericRig(generic->m_Allocator, generic->m_TOS, 3, -1);
    const dynamic_array<uint8_t> first = WriteObjectData(*humanoid);
    const dynamic_array<uint8_t> second = WriteObjectData(*generic);

    Avatar* avatar = NewAvatar();
    // Handed to the reader only to show that the blob comes from the avatar's own allocator; it
    // must still have no blocks at the end.
    Motivo::memory::ChainedAllocator unused;
    ASSERT_TRUE(Motivo::Testing::ReadBlob<BinaryStreamReader>(first, *avatar, unused));
    const AvatarConstant* root = avatar->GetAvatarConstant();
    EXPECT_TRUE(avatar->IsHuman());
    // The humanoid is read first and the generic rig second, so a leftover from the first read
    // would show in IsHuman, the strings or the description, while the root address has to stay
    // the same.
    ASSERT_TRUE(Motivo::Testing::ReadBlob<BinaryStreamReader>(second, *avatar, unused));
    EXPECT_EQ(avatar->GetAvatarConstant(), root);
    EXPECT_FALSE(avatar->IsHuman());
    EXPECT_EQ(avatar->GetTOS(), generic->m_TOS);
    EXPECT_EQ(DescribeAvatarConstant(*avatar->GetAvatarConstant()),
              DescribeAvatarConstant(*generic->m_Constant));
    // Nothing of the blob came from the reader's allocator.
    EXPECT_EQ(unused.GetBlockCount(), 0u);
}

TEST_F(AvatarAsset, TheStoredSizeReservesOneBlockAndWithoutItTheBlobReadsBlockByBlock)
{
    const struct
    {
        const char* m_Name;
        bool m_WithSize;
        uint32_t m_Size;
        bool m_OneBlock;
        bool m_Warned;
    } cases[] = {
        {"with its size", true, StoredAvatar::kFixtureAvatarSize, true, false},
        {"without a size", false, 0, false, false},
        {"with an implausible size", true, 0xFFFFFFF0u, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        StoredAvatar* stored = Stored();
        // Forty props make a blob of several default blocks.
        stored->m_Constant = BuildHumanoidRig(stored->m_Allocator, stored->m_TOS, 40);
        stored->m_WithAvatarSize = c.m_WithSize;
        stored->m_AvatarSize = c.m_Size;
        // Created before the read so that a warning raised there is captured.
        LogCapture log;
        Avatar* avatar = NewAvatar();
        Motivo::memory::ChainedAllocator unused;
        const dynamic_array<uint8_t> bytes = WriteObjectData(*stored);
        // Data without the size field has a different layout, so it is read with a type tree
        // generated from the stored object itself.
        if (c.m_WithSize)
            ASSERT_TRUE(Motivo::Testing::ReadBlob<BinaryStreamReader>(bytes, *avatar, unused));
        else
            ASSERT_TRUE(ReadAvatarGuided(GenerateTree(*stored, "Avatar"), bytes, *avatar));
        // The size is kept as read, even the implausible one that isn't used for a single block.
        EXPECT_EQ(avatar->GetAvatarSize(), c.m_Size);
        // Compares two truth values, so a count of zero would also pass where one block isn't
        // expected. The next check rules that out, and together they require at least two blocks
        // in those cases.
        EXPECT_EQ(avatar->GetBlobAllocator().GetBlockCount() == 1, c.m_OneBlock);
        EXPECT_GT(avatar->GetBlobAllocator().GetBlockCount(), 0u);
        EXPECT_EQ(DescribeAvatarConstant(*avatar->GetAvatarConstant()),
                  DescribeAvatarConstant(*stored->m_Constant));
        EXPECT_EQ(TestLogEntries(log).size(), c.m_Warned ? 1u : 0u);
    }
}

// Regression: users must be told while the blob still exists, and be
// unlinked before it is released.
TEST_F(AvatarAsset, UsersAreToldOnceOnLoadAndOnceBeforeTheBlobGoes)
{
    // The users' handler makes a table of its own for this test.
    RegisterMessageHandler(ClassIDs::Animator, kOnDidModifyAvatar, &OnAvatarModified, kMessageParameterNone);
    // Comes after the registration so that the new table includes the handler.
    BuildMessageTable();

    StoredAvatar* stored = Stored();
    stored->m_Constant = BuildGenericRig(stored->m_Allocator, stored->m_TOS, 4, -1);
    Avatar* avatar = WriteAndLoad("users", *stored);
    ASSERT_NE(avatar, nullptr);
    AvatarUser* users[2];
    // A reference to the array element, so that the assignment below fills the array.
    for (AvatarUser*& user : users)
    {
        user = static_cast<AvatarUser*>(
            RegisterRuntimeObject(AvatarUser::Produce(kMemBaseObject, kCreateObjectDefault)));
        m_Made.push_back(user);
        user->m_Avatar = avatar;
        // The users join after the avatar was loaded, so no message from the load itself is in
        // their lists.
        user->m_AvatarNode.SetTarget(avatar->GetUsers());
    }

    // Called directly to send the load message now that the users are linked; exactly one entry is
    // expected from it.
    avatar->AwakeAfterLoad(kAwakeLoadedFromFile);
    for (AvatarUser* user : users)
        EXPECT_EQ(user->m_Messages, (std::vector<bool>{true}));

    // Destroyed here and not by the fixture, so that the users outlive the avatar and can be
    // examined. From here on their m_Avatar pointers must not be used.
    DestroySingleObject(avatar);
    for (AvatarUser* user : users)
    {
        // The second true was recorded during the destruction, which shows that the blob could
        // still be read when the message arrived.
        EXPECT_EQ(user->m_Messages, (std::vector<bool>{true, true}));
        // The list that the nodes were linked into goes with the avatar, while the users live on
        // until the fixture destroys them.
        EXPECT_FALSE(user->m_AvatarNode.IsConnected());
    }
}
} // namespace
} // namespace Nuvra::Testing
