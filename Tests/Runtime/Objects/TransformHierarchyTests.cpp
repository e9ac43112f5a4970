// Transforms on game objects: the change messages of marking, re-parenting,
// the repair of loaded child lists, scene root lists and path look-ups.

#include "Runtime/Core/Math/RotationConversions.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformSceneRoots.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
namespace
{
// Game objects named by the test, each with a transform and a component
// that records the four transform messages.
class TransformWithMessages : public ::testing::Test
{
protected:
    // The four registrations happen inside the scope object, before any game object exists, so
    // each transform that Make awakes finds its recorder already wired up. Each message is
    // registered with its own parameter type, because the change message carries an int mask that
    // TakeMessages prints.
    TransformWithMessages()
        : m_Table([] {
              for (const MessageIdentifier* message : {&kOnTransformChanged, &kOnTransformParentChanged,
                                                       &kOnTransformChildrenChanged, &kOnBeforeTransformParentChanged})
                  RegisterMessageHandler(RecordingComponent::kClassID, *message, &RecordMessage, message->m_ParameterType);
          })
    {
    }
    // Objects go in the order they were made, so a father is destroyed before children that Make
    // created later. Every pointer in m_Made must still be alive here.
    ~TransformWithMessages() override
    {
        for (GameObject* gameObject : m_Made)
            DestroyGameObject(gameObject);
    }

    // Creates everything inactive first and activates last, so the transform already has its
    // father link and its recorder when it awakes. With recorded set to false the game object has
    // no component that handles transform messages; with active set to false it is never
    // activated.
    Transform* Make(const char* name, Transform* father = nullptr, bool active = true, bool recorded = true)
    {
        Transform* transform = MakeObject<Transform>();
        transform->ResetToDefaults();
        // Linked before it awakes, as a loaded hierarchy is.
        if (father != nullptr)
            LinkTransform(*transform, *father);
        GameObject* gameObject = recorded ? MakeGameObject(name, {transform, MakeObject<RecordingComponent>()}, false)
                                          : MakeGameObject(name, {transform}, false);
        if (active)
            gameObject->SetActive(true);
        // Registers the object for destruction by the fixture. A test that destroys one itself has
        // to take it out of this list first.
        m_Made.push_back(gameObject);
        return transform;
    }

    // The recorded messages as "game object:message:int data", in order.
    static std::vector<std::string> TakeMessages()
    {
        // Empties the shared event record as well as reading it, so each call returns only what
        // was sent since the previous one. Tests call it once after their setup to drop the
        // messages that building the hierarchy caused.
        std::vector<std::string> messages;
        for (const ComponentEvent& event : g_ComponentEvents)
        {
            // Awake and deactivate events land in the same record but are not transform messages;
            // leaving them in would make the expected lists depend on activation.
            if (event.m_What == "awake" || event.m_What == "deactivate")
                continue;
            // The name is looked up now, not when the event was recorded, so the component must
            // still exist when the messages are taken.
            const auto* component = static_cast<const Component*>(event.m_Component);
            std::string text = std::string(component->GetName()) + ":" + event.m_What;
            // Only the change message has a mask worth comparing, which gives
            // "root:OnTransformChanged:1" but plain "root:OnTransformParentChanged".
            if (event.m_What == "OnTransformChanged")
                text += ":" + std::to_string(event.m_Argument);
            messages.push_back(text);
        }
        g_ComponentEvents.clear();
        return messages;
    }

    // Member destruction follows the destructor body, so the handlers stay registered while the
    // game objects are being destroyed.
    MessageTableScope m_Table;
    std::vector<GameObject*> m_Made;
};

using Messages = std::vector<std::string>;

TEST_F(TransformWithMessages, MarkingSendsTheMaskToTheWholeSubtreeAndEqualValuesSendNothing)
{
    Transform* root = Make("root");
    Make("child", root);
    TakeMessages();

    root->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    root->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f)); // equal: nothing
    // The position change is bit 1. The child gets the same bit with 0x100 added to mark it as
    // inherited: 256 + 1 = 257. Two calls but one pair of messages shows that the second call
    // stopped at the comparison.
    EXPECT_EQ(TakeMessages(), (Messages{"root:OnTransformChanged:1", "child:OnTransformChanged:257"}));

    root->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    // A scale change reports more than its own bit: 11 is 8 + 2 + 1, so the position and rotation
    // bits come with it. The child sees 256 + 11 = 267.
    EXPECT_EQ(TakeMessages(), (Messages{"root:OnTransformChanged:11", "child:OnTransformChanged:267"}));

    // Position and rotation only when the scale is unchanged.
    root->SetLocalTRS(Vector3f(0.0f, 1.0f, 0.0f), EulerToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), kRotationOrderZXY),
                      Vector3f(2.0f, 2.0f, 2.0f));
    // The scale passed in equals the stored one, so bit 8 stays out: 1 + 2 = 3 for the root and
    // 256 + 3 = 259 for the child.
    EXPECT_EQ(TakeMessages(), (Messages{"root:OnTransformChanged:3", "child:OnTransformChanged:259"}));

    // A zero-length axis describes no rotation, and the next call writes back the value already
    // stored, so neither may mark anything.
    root->RotateAroundInternal(Vector3f(0.0f, 0.0f, 0.0f), 1.0f);
    root->SetLocalRotation(root->GetLocalRotation());
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(TransformWithMessages, PendingBitsOfAChildAreNotReportedAsInherited)
{
    Transform* root = Make("root");
    Transform* child = Make("child", root);
    TakeMessages();

    // The silent setter stores the value and leaves its bit pending on the child; nothing is sent
    // until something marks or flushes the transform.
    child->SetLocalRotationSilently(EulerToQuaternion(Vector3f(0.5f, 0.0f, 0.0f), kRotationOrderZXY));
    EXPECT_TRUE(TakeMessages().empty());
    // The father's marking reaches the child with bit 1 and meets the pending rotation bit 2, so
    // one message carries 1 + 2 = 3. With 0x100 set, a listener would take the child's own
    // rotation for an inherited change.
    root->SetLocalPosition(Vector3f(0.0f, 2.0f, 0.0f));
    // The child's own rotation joins the inherited position, without 0x100.
    EXPECT_EQ(TakeMessages(), (Messages{"root:OnTransformChanged:1", "child:OnTransformChanged:3"}));
    // Sending uses the pending bits up; if they stayed, the next marking would report the rotation
    // a second time.
    EXPECT_EQ(child->GetPendingChangeBits(), 0u);

    root->SetLocalPositionSilently(Vector3f(0.0f, 3.0f, 0.0f));
    // The flush reaches the subtree as a direct marking does. The child has nothing pending this
    // time, so it gets the inherited form, 256 + 1 = 257.
    root->SendPendingChanges();
    root->SendPendingChanges(); // nothing left
    EXPECT_EQ(TakeMessages(), (Messages{"root:OnTransformChanged:1", "child:OnTransformChanged:257"}));
}

TEST_F(TransformWithMessages, AnimatedFatherChangeIsAFatherChangeOnlyWhenTheChangeMessageIsWanted)
{
    Transform* listened = Make("listened");
    // Made without a recorder, so nothing on this game object handles the change message.
    Transform* quiet = Make("quiet", nullptr, true, false);
    TakeMessages();
    // The bit 0x80 shows up as 128 in the change message and also triggers the parent message,
    // although no SetParent call took place.
    listened->SendTransformChanged(0x80);
    EXPECT_EQ(TakeMessages(), (Messages{"listened:OnTransformChanged:128", "listened:OnTransformParentChanged"}));
    EXPECT_FALSE(quiet->GetSendTransformChanged());
}

TEST_F(TransformWithMessages, SetParentToTheSameFatherOrIntoItsOwnSubtreeIsSilent)
{
    Transform* root = Make("root");
    Transform* child = Make("child", root);
    Transform* grandchild = Make("grandchild", child);
    TakeMessages();

    // Asking for the father it already has counts as success, yet nothing is notified because
    // nothing moved.
    EXPECT_TRUE(child->SetParent(root));
    // The grandchild lies below the root, so this link would close a cycle; the next call is the
    // shortest such cycle, a transform under itself.
    EXPECT_FALSE(root->SetParent(grandchild));
    EXPECT_FALSE(child->SetParent(child));
    EXPECT_TRUE(TakeMessages().empty());
    // A refusal must leave both ends untouched: no father pointer on the root and no new entry in
    // the grandchild's list.
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_EQ(grandchild->GetChildrenCount(), 0u);
}

TEST_F(TransformWithMessages, ReparentingNotifiesTheSubtreeAndBothFathersInOrder)
{
    Transform* oldFather = Make("old");
    Transform* newFather = Make("new");
    Transform* moved = Make("moved", oldFather);
    Make("below", moved);
    // Gives the two fathers different positions, so that keeping the world position forces a new
    // local one.
    newFather->SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    moved->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    TakeMessages();

    ASSERT_TRUE(moved->SetParent(newFather));
    // The "before" messages go to the whole subtree while the old link still holds. Then each
    // transform, from the top down, gets its change message followed by its parent message, and
    // last the old father and the new father hear about their lists. The moved transform reports
    // 32; the one below it reports 256 + 32 + 1 = 289.
    EXPECT_EQ(TakeMessages(), (Messages{
                                  "moved:OnBeforeTransformParentChanged",
                                  "below:OnBeforeTransformParentChanged",
                                  "moved:OnTransformChanged:32",
                                  "moved:OnTransformParentChanged",
                                  "below:OnTransformChanged:289",
                                  "below:OnTransformParentChanged",
                                  "old:OnTransformChildrenChanged",
                                  "new:OnTransformChildrenChanged",
                              }));
    EXPECT_EQ(oldFather->GetChildrenCount(), 0u);
    EXPECT_EQ(&newFather->GetChild(0), moved);
    // The world position survives the move, so the local x becomes 1 - 5 = -4, while y and z stay
    // because the new father is offset along x only.
    EXPECT_EQ(moved->GetPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(moved->GetLocalPosition(), Vector3f(-4.0f, 2.0f, 3.0f));
}

TEST_F(TransformWithMessages, RemoveFromParentDetachesFromTheListButKeepsTheFatherPointer)
{
    Transform* father = Make("father");
    Transform* child = Make("child", father);
    TakeMessages();

    // Sends the same messages as a move, except that there is no new father to notify.
    child->RemoveFromParent(true);
    EXPECT_EQ(TakeMessages(), (Messages{"child:OnBeforeTransformParentChanged", "child:OnTransformChanged:32",
                                        "child:OnTransformParentChanged", "father:OnTransformChildrenChanged"}));
    EXPECT_EQ(father->GetChildrenCount(), 0u);
    // The link is now one-sided: the father no longer lists the child, but the child still points
    // to it. A caller has to set or clear that pointer itself.
    EXPECT_EQ(child->GetParent(), father);
    // Ends the one-sided state before teardown, where the father is destroyed ahead of the child.
    child->SetParentInternal(nullptr);
}

TEST_F(TransformWithMessages, SetParentIsRefusedWhileAFatherActivatesOrAnObjectIsDestroyed)
{
    Transform* father = Make("father");
    Transform* child = Make("child", father);
    Transform* other = Make("other");
    TakeMessages();

    // A component's deactivate hook runs while the father's game object deactivates.
    auto* recorder = static_cast<RecordingComponent*>(father->GetGameObject().QueryComponentExactClass(RecordingComponent::kClassID));
    // Starts as true so that a false afterwards proves both that the hook ran and that the call
    // inside it was refused.
    bool result = true;
    recorder->m_OnDeactivate = [&](RecordingComponent&) { result = child->SetParent(other); };
    LogCapture log;
    father->GetGameObject().SetActive(false);
    EXPECT_FALSE(result);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, "Cannot change GameObject hierarchy while activating or deactivating the parent.");
    // The log entry is tied to the transform that was to be moved, not to the father that is
    // deactivating.
    EXPECT_EQ(log.Entries()[0].m_InstanceID, child->GetInstanceID());
    EXPECT_EQ(child->GetParent(), father);
    // The hook refers to locals of this test body, while the recorder lives until the fixture's
    // destructor, so it must not be callable after the test returns.
    recorder->m_OnDeactivate = nullptr;

    // Being destroyed: refused silently.
    log.Clear();
    TakeMessages();
    // Here the would-be father is the object being destroyed. The current father has finished
    // deactivating, so this mark alone causes the refusal.
    other->GetGameObject().MarkBeingDestroyed();
    EXPECT_FALSE(child->SetParent(other));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(child->GetParent(), father);
}

// --- Repair of loaded child lists -------------------------------------------

TEST_F(TransformWithMessages, CheckConsistencyRemovesNullForeignAndDuplicateChildren)
{
    Transform* father = Make("father");
    Transform* c = Make("c", father);
    Transform* elsewhere = Make("elsewhere");
    // Keeps its father pointer to "elsewhere" throughout, which is what makes its entry in the
    // other list foreign.
    Transform* d = Make("d", elsewhere);
    // As loaded: [c, null, c, d] with d's father another transform.
    Transform::ChildList& children = father->GetChildrenInternal();
    // Editing the list directly bypasses SetParent, so no father pointer changes and no message is
    // sent, just as when the list comes from stored data.
    children.clear();
    for (Transform* entry : {c, static_cast<Transform*>(nullptr), c, d})
        children.push_back(ImmediatePtr<Transform>(entry));

    LogCapture log;
    father->CheckConsistency();
    ASSERT_EQ(father->GetChildrenCount(), 1u);
    EXPECT_EQ(&father->GetChild(0), c);

    const std::vector<LogCapture::Entry> entries = log.Entries();
    // The duplicate is reported first, although the null entry stands before the second c in the
    // list. Errors about a child carry that child's ID; the null entry has no child to name, so it
    // carries the father's.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_Message,
              "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent");
    EXPECT_EQ(entries[0].m_InstanceID, c->GetInstanceID());
    EXPECT_EQ(entries[1].m_Message, "CheckConsistency: Transform child can't be loaded");
    EXPECT_EQ(entries[1].m_InstanceID, father->GetInstanceID());
    EXPECT_EQ(entries[2].m_Message, "CheckConsistency: Transform child has another parent");
    EXPECT_EQ(entries[2].m_InstanceID, d->GetInstanceID());
    for (const LogCapture::Entry& entry : entries)
        EXPECT_EQ(entry.m_LogType, kLogTypeError);
    // The repair changes the list without telling components about it.
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(TransformWithMessages, AChildThatCouldNotBeLoadedIsSkippedUntilTheRepair)
{
    // Guards against dereferencing the null entry a failed load leaves.
    Transform* father = Make("father");
    Transform* child = Make("child", father);
    // The null goes behind the real child, so every walk over the whole list has to step across
    // it.
    father->GetChildrenInternal().push_back(ImmediatePtr<Transform>());
    TakeMessages();

    father->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    father->SetLocalPositionSilently(Vector3f(2.0f, 0.0f, 0.0f));
    father->SendPendingChanges();
    // Awakening marks the subtree too and is the third of the markings counted below; the silent
    // setter adds none of its own.
    father->AwakeAfterLoad(kAwakeDefault);
    EXPECT_EQ(FindRelativeTransformWithPath(*father, "child", false), child);
    // The search for a missing name is the one that reaches the null entry, since the search for
    // "child" ends before it.
    EXPECT_EQ(FindRelativeTransformWithPath(*father, "missing", false), nullptr);
    EXPECT_EQ(TakeMessages().size(), 6u); // three markings of two transforms
    // Removes the null entry so that teardown meets only real children.
    father->GetChildrenInternal().pop_back();
}

TEST_F(TransformWithMessages, CheckConsistencyRestoresTheFathersBackLinkAndResetsNonFiniteValues)
{
    Transform* father = Make("father");
    Transform* child = Make("child", father);
    // Leaves the child pointing to a father that does not list it, the reverse of the foreign
    // entry in the earlier repair test.
    father->GetChildrenInternal().clear();

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    child->SetLocalPosition(Vector3f(kNaN, 2.0f, -kInfinity));
    child->SetLocalRotation(Quaternionf(kInfinity, 0.0f, 0.0f, 2.0f));
    child->SetLocalScale(Vector3f(kNaN, 1.0f, 1.0f));

    LogCapture log;
    // Called on the child, not the father: the child adds itself back to its father's list. Unlike
    // removed entries, this repair logs nothing.
    child->CheckConsistency();
    EXPECT_TRUE(log.Entries().empty());
    ASSERT_EQ(father->GetChildrenCount(), 1u);
    EXPECT_EQ(&father->GetChild(0), child);
    // Each component is checked by itself: NaN and minus infinity become 0, while the finite 2 is
    // kept.
    EXPECT_EQ(child->GetLocalPosition(), Vector3f(0.0f, 2.0f, 0.0f));
    // The infinite x becomes 0 first, then (0, 0, 0, 2) is divided by its length 2, which gives
    // (0, 0, 0, 1).
    EXPECT_EQ(child->GetLocalRotation(), Quaternionf::Identity()); // (0, 0, 0, 2) normalised
    EXPECT_EQ(child->GetLocalScale(), Vector3f(0.0f, 1.0f, 1.0f));
    EXPECT_EQ(child->GetOwnScaleBits(), 2);
}

// --- Scene root lists -------------------------------------------------------

class FakeSceneRoots : public TransformSceneRoots
{
public:
    int32_t GetActiveSceneHandle() override { return m_Active; }
    int32_t GetAwakeSceneHandle() override { return m_Awake; }
    // Returns null for a handle without an entry, which is how a test plays a scene whose record
    // has been freed.
    TransformRootList* GetRootList(int32_t sceneHandle) override
    {
        auto found = m_Lists.find(sceneHandle);
        return found != m_Lists.end() ? found->second.get() : nullptr;
    }
    std::vector<const Transform*> Roots(int32_t sceneHandle)
    {
        // Follows the links from First until the End marker and keeps the list order, so
        // comparisons check the order of the roots too. The handle must have an entry, because
        // at() throws otherwise.
        std::vector<const Transform*> roots;
        TransformRootList& list = *m_Lists.at(sceneHandle);
        for (TransformRootList::Node* node = list.First(); node != list.End(); node = node->m_Next)
            roots.push_back(node->m_Owner);
        return roots;
    }

    int32_t m_Active = 0;
    int32_t m_Awake = 0;
    std::map<int32_t, std::unique_ptr<TransformRootList>> m_Lists;
};

// Uses separate scenes for awakening and for being active, so a test can tell from the list a root
// is in which of the two rules placed it there.
class TransformSceneRootLists : public TransformWithMessages
{
protected:
    TransformSceneRootLists()
    {
        m_Scenes.m_Lists[kLoading] = std::make_unique<TransformRootList>();
        m_Scenes.m_Lists[kActive] = std::make_unique<TransformRootList>();
        m_Scenes.m_Awake = kLoading;
        m_Scenes.m_Active = kActive;
        SetTransformSceneRoots(&m_Scenes);
    }
    // Unregisters while m_Scenes still exists. The base destructor destroys the game objects only
    // after m_Scenes is gone, so they must not reach it through the registered pointer.
    ~TransformSceneRootLists() override { SetTransformSceneRoots(nullptr); }

    static constexpr int32_t kLoading = -40;
    static constexpr int32_t kActive = -42;
    FakeSceneRoots m_Scenes;
};

TEST_F(TransformSceneRootLists, AwakenedRootsJoinTheAwakeSceneAndReparentingMovesThemBetweenLists)
{
    Transform* a = Make("a");
    Transform* b = Make("b");
    Transform* child = Make("child", a);
    // Linked to its father before it awoke, so it was never a root and joined no list.
    EXPECT_FALSE(child->IsInSceneRootList());
    EXPECT_EQ(m_Scenes.Roots(kLoading), (std::vector<const Transform*>{a, b}));
    EXPECT_EQ(a->GetSceneHandle(), kLoading);

    // Gaining a father takes b out of the list at once; a stays as the only root.
    ASSERT_TRUE(b->SetParent(a));
    EXPECT_EQ(m_Scenes.Roots(kLoading), (std::vector<const Transform*>{a}));
    EXPECT_FALSE(b->IsInSceneRootList());

    // Un-parented roots go to the active scene.
    ASSERT_TRUE(child->SetParent(nullptr));
    EXPECT_EQ(m_Scenes.Roots(kActive), (std::vector<const Transform*>{child}));
    // The handle follows the list the root is in: the child awoke under the loading scene but now
    // reports the active one.
    EXPECT_EQ(child->GetSceneHandle(), kActive);
}

TEST_F(TransformSceneRootLists, StoredAndFreedScenesListNothingAndDestroyedRootsLeave)
{
    Transform* father = Make("father");
    Transform* stored = Make("stored", father);
    // The active scene's list still exists at this point, so only the persistent flag can keep the
    // new root out of it.
    stored->SetIsPersistent(true);
    ASSERT_TRUE(stored->SetParent(nullptr));
    EXPECT_FALSE(stored->IsInSceneRootList());
    stored->SetIsPersistent(false);

    // The active scene's record is gone: the root stays unlisted.
    m_Scenes.m_Lists.erase(kActive);
    Transform* orphan = Make("orphan", father);
    ASSERT_TRUE(orphan->SetParent(nullptr));
    EXPECT_FALSE(orphan->IsInSceneRootList());

    // Destroying a listed root takes it out of the list.
    EXPECT_EQ(m_Scenes.Roots(kLoading), (std::vector<const Transform*>{father}));
    GameObject* fatherObject = &father->GetGameObject();
    // The object is destroyed by hand next; left in m_Made, it would be destroyed again by the
    // fixture.
    m_Made.erase(std::find(m_Made.begin(), m_Made.end(), fatherObject));
    DestroyGameObject(fatherObject);
    EXPECT_TRUE(m_Scenes.Roots(kLoading).empty());
}

// --- Look-ups by path -------------------------------------------------------

TEST_F(TransformWithMessages, RelativePathsMatchWholeNamesFatherLinksAndLaterSameNamedChildren)
{
    Transform* root = Make("root");
    // Comes before "a" in the list, so a comparison that accepted a mere prefix would return this
    // one for the path "a".
    Transform* ab = Make("ab", root);
    Transform* a = Make("a", root);
    // Has a child, but not "deep", so the path "twin/deep" fails here and the search must go on to
    // the second twin.
    Transform* firstTwin = Make("twin", root);
    Make("other", firstTwin);
    Transform* secondTwin = Make("twin", root);
    Transform* deep = Make("deep", secondTwin);

    EXPECT_EQ(FindRelativeTransformWithPath(*root, "", false), root);
    EXPECT_EQ(FindRelativeTransformWithPath(*root, "a", false), a);
    EXPECT_EQ(FindRelativeTransformWithPath(*root, "ab", false), ab);
    EXPECT_EQ(FindRelativeTransformWithPath(*root, "twin", false), firstTwin);
    EXPECT_EQ(FindRelativeTransformWithPath(*root, "twin/deep", false), deep);
    // The root has no father, so a step up ends the search whatever follows it.
    EXPECT_EQ(FindRelativeTransformWithPath(*root, "..", false), nullptr);
    EXPECT_EQ(FindRelativeTransformWithPath(*root, "../a", false), nullptr);
    EXPECT_EQ(FindRelativeTransformWithPath(*a, "..", false), root);
    EXPECT_EQ(FindRelativeTransformWithPath(*a, "../ab", false), ab);
    // Steps from deep to the second twin, then to the root, then down to a.
    EXPECT_EQ(FindRelativeTransformWithPath(*deep, "../../a", false), a);
    EXPECT_EQ(FindRelativeTransformWithPath(*root, "missing", false), nullptr);
    // A trailing slash adds no segment to match.
    EXPECT_EQ(FindRelativeTransformWithPath(*root, "a/", false), a);

    // Only active children with activeOnly.
    a->GetGameObject().SetActive(false);
    EXPECT_EQ(FindRelativeTransformWithPath(*root, "a", true), nullptr);
    EXPECT_EQ(FindRelativeTransformWithPath(*root, "a", false), a);
}

TEST_F(TransformWithMessages, RelativePathsGiveUpBeyondTwoThousandLevels)
{
    // A broken hierarchy that lists a transform as its own child.
    Transform* loop = Make("a");
    // Every segment "a" now leads back to the same transform, so the number of levels depends on
    // the path alone.
    loop->GetChildrenInternal().push_back(ImmediatePtr<Transform>(loop));
    auto pathOfSegments = [](int count) {
        std::string path = "a";
        for (int segment = 1; segment < count; ++segment)
            path += "/a";
        return path;
    };
    // 2000 segments are the longest path that still resolves; one more gives null, although each
    // step by itself would match.
    EXPECT_EQ(FindRelativeTransformWithPath(*loop, pathOfSegments(2000).c_str(), false), loop);
    EXPECT_EQ(FindRelativeTransformWithPath(*loop, pathOfSegments(2001).c_str(), false), nullptr);
    // The depth counter is back at 0 after a give-up.
    EXPECT_EQ(FindRelativeTransformWithPath(*loop, "a", false), loop);
    // Breaks the self-reference before teardown.
    loop->GetChildrenInternal().clear();
}

TEST_F(TransformWithMessages, ActivePathsFindRootsOnlyWithALeadingSlashAndNeverInactiveObjects)
{
    Transform* root = Make("r");
    Transform* nested = Make("a", root);
    Transform* below = Make("b", nested);
    Make("hidden", nullptr, false);

    // Without a leading slash, the first name may match an object at any depth.
    EXPECT_EQ(FindActiveTransformWithPath("a"), nested);
    // The slash limits the first name to roots, and the only "a" so far has a father.
    EXPECT_EQ(FindActiveTransformWithPath("/a"), nullptr);
    EXPECT_EQ(FindActiveTransformWithPath("/r"), root);
    EXPECT_EQ(FindActiveTransformWithPath("/r/a/b"), below);
    EXPECT_EQ(FindActiveTransformWithPath("a/b"), below);
    EXPECT_EQ(FindActiveTransformWithPath("r/"), root);
    EXPECT_EQ(FindActiveTransformWithPath("/"), nullptr);
    EXPECT_EQ(FindActiveTransformWithPath("hidden"), nullptr);
    EXPECT_EQ(FindActiveTransformWithPath("/hidden"), nullptr);

    // Now two objects are called "a", and the slash picks the one without a father.
    Transform* rootA = Make("a");
    EXPECT_EQ(FindActiveTransformWithPath("/a"), rootA);

    // An inactive child right below an active candidate is skipped; deeper
    // down the look-up no longer asks.
    below->GetGameObject().SetActive(false);
    EXPECT_EQ(FindActiveTransformWithPath("r/a/b"), below);
    nested->GetGameObject().SetActive(false);
    // The inactive transform is a direct child of the candidate "r", the one level where activity
    // is checked.
    EXPECT_EQ(FindActiveTransformWithPath("r/a"), nullptr);
    EXPECT_EQ(FindActiveTransformWithPath("a"), rootA); // the inactive one is no candidate
}

TEST_F(TransformWithMessages, TransformPathsRunFromBelowTheAncestorDownToTheTransform)
{
    Transform* root = Make("root");
    Transform* middle = Make("middle", root);
    Transform* leaf = Make("leaf", middle);
    Transform* stranger = Make("stranger");

    EXPECT_EQ(CalculateTransformPath(*leaf, root), "middle/leaf");
    EXPECT_EQ(CalculateTransformPath(*leaf, middle), "leaf");
    EXPECT_EQ(CalculateTransformPath(*leaf, leaf), "");
    // An ancestor that is never met lets the walk run to the top, so the root's name is included,
    // the same as with a null ancestor.
    EXPECT_EQ(CalculateTransformPath(*leaf, stranger), "root/middle/leaf");
    EXPECT_EQ(CalculateTransformPath(*leaf, nullptr), "root/middle/leaf");
    EXPECT_EQ(&leaf->GetRoot(), root);
    // Counts middle and root, but not the leaf itself.
    EXPECT_EQ(leaf->GetAncestorCount(), 2);
    EXPECT_TRUE(IsChildOrSameTransform(*leaf, *root));
    EXPECT_FALSE(IsChildOrSameTransform(*root, *leaf));
}
} // namespace
} // namespace Nuvra::Testing
