// Behaviours and their update lists: the order of a walk, members leaving,
// joining and being destroyed during it, the game object's activity, the
// stored switch, and a manager deleted while members are still linked.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/UpdateManager.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/Runtime/Objects/GameObjectTestSupport.h"

#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Testing
{
// "<operation> <name>" for every call a recording behaviour receives.
static std::vector<std::string> g_Calls;

// A behaviour (row Light) that joins the update, fixed-update and
// late-update lists under its execution order, records each call and runs
// an optional hook from its Update.
class RecordingBehaviour : public Behaviour
{
    NUVRA_DECLARE_STAND_IN_CLASS(RecordingBehaviour, ClassIDs::Light, Behaviour)
public:
    RecordingBehaviour(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void Update() override
    {
        g_Calls.push_back("Update " + m_Name);
        if (m_OnUpdate)
            m_OnUpdate(*this);
    }
    void FixedUpdate() override { g_Calls.push_back("FixedUpdate " + m_Name); }
    void LateUpdate() override { g_Calls.push_back("LateUpdate " + m_Name); }

    bool IsInUpdateList() const { return m_UpdateNode.IsInList(); }
    // Leaves a resolved per-frame call in the update list's slot, made
    // under the current epoch; it records "Ready <name>".
    void ResolveUpdate()
    {
        m_UpdateNode.SetReadyCall(&ReadyUpdate, this, nullptr, GetInstanceID(), GetBehaviourReadyCallEpoch());
    }
    void DropResolvedUpdate() { m_UpdateNode.ClearReadyCall(); }
    bool HasResolvedUpdate() const { return m_UpdateNode.HasReadyCall(); }
    static void ReadyUpdate(void* target, void*, int32_t)
    {
        auto* self = static_cast<RecordingBehaviour*>(target);
        g_Calls.push_back("Ready " + self->m_Name);
        if (self->m_OnUpdate)
            self->m_OnUpdate(*self);
    }

    std::string m_Name;
    int32_t m_ExecutionOrder = 0;
    std::function<void(RecordingBehaviour&)> m_OnUpdate;

protected:
    void AddToManager() override
    {
        GetBehaviourManager().AddBehaviour(m_UpdateNode, m_ExecutionOrder);
        GetFixedBehaviourManager().AddBehaviour(m_FixedNode, m_ExecutionOrder);
        GetLateBehaviourManager().AddBehaviour(m_LateNode, m_ExecutionOrder);
    }
    void RemoveFromManager() override
    {
        m_UpdateNode.RemoveFromList();
        m_FixedNode.RemoveFromList();
        m_LateNode.RemoveFromList();
    }

private:
    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedNode{this};
    BehaviourListNode m_LateNode{this};
};

template <class TransferFunction> void RecordingBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(RecordingBehaviour)

namespace
{

class BehaviourTest : public ::testing::Test
{
protected:
    BehaviourTest()
    {
        g_Calls.clear();
        InitializeBehaviourManagers();
    }
    ~BehaviourTest() override
    {
        // The managers go first: they unlink the members still in them, which
        // are alive until the game objects below are destroyed.
        CleanupBehaviourManagers();
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObject(gameObject);
        for (Behaviour* behaviour : m_Detached)
            DestroySingleObject(behaviour);
        g_Calls.clear();
    }

    RecordingBehaviour* MakeBehaviour(const char* name, int32_t executionOrder = 0)
    {
        RecordingBehaviour* behaviour = MakeObject<RecordingBehaviour>();
        behaviour->m_Name = name;
        behaviour->m_ExecutionOrder = executionOrder;
        return behaviour;
    }
    // An active game object that the behaviours join in the given order.
    GameObject* MakeActiveHolder(std::initializer_list<Component*> components)
    {
        GameObject* gameObject = MakeGameObject("Holder", {MakeObject<Transform>()}, true);
        for (Component* component : components)
            gameObject->AddComponentInternal(component);
        m_GameObjects.push_back(gameObject);
        return gameObject;
    }
    GameObject* MakeInactiveHolder(std::initializer_list<Component*> components)
    {
        GameObject* gameObject = MakeGameObject("Holder", {MakeObject<Transform>()}, false);
        for (Component* component : components)
            gameObject->AddComponentInternal(component);
        m_GameObjects.push_back(gameObject);
        return gameObject;
    }
    std::vector<std::string> RunUpdate()
    {
        g_Calls.clear();
        GetBehaviourManager().Update();
        return g_Calls;
    }

    MessageTableScope m_Table{nullptr};
    std::vector<GameObject*> m_GameObjects;
    std::vector<Behaviour*> m_Detached;
};

using Calls = std::vector<std::string>;

TEST_F(BehaviourTest, GroupsRunInAscendingExecutionOrderAndMembersInJoinOrderEveryFrame)
{
    MakeActiveHolder({MakeBehaviour("late", 100), MakeBehaviour("first", -5), MakeBehaviour("zeroA", 0),
                      MakeBehaviour("zeroB", 0)});
    const Calls expected = {"Update first", "Update zeroA", "Update zeroB", "Update late"};
    EXPECT_EQ(RunUpdate(), expected);
    EXPECT_EQ(RunUpdate(), expected);

    // Each manager kind calls its own operation on the same order.
    g_Calls.clear();
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    GetUpdateManager().Update(); // nothing joins it
    EXPECT_EQ(g_Calls,
              (Calls{"FixedUpdate first", "FixedUpdate zeroA", "FixedUpdate zeroB", "FixedUpdate late",
                     "LateUpdate first", "LateUpdate zeroA", "LateUpdate zeroB", "LateUpdate late"}));
}

TEST_F(BehaviourTest, MemberDisabledBeforeItsTurnIsSkippedInThatWalk)
{
    RecordingBehaviour* a = MakeBehaviour("a");
    RecordingBehaviour* b = MakeBehaviour("b");
    RecordingBehaviour* later = MakeBehaviour("later", 10);
    MakeActiveHolder({a, b, later});
    a->m_OnUpdate = [&](RecordingBehaviour&)
    {
        b->SetEnabled(false);     // same group, not run yet
        later->SetEnabled(false); // a later group
    };
    EXPECT_EQ(RunUpdate(), (Calls{"Update a"}));
    EXPECT_FALSE(b->IsAddedToManager());
    EXPECT_FALSE(b->IsInUpdateList());

    // Enabled again, both are back in the next walk, b now after a.
    a->m_OnUpdate = nullptr;
    b->SetEnabled(true);
    later->SetEnabled(true);
    EXPECT_EQ(RunUpdate(), (Calls{"Update a", "Update b", "Update later"}));
}

TEST_F(BehaviourTest, MemberThatDisablesAndReEnablesItselfRunsNextTimeAtTheEndOfItsGroup)
{
    RecordingBehaviour* a = MakeBehaviour("a");
    MakeActiveHolder({a, MakeBehaviour("b"), MakeBehaviour("c"), MakeBehaviour("after", 1)});
    a->m_OnUpdate = [](RecordingBehaviour& self)
    {
        self.m_OnUpdate = nullptr;
        self.SetEnabled(false);
        self.SetEnabled(true);
    };
    // Rejoining puts a into the pending list: not called again in this walk.
    EXPECT_EQ(RunUpdate(), (Calls{"Update a", "Update b", "Update c", "Update after"}));
    EXPECT_EQ(RunUpdate(), (Calls{"Update b", "Update c", "Update a", "Update after"}));
}

TEST_F(BehaviourTest, MemberEnabledDuringAWalkWaitsForTheNextOne)
{
    RecordingBehaviour* a = MakeBehaviour("a");
    RecordingBehaviour* sameGroup = MakeBehaviour("sameGroup");
    RecordingBehaviour* newGroup = MakeBehaviour("newGroup", 7); // no member has order 7 yet
    sameGroup->SetEnabled(false);
    newGroup->SetEnabled(false);
    MakeActiveHolder({a, sameGroup, newGroup});
    a->m_OnUpdate = [&](RecordingBehaviour& self)
    {
        self.m_OnUpdate = nullptr;
        sameGroup->SetEnabled(true);
        newGroup->SetEnabled(true);
    };
    EXPECT_EQ(RunUpdate(), (Calls{"Update a"}));
    EXPECT_TRUE(sameGroup->IsAddedToManager());
    EXPECT_EQ(RunUpdate(), (Calls{"Update a", "Update sameGroup", "Update newGroup"}));
}

TEST_F(BehaviourTest, MemberDestroyedDuringAWalkIsNeverCalled)
{
    // Destruction deactivates first; the walk goes on past the freed member.
    RecordingBehaviour* a = MakeBehaviour("a");
    RecordingBehaviour* doomed = MakeBehaviour("doomed");
    MakeActiveHolder({a, doomed, MakeBehaviour("c")});
    a->m_OnUpdate = [&](RecordingBehaviour& self)
    {
        self.m_OnUpdate = nullptr;
        doomed->Deactivate(kWillRemoveComponentDeactivate);
        GameObject& holder = doomed->GetGameObject();
        holder.RemoveComponentAtIndex(holder.GetComponentIndex(doomed));
        DestroySingleObject(doomed);
    };
    EXPECT_EQ(RunUpdate(), (Calls{"Update a", "Update c"}));
    EXPECT_EQ(RunUpdate(), (Calls{"Update a", "Update c"}));
}

TEST_F(BehaviourTest, MemberDestroyedWithoutBeingDeactivatedLeavesItsLists)
{
    // Guards against a freed member left linked in the update lists.
    RecordingBehaviour* a = MakeBehaviour("a");
    RecordingBehaviour* doomed = MakeBehaviour("doomed");
    GameObject* holder = MakeActiveHolder({a, doomed});
    holder->RemoveComponentAtIndex(holder->GetComponentIndex(doomed));
    DestroySingleObject(doomed);
    EXPECT_EQ(RunUpdate(), (Calls{"Update a"}));
}

TEST_F(BehaviourTest, LeavingAfterTheListIsCompactedEmptiesTheRightSlot)
{
    // Ten members; the walk keeps them packed, and members that left are
    // dropped between walks, which renumbers the others.
    std::vector<RecordingBehaviour*> members;
    for (int i = 0; i < 10; ++i)
        members.push_back(MakeBehaviour(("m" + std::to_string(i)).c_str()));
    MakeActiveHolder({members[0], members[1], members[2], members[3], members[4], members[5], members[6], members[7],
                      members[8], members[9]});
    RunUpdate();
    for (int i : {0, 3, 9}) // first, middle, last
        members[i]->SetEnabled(false);
    EXPECT_EQ(RunUpdate(), (Calls{"Update m1", "Update m2", "Update m4", "Update m5", "Update m6", "Update m7",
                                  "Update m8"}));
    // After the compaction each member leaves from its new place, also in
    // the middle of a walk, where a wrong slot would skip someone else.
    members[1]->m_OnUpdate = [&](RecordingBehaviour& self)
    {
        self.m_OnUpdate = nullptr;
        members[5]->SetEnabled(false);
        members[8]->SetEnabled(false);
    };
    EXPECT_EQ(RunUpdate(), (Calls{"Update m1", "Update m2", "Update m4", "Update m6", "Update m7"}));
    members[0]->SetEnabled(true);
    EXPECT_EQ(RunUpdate(), (Calls{"Update m1", "Update m2", "Update m4", "Update m6", "Update m7", "Update m0"}));
    members[2]->m_OnUpdate = [&](RecordingBehaviour& self)
    {
        self.m_OnUpdate = nullptr;
        members[0]->SetEnabled(false);
    };
    EXPECT_EQ(RunUpdate(), (Calls{"Update m1", "Update m2", "Update m4", "Update m6", "Update m7"}));
}

TEST_F(BehaviourTest, AResolvedCallRunsFromItsSlotUntilItIsDroppedOrTheEngineMovesTheEpoch)
{
    RecordingBehaviour* a = MakeBehaviour("a");
    RecordingBehaviour* b = MakeBehaviour("b");
    RecordingBehaviour* c = MakeBehaviour("c");
    RecordingBehaviour* d = MakeBehaviour("d");
    MakeActiveHolder({a, b, c, d});
    // A pending member has no slot yet, so there is nothing to resolve.
    a->ResolveUpdate();
    EXPECT_FALSE(a->HasResolvedUpdate());
    RunUpdate();
    a->ResolveUpdate();
    c->ResolveUpdate();
    EXPECT_EQ(RunUpdate(), (Calls{"Ready a", "Update b", "Ready c", "Update d"}));

    // b leaves; the compaction before the next walk moves c and d forward,
    // and c's resolved call moves with it.
    b->SetEnabled(false);
    EXPECT_EQ(RunUpdate(), (Calls{"Ready a", "Ready c", "Update d"}));

    // A member's call that moves the epoch retires the resolved calls after
    // it in the same walk; so does the engine attaching a component anywhere.
    d->ResolveUpdate();
    a->m_OnUpdate = [](RecordingBehaviour& self)
    {
        self.m_OnUpdate = nullptr;
        AdvanceBehaviourReadyCallEpoch();
    };
    EXPECT_EQ(RunUpdate(), (Calls{"Ready a", "Update c", "Update d"}));
    a->ResolveUpdate();
    c->ResolveUpdate();
    EXPECT_EQ(RunUpdate(), (Calls{"Ready a", "Ready c", "Update d"}));
    MakeActiveHolder({MakeBehaviour("elsewhere")});
    EXPECT_EQ(RunUpdate(), (Calls{"Update a", "Update c", "Update d", "Update elsewhere"}));

    // Dropped, or left and joined again: the member's own operation.
    a->ResolveUpdate();
    c->ResolveUpdate();
    a->DropResolvedUpdate();
    c->SetEnabled(false);
    c->SetEnabled(true);
    EXPECT_FALSE(c->HasResolvedUpdate());
    EXPECT_EQ(RunUpdate(), (Calls{"Update a", "Update d", "Update elsewhere", "Update c"}));

    // Destroyed while resolved: its slot is emptied, nothing calls it.
    c->ResolveUpdate();
    EXPECT_TRUE(c->HasResolvedUpdate());
    GameObject* holder = c->GetGameObjectPtr();
    DestroyGameObject(holder);
    m_GameObjects.erase(std::find(m_GameObjects.begin(), m_GameObjects.end(), holder));
    EXPECT_EQ(RunUpdate(), (Calls{"Update elsewhere"}));
}

TEST_F(BehaviourTest, MembersFurtherAheadThatLeaveOrAreDestroyedDuringAWalkAreSkipped)
{
    // The walk looks a few members ahead; those it has looked at can still
    // leave or be freed before their turn.
    std::vector<RecordingBehaviour*> members;
    for (int i = 0; i < 12; ++i)
        members.push_back(MakeBehaviour(("m" + std::to_string(i)).c_str()));
    GameObject* holder = MakeActiveHolder({members[0], members[1], members[2], members[3], members[4], members[5],
                                           members[6], members[7], members[8], members[9], members[10], members[11]});
    RunUpdate();
    members[1]->m_OnUpdate = [&](RecordingBehaviour& self)
    {
        self.m_OnUpdate = nullptr;
        members[5]->SetEnabled(false);
        RecordingBehaviour* doomed = members[9];
        holder->RemoveComponentAtIndex(holder->GetComponentIndex(doomed));
        DestroySingleObject(doomed);
    };
    EXPECT_EQ(RunUpdate(), (Calls{"Update m0", "Update m1", "Update m2", "Update m3", "Update m4", "Update m6",
                                  "Update m7", "Update m8", "Update m10", "Update m11"}));
}

TEST_F(BehaviourTest, WithoutMemoryForTheWalksSlotsAJoiningMemberWaitsForTheNextUpdate)
{
    RecordingBehaviour* first = MakeBehaviour("first");
    MakeActiveHolder({first});
    RunUpdate();
    // The group's slots are full, so the next member needs them to grow.
    RecordingBehaviour* joining = MakeBehaviour("joining");
    MakeActiveHolder({joining});
    {
        LogCapture log;
        ConsoleCapture console;
        FailNextAllocationsOnThisThread(kMemNewDelete, 1);
        EXPECT_EQ(RunUpdate(), (Calls{"Update first"}));
        FailNextAllocationsOnThisThread(kMemNewDelete, 0);
        EXPECT_FALSE(log.Entries().empty());
    }
    EXPECT_TRUE(joining->IsInUpdateList());
    EXPECT_EQ(RunUpdate(), (Calls{"Update first", "Update joining"}));
    // It leaves from the slot it got late.
    joining->SetEnabled(false);
    EXPECT_EQ(RunUpdate(), (Calls{"Update first"}));
}

TEST_F(BehaviourTest, OnlyAnActiveGameObjectLetsAnEnabledBehaviourJoin)
{
    RecordingBehaviour* behaviour = MakeBehaviour("b");
    GameObject* holder = MakeInactiveHolder({behaviour});
    behaviour->SetEnabled(true); // already enabled: nothing changes
    behaviour->SetEnabled(false);
    behaviour->SetEnabled(true); // changed, but the game object is inactive
    EXPECT_FALSE(behaviour->IsAddedToManager());
    EXPECT_EQ(RunUpdate(), Calls{});

    holder->SetActive(true);
    EXPECT_TRUE(behaviour->IsAddedToManager());
    EXPECT_EQ(RunUpdate(), (Calls{"Update b"}));

    holder->SetActive(false);
    EXPECT_FALSE(behaviour->IsAddedToManager());
    EXPECT_TRUE(behaviour->GetEnabled()); // deactivation keeps the switch
    EXPECT_EQ(RunUpdate(), Calls{});

    // A behaviour without a game object never joins.
    RecordingBehaviour* detached = MakeBehaviour("detached");
    m_Detached.push_back(detached);
    detached->SetEnabled(false);
    detached->SetEnabled(true);
    EXPECT_FALSE(detached->IsAddedToManager());
}

dynamic_array<uint8_t> WriteBehaviour(Behaviour& behaviour)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer(kTransferNoFlags);
    writer.GetCachedWriter().Open(&provider);
    behaviour.VirtualTransferWrite(writer);
    writer.GetCachedWriter().Finish();
    return bytes;
}

void ReadBehaviour(Behaviour& behaviour, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(kTransferNoFlags, kMemSerialization);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    behaviour.VirtualTransferRead(reader);
    EXPECT_EQ(reader.GetCachedReader().Close(), bytes.size());
}

TEST_F(BehaviourTest, StoredSwitchOfZeroKeepsTheBehaviourOutUntilEnabled)
{
    RecordingBehaviour* source = MakeBehaviour("source");
    m_Detached.push_back(source);
    const dynamic_array<uint8_t> enabledBytes = WriteBehaviour(*source);
    source->SetEnabled(false);
    const dynamic_array<uint8_t> disabledBytes = WriteBehaviour(*source);
    // The switch is one byte padded to four, after the component's fields.
    ASSERT_GE(disabledBytes.size(), 4u);
    ASSERT_EQ(enabledBytes.size(), disabledBytes.size());
    const size_t at = disabledBytes.size() - 4;
    EXPECT_EQ(std::vector<uint8_t>(enabledBytes.begin() + at, enabledBytes.end()),
              (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(disabledBytes.begin() + at, disabledBytes.end()),
              (std::vector<uint8_t>{0, 0, 0, 0}));

    RecordingBehaviour* loaded = MakeBehaviour("loaded");
    ReadBehaviour(*loaded, disabledBytes);
    EXPECT_FALSE(loaded->GetEnabled());
    MakeActiveHolder({loaded}); // awakes it on an active game object
    EXPECT_FALSE(loaded->IsAddedToManager());
    EXPECT_EQ(RunUpdate(), Calls{});

    loaded->SetEnabled(true);
    EXPECT_EQ(RunUpdate(), (Calls{"Update loaded"}));
}

TEST_F(BehaviourTest, DeletedManagerLeavesItsMembersUnlinked)
{
    // Guards against members keeping links into freed list heads: leaving
    // later would write into freed memory.
    BehaviourListNode pending;
    BehaviourListNode integrated;
    BehaviourManager* manager = NUVRA_NEW(BehaviourManager, kMemNewDelete)();
    manager->AddBehaviour(integrated, 3);
    manager->IntegrateLists();
    manager->AddBehaviour(pending, 3);
    NUVRA_DELETE(manager, kMemNewDelete);
    EXPECT_FALSE(pending.IsInList());
    EXPECT_FALSE(integrated.IsInList());
    pending.RemoveFromList();
    integrated.RemoveFromList();
}

// Regression: the heads of a new execution order's lists were used without
// checking their allocation.
TEST_F(BehaviourTest, WithoutMemoryForANewGroupTheMemberIsRefused)
{
    BehaviourListNode member;
    BehaviourManager* manager = NUVRA_NEW(BehaviourManager, kMemNewDelete)();
    LogCapture log;
    ConsoleCapture console;
    for (int failing : {1, 2}) // the group's first head, then its second
    {
        FailNextAllocationsOnThisThread(kMemNewDelete, failing);
        manager->AddBehaviour(member, 7);
        FailNextAllocationsOnThisThread(kMemNewDelete, 0);
        EXPECT_FALSE(member.IsInList()) << failing;
    }
    ASSERT_FALSE(log.Entries().empty());
    EXPECT_EQ(log.Entries()[0].m_Message.rfind("Could not allocate memory: System out of memory!\n", 0), 0u);

    // With memory the group is made and the member joins.
    manager->AddBehaviour(member, 7);
    EXPECT_TRUE(member.IsInList());
    NUVRA_DELETE(manager, kMemNewDelete);
}
} // namespace
} // namespace Nuvra::Testing
