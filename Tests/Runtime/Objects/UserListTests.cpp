/*
 * Exercises the link bookkeeping between used objects and their users, and message delivery over
 * those links. A test owner carries both a node, which can sit in one list, and a list of its own,
 * which can also be linked mutually to another list. The fixture makes and destroys the owners,
 * while two helpers read a list back as owners or check both ends of its links. Deliveries are
 * logged in a file-wide vector by a message handler that then runs the receiver's hook, so a test
 * can change the list in the middle of a send.
 */
#include "Runtime/Objects/UserList.h"

#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace Nuvra::Testing
{
// An object that uses others through its node and is used through its list
// (row Animation: the users of clips and controllers).
class UserListTestOwner : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(UserListTestOwner, ClassIDs::Animation, EditorExtension)
public:
    UserListTestOwner(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    // Both members are built with this owner, which is what GetOwner() on a link gives back when
    // the tests compare owners.
    UserListNode m_Node{this};
    UserList m_Users{this};
    // Run by the message handler when this owner receives the message.
    std::function<void(UserListTestOwner&)> m_OnMessage;
};

// Passes only the base class data on, so neither the links nor the hook are transferred.
template <class TransferFunction> void UserListTestOwner::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(UserListTestOwner)

namespace
{
// Receivers in delivery order. An entry can outlive its object when a hook destroys it, so compare
// these pointers by address and don't dereference them.
std::vector<const Object*> g_Delivered;

void OnMotionModified(Object& receiver, int32_t, const MessageData&)
{
    // Recorded before the hook runs, so a delivery counts even if the hook then unlinks the
    // receiver.
    g_Delivered.push_back(&receiver);
    // The cast is unchecked, so register this handler only for the class ID that UserListTestOwner
    // is declared with.
    auto& owner = static_cast<UserListTestOwner&>(receiver);
    if (owner.m_OnMessage)
        owner.m_OnMessage(owner);
}

// Every entry agrees with the other end of its link: a node entry's node
// targets the list at that index, a list entry's mirror points back at it.
::testing::AssertionResult IsConsistent(const UserList& list)
{
    // Entries hold their other end as a UserListLink pointer, so the list is converted once to
    // that type for the mirror comparison.
    const UserListLink* self = &list;
    // Only links that have an entry in this list are checked. A node that still targets the list
    // without having an entry goes unnoticed, which is why tests also look at the nodes
    // themselves.
    for (size_t i = 0; i < list.GetEntryCount(); ++i)
    {
        const UserList::Entry& entry = list.GetEntry(i);
        if (const UserListNode* node = entry.GetNode())
        {
            if (node->GetTarget() != &list || node->GetIndex() != static_cast<int32_t>(i))
                return ::testing::AssertionFailure() << "node entry " << i << " has target "
                                                     << node->GetTarget() << " index " << node->GetIndex();
            continue;
        }
        const UserList* other = entry.GetList();
        // The range check has to come before GetEntry, and the negative test before the cast,
        // which would turn -1 into a huge index.
        if (entry.m_BackIndex < 0 || static_cast<size_t>(entry.m_BackIndex) >= other->GetEntryCount())
            return ::testing::AssertionFailure()
                   << "list entry " << i << " back index " << entry.m_BackIndex << " outside the other list";
        const UserList::Entry& mirror = other->GetEntry(entry.m_BackIndex);
        // Comparing the index as well as the link matters when two lists are linked twice: the
        // link alone would also match the other pair's mirror.
        if (mirror.m_Link != self || mirror.m_BackIndex != static_cast<int32_t>(i))
            return ::testing::AssertionFailure()
                   << "list entry " << i << " mirror has back index " << mirror.m_BackIndex;
    }
    return ::testing::AssertionSuccess();
}

// The owners of the entries, in entry order.
std::vector<const Object*> Owners(const UserList& list)
{
    std::vector<const Object*> owners;
    // Works for node and list entries alike, since both are reached through m_Link. An owner
    // linked twice is listed twice.
    for (size_t i = 0; i < list.GetEntryCount(); ++i)
        owners.push_back(list.GetEntry(i).m_Link->GetOwner());
    return owners;
}

class UserListTest : public ::testing::Test
{
protected:
    UserListTestOwner* Make()
    {
        // Registers the object for destruction in TearDown. A test that destroys it earlier must
        // call Forget, or it would be destroyed a second time.
        UserListTestOwner* owner = MakeObject<UserListTestOwner>();
        m_Owners.push_back(owner);
        return owner;
    }
    // For owners a test destroyed itself.
    void Forget(const Object* owner) { std::erase(m_Owners, owner); }

    void TearDown() override
    {
        for (UserListTestOwner* owner : m_Owners)
            DestroySingleObject(owner);
        g_Delivered.clear();
    }

    std::vector<UserListTestOwner*> m_Owners;
};

TEST_F(UserListTest, RelinkingANodeLeavesItsListWhoseLastEntryTakesTheSlot)
{
    UserListTestOwner* clipA = Make();
    UserListTestOwner* clipB = Make();
    UserListTestOwner* users[3] = {Make(), Make(), Make()};
    UserListTestOwner* other = Make();
    for (UserListTestOwner* user : users)
        user->m_Node.SetTarget(clipA->m_Users);
    other->m_Node.SetTarget(clipB->m_Users);

    // Removes slot 0 of [u0, u1, u2]. The last entry, u2, moves into the gap and gives [u2, u1],
    // so u2's stored index must change from 2 to 0.
    users[0]->m_Node.SetTarget(clipB->m_Users);

    EXPECT_EQ(Owners(clipA->m_Users), (std::vector<const Object*>{users[2], users[1]}));
    EXPECT_EQ(users[2]->m_Node.GetIndex(), 0);
    EXPECT_EQ(Owners(clipB->m_Users), (std::vector<const Object*>{other, users[0]}));
    EXPECT_EQ(users[0]->m_Node.GetTarget(), &clipB->m_Users);
    EXPECT_EQ(users[0]->m_Node.GetIndex(), 1);
    EXPECT_TRUE(IsConsistent(clipA->m_Users));
    EXPECT_TRUE(IsConsistent(clipB->m_Users));

    // Linking again to the list it is in moves it to the end.
    other->m_Node.SetTarget(clipB->m_Users);
    EXPECT_EQ(Owners(clipB->m_Users), (std::vector<const Object*>{users[0], other}));
    EXPECT_TRUE(IsConsistent(clipB->m_Users));
}

TEST_F(UserListTest, ClearingOrDestroyingEitherSideLeavesNoEntryBehind)
{
    UserListTestOwner* clip = Make();
    UserListTestOwner* first = Make();
    UserListTestOwner* second = Make();
    UserListTestOwner* third = Make();
    first->m_Node.SetTarget(clip->m_Users);
    second->m_Node.SetTarget(clip->m_Users);
    third->m_Node.SetTarget(clip->m_Users);

    // Clearing twice is harmless.
    second->m_Node.Clear();
    second->m_Node.Clear();
    EXPECT_FALSE(second->m_Node.IsConnected());
    EXPECT_EQ(second->m_Node.GetIndex(), UserListNode::kNotLinked);
    EXPECT_EQ(Owners(clip->m_Users), (std::vector<const Object*>{first, third}));

    // A destroyed user takes its entry with it.
    DestroySingleObject(first);
    Forget(first);
    EXPECT_EQ(Owners(clip->m_Users), (std::vector<const Object*>{third}));
    EXPECT_TRUE(IsConsistent(clip->m_Users));

    // A destroyed used object unlinks its users.
    DestroySingleObject(clip);
    Forget(clip);
    EXPECT_FALSE(third->m_Node.IsConnected());
    EXPECT_EQ(third->m_Node.GetIndex(), UserListNode::kNotLinked);
}

TEST_F(UserListTest, ClearingMutualLinksRemovesTheMirrorsAndKeepsTheOtherListsConsistent)
{
    UserListTestOwner* lists[3] = {Make(), Make(), Make()};
    UserList& cleared = lists[0]->m_Users;
    UserList& x = lists[1]->m_Users;
    UserList& y = lists[2]->m_Users;
    UserListTestOwner* nodeUser = Make();

    // AddUser appends an entry to both lists, each holding the other's index. After the four
    // links, cleared is [x, y, x], x is [cleared, nodeUser, y, cleared] and y is [cleared, x].
    cleared.AddUser(x);
    nodeUser->m_Node.SetTarget(x);
    cleared.AddUser(y);
    x.AddUser(y);
    x.AddUser(cleared); // a second link between the same two lists
    // Asserted rather than expected because the following lines index into the entries.
    ASSERT_EQ(cleared.GetEntryCount(), 3u);
    EXPECT_EQ(cleared.GetEntry(0).m_BackIndex, 0); // {x, x's count before}
    EXPECT_EQ(x.GetEntry(0).m_BackIndex, 0);
    EXPECT_EQ(cleared.GetEntry(1).m_BackIndex, 0);
    EXPECT_EQ(y.GetEntry(0).m_BackIndex, 1);
    for (const UserList* list : {&cleared, &x, &y})
        EXPECT_TRUE(IsConsistent(*list));

    // Two of x's four entries go, and y's entry fills slot 0, leaving [y, nodeUser]. In y, the
    // entry for x drops from slot 1 to 0, so the back index held in x must follow.
    cleared.Clear();

    EXPECT_EQ(cleared.GetEntryCount(), 0u);
    EXPECT_EQ(Owners(x), (std::vector<const Object*>{lists[2], nodeUser}));
    EXPECT_EQ(Owners(y), (std::vector<const Object*>{lists[1]}));
    EXPECT_EQ(nodeUser->m_Node.GetIndex(), 1);
    EXPECT_TRUE(IsConsistent(x));
    EXPECT_TRUE(IsConsistent(y));

    // Destroying an owner with mutual links clears them the same way.
    DestroySingleObject(lists[2]);
    Forget(lists[2]);
    EXPECT_EQ(Owners(x), (std::vector<const Object*>{nodeUser}));
    EXPECT_EQ(nodeUser->m_Node.GetIndex(), 0);
    EXPECT_TRUE(IsConsistent(x));
}

TEST_F(UserListTest, AListCannotBeItsOwnUser)
{
    ConsoleCapture console;
    LogCapture log;
    UserListTestOwner* owner = Make();

    owner->m_Users.AddUser(owner->m_Users);

    EXPECT_EQ(owner->m_Users.GetEntryCount(), 0u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeError);
}

// SendMessage with handlers that change the list. The used object's list
// starts as [u0, u1, u2, u3 (node users), u4 (a mutual link)]; u5 is not
// linked. The actor's handler acts when the actor receives the message.
enum class Action
{
    kNothing,
    kUnlink,  // unlinks the targets (u4: clears its own list)
    kDestroy, // destroys the targets
    kClearUsedList,
    kLinkSpare, // links u5
};

struct SendCase
{
    const char* m_Name;
    // Index into the users. It has to be a user the message reaches, otherwise the action never
    // runs.
    int m_Actor;
    Action m_Action;
    // Indices into the users, handled in the order given. Read only by kUnlink and kDestroy.
    std::vector<int> m_Targets;
    std::array<int, 6> m_Deliveries; // how often each of u0..u5 receives the message
};

// Visiting runs from the last entry to the first, so u4 comes first and u0 last. Removal moves the
// last entry into the gap: when u3 unlinks u1, the list becomes [u0, u4, u2, u3], and u4, already
// visited, now sits in a slot still ahead. The expected count of 1 for u4 rules out a second
// delivery.
const SendCase kSendCases[] = {
    {"nothing changes", 0, Action::kNothing, {}, {1, 1, 1, 1, 1, 0}},
    {"the first visited unlinks itself", 4, Action::kUnlink, {4}, {1, 1, 1, 1, 1, 0}},
    {"a middle user unlinks itself", 2, Action::kUnlink, {2}, {1, 1, 1, 1, 1, 0}},
    {"the last visited unlinks itself", 0, Action::kUnlink, {0}, {1, 1, 1, 1, 1, 0}},
    {"a user unlinks one not yet visited", 3, Action::kUnlink, {1}, {1, 0, 1, 1, 1, 0}},
    {"a user unlinks two not yet visited", 3, Action::kUnlink, {0, 1}, {0, 0, 1, 1, 1, 0}},
    {"a user unlinks the mutual link visited before it", 2, Action::kUnlink, {4}, {1, 1, 1, 1, 1, 0}},
    {"a user unlinks itself and one visited before it", 1, Action::kUnlink, {1, 3}, {1, 1, 1, 1, 1, 0}},
    {"a user destroys one not yet visited", 4, Action::kDestroy, {2}, {1, 1, 0, 1, 1, 0}},
    {"a user clears the used object's list", 2, Action::kClearUsedList, {}, {0, 0, 1, 1, 1, 0}},
    {"a user links a new user", 3, Action::kLinkSpare, {}, {1, 1, 1, 1, 1, 0}},
};

TEST_F(UserListTest, SendMessageReachesEveryRemainingUserOnceWhateverHandlersUnlink)
{
    MessageTableScope table(
        []
        {
            // Registered under Animation because that is the class ID the test owner is declared
            // with.
            RegisterMessageHandler(ClassIDs::Animation, kOnDidModifyMotion, &OnMotionModified,
                                   kMessageParameterNone);
        });
    for (const SendCase& testCase : kSendCases)
    {
        SCOPED_TRACE(testCase.m_Name);
        UserListTestOwner* used = Make();
        std::array<UserListTestOwner*, 6> users;
        for (UserListTestOwner*& user : users)
            user = Make();
        for (int i = 0; i < 4; ++i)
            users[i]->m_Node.SetTarget(used->m_Users);
        // Added after the four nodes so that the mutual link takes the last slot and is visited
        // first.
        used->m_Users.AddUser(users[4]->m_Users);
        g_Delivered.clear();

        users[testCase.m_Actor]->m_OnMessage = [&](UserListTestOwner&)
        {
            switch (testCase.m_Action)
            {
            case Action::kNothing:
                break;
            case Action::kUnlink:
                for (int target : testCase.m_Targets)
                {
                    // u4 is linked through its list and not its node, so clearing its list is what
                    // removes the mirror entry from the used list.
                    if (target == 4)
                        users[4]->m_Users.Clear();
                    else
                        users[target]->m_Node.Clear();
                }
                break;
            case Action::kDestroy:
                for (int target : testCase.m_Targets)
                {
                    // A kDestroy row must not target its own actor, because the hook being run is
                    // stored in that object. Forget needs the old address, so the slot is set to
                    // null last.
                    DestroySingleObject(users[target]);
                    Forget(users[target]);
                    users[target] = nullptr;
                }
                break;
            case Action::kClearUsedList:
                used->m_Users.Clear();
                break;
            case Action::kLinkSpare:
                users[5]->m_Node.SetTarget(used->m_Users);
                break;
            }
        };

        // Copied before sending because the hook sets destroyed users to null, and their
        // deliveries still have to be counted by address.
        const std::vector<const Object*> original(users.begin(), users.end());
        used->m_Users.SendMessage(kOnDidModifyMotion, MessageData());

        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(std::count(g_Delivered.begin(), g_Delivered.end(), original[i]),
                      testCase.m_Deliveries[i]);
        }
        // Expected counts are 0 or 1, so the number of ones is the total. This also catches a
        // delivery to an object outside the six users, such as the used object.
        EXPECT_EQ(g_Delivered.size(), static_cast<size_t>(std::count(testCase.m_Deliveries.begin(),
                                                                     testCase.m_Deliveries.end(), 1)));
        EXPECT_TRUE(IsConsistent(used->m_Users));
        if (users[4] != nullptr)
        {
            EXPECT_TRUE(IsConsistent(users[4]->m_Users));
        }
        if (testCase.m_Action == Action::kNothing)
        {
            // Last entry first.
            EXPECT_EQ(g_Delivered, (std::vector<const Object*>{original[4], original[3], original[2],
                                                               original[1], original[0]}));
        }

        // A second send after the changes reaches exactly the users still linked.
        for (UserListTestOwner* user : users)
        {
            // Without this reset the second send would run the action again.
            if (user != nullptr)
                user->m_OnMessage = nullptr;
        }
        g_Delivered.clear();
        used->m_Users.SendMessage(kOnDidModifyMotion, MessageData());
        std::vector<const Object*> linked = Owners(used->m_Users);
        // Sorted because delivery order differs from entry order. Comparing whole vectors still
        // exposes duplicates. In the kLinkSpare case u5 now receives the message, and after
        // kClearUsedList both vectors are empty.
        std::sort(linked.begin(), linked.end());
        std::sort(g_Delivered.begin(), g_Delivered.end());
        EXPECT_EQ(g_Delivered, linked);

        // Iterates over a copy because Forget erases from m_Owners. Destroying the owners here
        // lets each case start with fresh objects and leaves TearDown nothing to destroy.
        for (UserListTestOwner* owner : std::vector<UserListTestOwner*>(m_Owners))
        {
            DestroySingleObject(owner);
            Forget(owner);
        }
    }
}
} // namespace
} // namespace Nuvra::Testing
