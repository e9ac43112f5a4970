// Path hashes and the search for the transform an avatar's skeleton
// describes, over real game objects and transforms.

#include "Runtime/Animation/Motivo/AvatarRootSearch.h"
#include "Runtime/Animation/Motivo/PathHash.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Runtime/Animation/Motivo/MotivoTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra::Motivo::Testing
{
namespace
{
using memory::ChainedAllocator;

uint32_t Crc(const char* text)
{
    return Crc32(text, std::strlen(text));
}

TEST(PathHash, IsTheCrcOfTheSlashJoinedPath)
{
    EXPECT_EQ(PathHashFromState(AppendPathHash(kEmptyPathState, "Hips")), Crc("Hips"));
    EXPECT_EQ(NameHash("Hips"), Crc("Hips"));
    const uint32_t a = AppendPathHash(kEmptyPathState, "a");
    EXPECT_EQ(PathHashFromState(AppendPathHash(a, "b")), Crc("a/b"));
    EXPECT_EQ(PathHashFromState(AppendPathHash(AppendPathHash(a, "b"), "c")), Crc("a/b/c"));
    // The standard check value of this CRC.
    EXPECT_EQ(Crc("123456789"), 0xCBF43926u);
}

// The game objects live in the active lists and message table the test
// environment's class start-up made; only the objects are the fixture's.
class AvatarRootSearch : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (int32_t id : m_Roots)
        {
            if (Object* root = ResolveInstanceId(id))
                DestroyObjectChecked(root, true);
        }
    }

    Transform& Make(const char* name, Transform* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        Transform& transform = gameObject->GetTransform();
        if (parent != nullptr)
            transform.SetParent(parent);
        else
            m_Roots.push_back(gameObject->GetInstanceID());
        return transform;
    }

    // A skeleton of Hips with Spine and LeftLeg below it, IDs the path
    // hashes below the model's root, and the name hash of each node.
    const Skeleton& HumanSkeleton()
    {
        const uint32_t hips = AppendPathHash(kEmptyPathState, "Hips");
        m_Skeleton = MakeSkeleton(m_Allocator, {-1, 0, 1, 1},
                                  {0, PathHashFromState(hips), PathHashFromState(AppendPathHash(hips, "Spine")),
                                   PathHashFromState(AppendPathHash(hips, "LeftLeg"))});
        m_NameIDs = {Crc(""), Crc("Hips"), Crc("Spine"), Crc("LeftLeg")};
        return *m_Skeleton;
    }

    // Model > Hips > (Spine, LeftLeg), or the two children the other way round.
    Transform& MakeModel(const char* name, Transform* parent, bool swapped = false)
    {
        Transform& model = Make(name, parent);
        Transform& hips = Make("Hips", &model);
        Make(swapped ? "LeftLeg" : "Spine", &hips);
        Make(swapped ? "Spine" : "LeftLeg", &hips);
        return model;
    }

    Transform* Search(Transform& root, bool hierarchy)
    {
        return FindAvatarRoot(*m_Skeleton, m_NameIDs.data(), static_cast<uint32_t>(m_NameIDs.size()), root,
                              hierarchy);
    }

    ChainedAllocator m_Allocator;
    Skeleton* m_Skeleton = nullptr;
    std::vector<uint32_t> m_NameIDs;
    std::vector<int32_t> m_Roots;
};

TEST_F(AvatarRootSearch, TheRootItselfWhenItsChildrenMatch)
{
    HumanSkeleton();
    Transform& animator = MakeModel("Animator", nullptr);
    EXPECT_EQ(Search(animator, true), &animator);
    EXPECT_EQ(CountSkeletonPathMatches(animator, *m_Skeleton, 0, kEmptyPathState), 3u);
}

TEST_F(AvatarRootSearch, AModelTwoLevelsBelowTheAnimator)
{
    HumanSkeleton();
    Transform& animator = Make("Animator");
    Transform& holder = Make("Holder", &animator);
    Make("Unrelated", &animator);
    Transform& model = MakeModel("Model", &holder);
    EXPECT_EQ(Search(animator, true), &model);
}

TEST_F(AvatarRootSearch, TheFirstOfTwoEqualCandidatesInPreOrder)
{
    HumanSkeleton();
    Transform& animator = Make("Animator");
    Transform& first = MakeModel("First", &animator);
    MakeModel("Second", &animator);
    EXPECT_EQ(Search(animator, true), &first);
    // By direct children's names each model's Hips scores best (Spine and
    // LeftLeg below it); the two tie, and the first met wins.
    EXPECT_EQ(Search(animator, false), &first.GetChild(0));
}

TEST_F(AvatarRootSearch, ChildrenInAnotherOrderStillMatch)
{
    HumanSkeleton();
    Transform& animator = Make("Animator");
    Transform& model = MakeModel("Model", &animator, true);
    EXPECT_EQ(Search(animator, true), &model);
    EXPECT_EQ(CountSkeletonPathMatches(model, *m_Skeleton, 0, kEmptyPathState), 3u);
}

TEST_F(AvatarRootSearch, NullWithoutNodesOrWithoutAMatchingName)
{
    Transform& animator = Make("Animator");
    Make("Nothing", &Make("Alike", &animator));
    HumanSkeleton();
    EXPECT_EQ(Search(animator, true), nullptr);
    EXPECT_EQ(Search(animator, false), nullptr);

    MakeModel("Model", &animator);
    m_Skeleton = CreateSkeleton(0, 0, m_Allocator);
    EXPECT_EQ(Search(animator, true), nullptr);
}

TEST_F(AvatarRootSearch, NameMatchesCountEveryNodeOfARepeatedName)
{
    HumanSkeleton();
    m_NameIDs = {Crc("Hips"), Crc("Hips"), Crc("Spine"), Crc("Other")};
    Transform& parent = Make("Parent");
    Make("Hips", &parent);
    Make("Spine", &Make("Inner", &parent)); // a grandchild: not counted
    EXPECT_EQ(CountSkeletonNameMatches(parent, *m_Skeleton, m_NameIDs.data(), 4), 2u);
}
} // namespace
} // namespace Nuvra::Motivo::Testing
