// The deletion thread: batches as they arrive on it, destructors running on
// it, and a destruction started from inside a batch's commit.

#include "Runtime/Objects/BatchDeleteObjects.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectEventCallbacks.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Tests/Runtime/Objects/ComponentRequirementTestSupport.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// (capacity, filled slots) of each batch, recorded on the deletion thread;
// read after the thread is joined.
std::vector<std::pair<uint32_t, uint32_t>> s_Batches;

void RecordBatch(uint32_t count, Object* const* slots)
{
    uint32_t filled = 0;
    for (uint32_t i = 0; i < count; ++i)
        filled += slots[i] != nullptr ? 1 : 0;
    s_Batches.emplace_back(count, filled);
}

class DestroyObjectsThreaded : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Batches.clear();
        ClearDestructorRecords();
        SetBatchDeleteReadHook(&RecordBatch);
        StartBatchDeleteThread();
        ASSERT_TRUE(IsBatchDeleteThreadRunning());
    }
    void TearDown() override
    {
        // Joins the thread: everything it recorded is visible from here on.
        StopBatchDeleteThread();
        SetBatchDeleteReadHook(nullptr);
    }

    MessageTableScope m_Table{nullptr};
    ComponentFactoryScope m_Factories;
};

// A root with childCount children, each a game object with a Transform.
GameObject* MakeFlatHierarchy(int childCount)
{
    GameObject* root = CreateGameObjectWithTransform("Root");
    for (int i = 0; i < childCount; ++i)
        CreateGameObjectWithTransform("Child")->QueryTransform()->SetParent(root->QueryTransform());
    return root;
}

TEST_F(DestroyObjectsThreaded, LargeHierarchyIsSplitIntoBatchesOf256)
{
    // 150 game objects with one Transform each: 300 objects.
    GameObject* root = MakeFlatHierarchy(149);
    const int32_t rootID = root->GetInstanceID();
    DestroyObjectChecked(root, false);
    EXPECT_EQ(FindInObjectIDMap(rootID), nullptr);
    StopBatchDeleteThread();
    EXPECT_EQ(s_Batches, (std::vector<std::pair<uint32_t, uint32_t>>{{256, 256}, {256, 44}}));
}

TEST_F(DestroyObjectsThreaded, SmallHierarchyTakesOneBatchOfItsSize)
{
    GameObject* root = CreateGameObject("Root", "Transform", "Camera", nullptr);
    CreateGameObject("Child", "Transform", "BoxCollider", nullptr)->QueryTransform()->SetParent(root->QueryTransform());
    DestroyObjectChecked(root, false);
    StopBatchDeleteThread();
    EXPECT_EQ(s_Batches, (std::vector<std::pair<uint32_t, uint32_t>>{{6, 6}}));
}

TEST_F(DestroyObjectsThreaded, DestructorsRunOnTheDeletionThread)
{
    GameObject* root = CreateGameObject("Root", "Transform", "Camera", nullptr);
    CreateGameObject("Child", "Transform", "Rigidbody", nullptr)->QueryTransform()->SetParent(root->QueryTransform());
    DestroyObjectChecked(root, false);
    StopBatchDeleteThread();
    const std::vector<DestructorRecord> records = TakeDestructorRecords();
    ASSERT_EQ(records.size(), 2u);
    for (const DestructorRecord& record : records)
    {
        EXPECT_NE(record.m_Thread, std::this_thread::get_id());
        // The platform keeps 15 characters of a thread name.
        EXPECT_EQ(record.m_ThreadName, std::string("BatchDeleteObjects").substr(0, 15));
    }
}

TEST_F(DestroyObjectsThreaded, ObjectsByInstanceIDLeaveEmptySlotsForMissingIDs)
{
    Object* camera = ProduceObject(ClassIDs::Camera, 0, kMemBaseObject, kCreateObjectDefault);
    Object* rigidbody = ProduceObject(ClassIDs::Rigidbody, 0, kMemBaseObject, kCreateObjectDefault);
    const int32_t ids[] = {camera->GetInstanceID(), 424242, rigidbody->GetInstanceID()};
    DestroyObjectsByInstanceIDs(ids, 3);
    EXPECT_EQ(FindInObjectIDMap(ids[0]), nullptr);
    EXPECT_EQ(FindInObjectIDMap(ids[2]), nullptr);
    StopBatchDeleteThread();
    EXPECT_EQ(s_Batches, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 2}}));
}

// A destroyed-event callback of an object in one batch destroys another
// hierarchy while that batch is still open in the stream.
int32_t s_SecondRoot = 0;
void DestroySecondRoot(void*, Object*, ObjectEventKind kind)
{
    if (kind == kObjectEventDestroyed)
        DestroyObjectChecked(FindInObjectIDMap(s_SecondRoot), false);
}

TEST_F(DestroyObjectsThreaded, DestructionFromInsideACommitDoesNotInterleaveBatches)
{
    GameObject* first = MakeFlatHierarchy(3);
    GameObject* second = MakeFlatHierarchy(3);
    s_SecondRoot = second->GetInstanceID();
    AddObjectEventCallback(first, &DestroySecondRoot, nullptr);
    const int32_t firstID = first->GetInstanceID();
    DestroyObjectChecked(first, false);
    EXPECT_EQ(FindInObjectIDMap(firstID), nullptr);
    EXPECT_EQ(FindInObjectIDMap(s_SecondRoot), nullptr);
    StopBatchDeleteThread();
    // Only the outer batch went through the stream; the inner one was
    // deleted on the main thread.
    EXPECT_EQ(s_Batches, (std::vector<std::pair<uint32_t, uint32_t>>{{8, 8}}));
}
} // namespace
} // namespace Nuvra::Testing
