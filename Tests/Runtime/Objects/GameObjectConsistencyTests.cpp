/*
 * Pins how CheckConsistency repairs a damaged game object and how game objects and components are
 * written and read back. The repair tests build the damage by hand, run the check while a
 * LogCapture listens, then compare both the exact messages and the state left behind. The transfer
 * tests compare raw bytes, or read bytes into a second live object and look at what changed. The
 * fixture holds only the message table, so each test destroys its own objects.
 */
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/RectTransform.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Runtime/Objects/ObjectFakes.h"
#include "Tests/Runtime/Objects/SerializationTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Nuvra::Testing
{
namespace
{
// Drops instance IDs and modes so that one comparison covers the number, order and wording of the
// messages. A test that cares about the other fields has to loop over the entries itself.
std::vector<std::string> Messages(const LogCapture& log)
{
    std::vector<std::string> texts;
    for (const LogCapture::Entry& entry : log.Entries())
        texts.push_back(entry.m_Message);
    return texts;
}

// Appends straight to the container, without touching the component's own game object pointer or
// comparing the class ID with the component. This is what lets a test list a component twice, list
// null, or give an entry the wrong class ID.
void PushEntry(GameObject& gameObject, int32_t classID, Component* component)
{
    ComponentPair entry;
    entry.m_ClassID = classID;
    entry.m_Component.Set(component);
    gameObject.GetComponentContainerInternal().push_back(entry);
}

// Keeps list order, so comparing the result also checks positions, not just membership.
std::vector<Component*> ListOf(const GameObject& gameObject)
{
    std::vector<Component*> components;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        components.push_back(gameObject.GetComponentPtrAtIndex(i));
    return components;
}

class GameObjectConsistencyTest : public ::testing::Test
{
protected:
    // The null function means that no handlers are registered. As a fixture member it is built
    // before the test body and released after it, so objects have to be made and destroyed inside
    // the body.
    MessageTableScope m_Table{nullptr};
};

// Entries 0 and 1 are sound, entry 2 repeats entry 0, entry 3 is null, entry 4 has no back
// reference, entry 5 belongs to another game object, and entry 6 carries the wrong class ID.
TEST_F(GameObjectConsistencyTest, RepairsEntriesInOrderAndPutsTheTransformFirst)
{
    GameObject* gameObject = MakeObject<GameObject>();
    gameObject->SetName("Broken");
    GameObject* otherOwner = MakeObject<GameObject>();
    Transform* transform = MakeObject<Transform>();
    RecordingComponent* listedTwice = MakeObject<RecordingComponent>();
    RecordingComponent* orphan = MakeObject<RecordingComponent>();
    RecordingComponent* misattributed = MakeObject<RecordingComponent>();
    RecordingComponent* wrongClassID = MakeObject<RecordingComponent>();
    // Only these three point back at the game object. The orphan keeps a null reference, which the
    // check repairs.
    for (Component* component : {static_cast<Component*>(transform), static_cast<Component*>(listedTwice),
                                 static_cast<Component*>(wrongClassID)})
        component->SetGameObjectInternal(gameObject);
    // A reference to a different owner is not repaired like the orphan's null one: the entry is
    // dropped instead.
    misattributed->SetGameObjectInternal(otherOwner);

    PushEntry(*gameObject, ClassIDs::MeshFilter, listedTwice);
    PushEntry(*gameObject, ClassIDs::Transform, transform);
    PushEntry(*gameObject, ClassIDs::MeshFilter, listedTwice);
    PushEntry(*gameObject, ClassIDs::BoxCollider, nullptr); // could not be loaded
    PushEntry(*gameObject, ClassIDs::MeshFilter, orphan);
    PushEntry(*gameObject, ClassIDs::MeshFilter, misattributed);
    PushEntry(*gameObject, ClassIDs::BoxCollider, wrongClassID);

    LogCapture log;
    gameObject->CheckConsistency();
    // Five damaged entries give four messages, because correcting the class ID of the last entry
    // is silent, as is moving the transform.
    EXPECT_EQ(Messages(log), (std::vector<std::string>{
                                 "Object GameObject (named 'Broken') has multiple entries of the same MeshFilter component. Removing it!",
                                 "Component BoxCollider could not be loaded when loading game object. Cleaning up!",
                                 "Component (MeshFilter) has a broken GameObject reference. Fixing!",
                                 "Failed to load component (MeshFilter)! Removing it!",
                             }));
    for (const LogCapture::Entry& entry : log.Entries())
    {
        EXPECT_EQ(entry.m_InstanceID, gameObject->GetInstanceID());
        EXPECT_EQ(entry.m_Mode, kLogModeError);
    }
    // Seven entries less the duplicate, the null and the foreign one leave four. The transform
    // moves from second place to first and the others keep their relative order.
    EXPECT_EQ(ListOf(*gameObject), (std::vector<Component*>{transform, listedTwice, orphan, wrongClassID}));
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(3), ClassIDs::MeshFilter);
    EXPECT_EQ(orphan->GetGameObjectPtr(), gameObject);
    // Dropping the entry neither destroys the component nor takes it from its other owner.
    EXPECT_EQ(misattributed->GetGameObjectPtr(), otherOwner);
    EXPECT_EQ(misattributed->GetHideFlags(), 61u);

    // Needs its own call, since otherOwner was never given an entry for it and DestroyGameObject
    // only reaches listed components.
    DestroySingleObject(misattributed);
    DestroyGameObject(otherOwner);
    DestroyGameObject(gameObject);
}

// The entry is null like the BoxCollider one in the test above, yet here the check removes it
// without a message; the class ID alone makes the difference.
TEST_F(GameObjectConsistencyTest, EntriesOfClass17AreDroppedSilently)
{
    GameObject* gameObject = MakeGameObject("Old", {MakeObject<Transform>()}, false);
    PushEntry(*gameObject, 17, nullptr);
    LogCapture log;
    gameObject->CheckConsistency();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(gameObject->GetComponentCount(), 1);
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectConsistencyTest, RectTransformAbsorbsALaterTransform)
{
    // Father -> [sibling, merged Transform]; the Transform has two children.
    GameObject* father = MakeGameObject("Father", {MakeObject<Transform>()}, false);
    GameObject* sibling = MakeGameObject("Sibling", {MakeObject<Transform>()}, false);
    GameObject* childA = MakeGameObject("A", {MakeObject<Transform>()}, false);
    GameObject* childB = MakeGameObject("B", {MakeObject<Transform>()}, false);
    RectTransform* rect = MakeObject<RectTransform>();
    RecordingComponent* part = MakeObject<RecordingComponent>();
    Transform* plain = MakeObject<Transform>();
    // The RectTransform is listed before the Transform, with another component between them, so
    // the two are not neighbours when they are merged.
    GameObject* gameObject = MakeGameObject("Merged", {rect, part, plain}, false);
    // Linked first so that the Transform lands at index 1 under the father, which is where the
    // RectTransform has to appear afterwards.
    LinkTransform(sibling->GetTransform(), father->GetTransform());
    LinkTransform(*plain, father->GetTransform());
    LinkTransform(childA->GetTransform(), *plain);
    LinkTransform(childB->GetTransform(), *plain);
    // Set on the Transform only, so finding these values on the RectTransform later shows that
    // they were carried over.
    plain->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    plain->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    // Read now because the check destroys the Transform, after which the pointer must not be used.
    const int32_t plainID = plain->GetInstanceID();

    LogCapture log;
    gameObject->CheckConsistency();
    EXPECT_EQ(Messages(log), (std::vector<std::string>{"GameObject has multiple Transform components! Merged into single one."}));
    EXPECT_EQ(ListOf(*gameObject), (std::vector<Component*>{rect, part}));
    EXPECT_EQ(FindInObjectIDMap(plainID), nullptr); // destroyed at once

    // The RectTransform took the Transform's place under the father, its children and its local values.
    Transform& fatherTransform = father->GetTransform();
    // Still two children: the RectTransform replaced the Transform's entry and was not added
    // beside it.
    ASSERT_EQ(fatherTransform.GetChildrenCount(), 2u);
    EXPECT_EQ(&fatherTransform.GetChild(1), rect);
    EXPECT_EQ(rect->GetParent(), &fatherTransform);
    ASSERT_EQ(rect->GetChildrenCount(), 2u);
    EXPECT_EQ(&rect->GetChild(0), &childA->GetTransform());
    EXPECT_EQ(childB->GetTransform().GetParent(), rect);
    EXPECT_EQ(rect->GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(rect->GetLocalScale(), Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(rect->GetOwnScaleBits(), 1); // uniform scale other than 1

    for (GameObject* each : {childA, childB, gameObject, sibling, father})
        DestroyGameObject(each);
}

// Has the same component order as the merge test, but the persistent flag turns the merge into a
// refusal: one message, and the list stays as it was.
TEST_F(GameObjectConsistencyTest, PrefabWithTwoTransformsIsLeftAlone)
{
    RectTransform* rect = MakeObject<RectTransform>();
    Transform* plain = MakeObject<Transform>();
    RecordingComponent* part = MakeObject<RecordingComponent>();
    GameObject* prefab = MakeGameObject("Prefab", {rect, part, plain}, false);
    prefab->SetIsPersistent(true);

    LogCapture log;
    prefab->CheckConsistency();
    EXPECT_EQ(Messages(log),
              (std::vector<std::string>{"Prefab has multiple Transform components! Removing them automatically would not be safe."}));
    EXPECT_EQ(ListOf(*prefab), (std::vector<Component*>{rect, part, plain}));
    prefab->SetIsPersistent(false);
    DestroyGameObject(prefab);
}

// The new Transform is inserted at index 0, which pushes the existing component from 0 to 1.
TEST_F(GameObjectConsistencyTest, MissingTransformIsAddedFirst)
{
    RecordingComponent* part = MakeObject<RecordingComponent>();
    GameObject* gameObject = MakeGameObject("Bare", {part}, false);
    LogCapture log;
    gameObject->CheckConsistency();
    EXPECT_EQ(Messages(log), (std::vector<std::string>{"Transform component could not be found on game object. Adding one!"}));
    ASSERT_EQ(gameObject->GetComponentCount(), 2);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), ClassIDs::Transform);
    EXPECT_EQ(gameObject->GetComponentPtrAtIndex(1), part);
    DestroyGameObject(gameObject);
}

// The opposite of the orphan case: the component knows its game object but is not in its list.
// Here the check is called on the component, and the single expected message covers both calls.
TEST_F(GameObjectConsistencyTest, ComponentMissingFromItsGameObjectsListIsAdded)
{
    GameObject* gameObject = MakeGameObject("Owner", {MakeObject<Transform>()}, false);
    RecordingComponent* stray = MakeObject<RecordingComponent>();
    stray->SetGameObjectInternal(gameObject);
    LogCapture log;
    stray->CheckConsistency();
    stray->CheckConsistency(); // listed now: nothing more
    EXPECT_EQ(Messages(log), (std::vector<std::string>{"CheckConsistency: GameObject does not reference component MeshFilter. Fixing."}));
    EXPECT_EQ(gameObject->GetComponentIndex(stray), 1);
    DestroyGameObject(gameObject);
}

// Stored references become (file 1, path ID) through a fixed table.
class FixedPathPersistentManager : public CountingPersistentManager
{
public:
    // An ID without an entry gives path ID 0, still with file ID 1. The count test comes first
    // because operator[] would insert the missing key.
    void InstanceIDToLocal(int32_t instanceID, int32_t& fileID, int64_t& pathID) override
    {
        fileID = 1;
        pathID = m_PathIDs.count(instanceID) != 0 ? m_PathIDs[instanceID] : 0;
    }
    std::map<int32_t, int64_t> m_PathIDs;
};

// Appends the value's bytes as they lie in memory, without padding, so T has to be trivially
// copyable. Callers name T because it sets the width: 7 as uint16_t adds two bytes, while a
// deduced int would add four on common platforms.
template <class T> void AppendValue(std::vector<uint8_t>& bytes, T value)
{
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// Any change in the order, width or padding of the stored fields fails here. The expected game
// object takes 51 bytes: 4 for the count, 2 x 16 for the entries, 4 for the layer, 8 for the name,
// 2 for the tag and 1 for the active flag.
TEST_F(GameObjectConsistencyTest, StoredLayoutIsPinned)
{
    Transform* transform = MakeObject<Transform>();
    RecordingComponent* part = MakeObject<RecordingComponent>();
    GameObject* gameObject = MakeGameObject("Bob", {transform, part}, false);
    gameObject->SetLayer(5);
    gameObject->SetTag(7);
    gameObject->SetActive(true);
    FixedPathPersistentManager files;
    // The second path ID does not fit in 32 bits, so a truncated write would show.
    files.m_PathIDs = {{transform->GetInstanceID(), 11}, {part->GetInstanceID(), 0x123456789}};
    // Declared after files, so it ends before the manager it refers to is destroyed.
    ScopedPersistentManager scope(files);

    std::vector<uint8_t> expected;
    AppendValue<int32_t>(expected, 2); // component count
    AppendValue<int32_t>(expected, ClassIDs::Transform);
    AppendValue<int32_t>(expected, 1);
    AppendValue<int64_t>(expected, 11);
    AppendValue<int32_t>(expected, ClassIDs::MeshFilter);
    AppendValue<int32_t>(expected, 1);
    AppendValue<int64_t>(expected, 0x123456789);
    AppendValue<uint32_t>(expected, 5); // m_Layer
    AppendValue<int32_t>(expected, 3);  // m_Name, padded to 4
    // The length written above is 3 and leaves out the zero byte that fills the name up to four.
    expected.insert(expected.end(), {'B', 'o', 'b', 0});
    AppendValue<uint16_t>(expected, 7); // m_Tag
    AppendValue<uint8_t>(expected, 1);  // m_IsActive
    EXPECT_EQ(WriteFieldsToBytes(*gameObject, kTransferSerializedFile), expected);

    // A component stores its game object the same way.
    files.m_PathIDs[gameObject->GetInstanceID()] = 3;
    // Only file ID and path ID, 12 bytes in all; unlike a list entry, there is no class ID in
    // front.
    std::vector<uint8_t> expectedComponent;
    AppendValue<int32_t>(expectedComponent, 1);
    AppendValue<int64_t>(expectedComponent, 3);
    EXPECT_EQ(WriteFieldsToBytes(*part, kTransferSerializedFile), expectedComponent);
    DestroyGameObject(gameObject);
}

// With the live-copy flag, name, layer and tag travel while the component list and the back
// reference stay with the target.
TEST_F(GameObjectConsistencyTest, CopyBetweenLiveObjectsSkipsTheLinks)
{
    GameObject* source = MakeGameObject("Source", {MakeObject<Transform>(), MakeObject<RecordingComponent>()}, false);
    source->SetLayer(9);
    source->SetTag(3);
    RecordingComponent* targetPart = MakeObject<RecordingComponent>();
    GameObject* target = MakeGameObject("Target", {MakeObject<Transform>(), targetPart}, false);

    const std::vector<uint8_t> bytes = WriteFieldsToBytes(*source, kTransferCopyLiveObjects);
    ReadFieldsFromBytes(*target, bytes, kTransferCopyLiveObjects);
    EXPECT_STREQ(target->GetName(), "Source");
    EXPECT_EQ(target->GetLayer(), 9u);
    EXPECT_EQ(target->GetTag(), 3u);
    ASSERT_EQ(target->GetComponentCount(), 2);
    EXPECT_EQ(target->GetComponentPtrAtIndex(1), targetPart);

    // A component's copy keeps its own game object.
    EXPECT_TRUE(WriteFieldsToBytes(source->GetComponentAtIndex(1), kTransferCopyLiveObjects).empty());
    // These bytes do contain the source's game object, as they were written without the flag. It
    // is the reading side that has to ignore it.
    ReadFieldsFromBytes(*targetPart, WriteFieldsToBytes(source->GetComponentAtIndex(1), kTransferNoFlags),
                        kTransferCopyLiveObjects);
    EXPECT_EQ(targetPart->GetGameObjectPtr(), target);

    // Without the flag the list and the back reference travel as instance IDs.
    GameObject* plainCopy = MakeObject<GameObject>();
    ReadFieldsFromBytes(*plainCopy, WriteFieldsToBytes(*source, kTransferNoFlags), kTransferNoFlags);
    EXPECT_EQ(ListOf(*plainCopy), ListOf(*source));
    // The copy now lists the source's own components. Emptying its list first leaves them to be
    // destroyed once, with the source.
    plainCopy->GetComponentContainerInternal().clear();
    DestroySingleObject(plainCopy);

    DestroyGameObject(target);
    DestroyGameObject(source);
}
} // namespace
} // namespace Nuvra::Testing
