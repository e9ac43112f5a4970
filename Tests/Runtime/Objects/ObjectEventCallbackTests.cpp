#include "Runtime/Objects/ObjectEventCallbacks.h"

#include "Runtime/Objects/ObjectIDMap.h"
#include "Tests/Runtime/Objects/StandInClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
namespace
{
struct Call
{
    int m_Listener;
    ObjectEventKind m_Kind;
    int32_t m_InstanceID;
    bool operator==(const Call&) const = default;
};

// A listener records its calls; some remove registrations while called.
struct Listener
{
    int m_Number;
    std::vector<Call>* m_Calls;
    Listener* m_RemoveOnCall = nullptr; // may be itself

    static void OnEvent(void* userData, Object* object, ObjectEventKind kind)
    {
        Listener* self = static_cast<Listener*>(userData);
        self->m_Calls->push_back(Call{self->m_Number, kind, object->GetInstanceID()});
        if (self->m_RemoveOnCall != nullptr)
            RemoveObjectEventCallback(object, &Listener::OnEvent, self->m_RemoveOnCall);
    }
};

Object* MakeObject()
{
    return ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
}

TEST(ObjectEventCallbacks, DestructionCallsEachCallbackOnceNewestFirst)
{
    std::vector<Call> calls;
    Listener first{1, &calls}, second{2, &calls}, third{3, &calls};
    Object* object = MakeObject();
    const int32_t id = object->GetInstanceID();
    for (Listener* listener : {&first, &second, &third})
        AddObjectEventCallback(object, &Listener::OnEvent, listener);

    DestroySingleObject(object);
    // Still registered (ID intact) while the callbacks run.
    EXPECT_EQ(calls, (std::vector<Call>{{3, kObjectEventDestroyed, id},
                                        {2, kObjectEventDestroyed, id},
                                        {1, kObjectEventDestroyed, id}}));
}

TEST(ObjectEventCallbacks, CallbacksMayRemoveThemselvesOrOthersDuringAWalk)
{
    std::vector<Call> calls;
    Listener first{1, &calls}, second{2, &calls}, third{3, &calls};
    Object* object = MakeObject();
    const int32_t id = object->GetInstanceID();
    for (Listener* listener : {&first, &second, &third})
        AddObjectEventCallback(object, &Listener::OnEvent, listener);

    // The newest removes itself: the others are still called.
    third.m_RemoveOnCall = &third;
    InvokeObjectEvent(object, kObjectEventBecameVisible);
    EXPECT_EQ(calls, (std::vector<Call>{{3, kObjectEventBecameVisible, id},
                                        {2, kObjectEventBecameVisible, id},
                                        {1, kObjectEventBecameVisible, id}}));
    EXPECT_FALSE(HasObjectEventCallback(object, &Listener::OnEvent, &third));

    // A callback removing a registration the walk has not reached yet: that
    // one is not called (and its node is not freed under the walk).
    calls.clear();
    second.m_RemoveOnCall = &first;
    InvokeObjectEvent(object, kObjectEventBecameInvisible);
    EXPECT_EQ(calls, (std::vector<Call>{{2, kObjectEventBecameInvisible, id}}));
    EXPECT_FALSE(HasObjectEventCallback(object, &Listener::OnEvent, &first));
    EXPECT_TRUE(HasObjectEventCallback(object, &Listener::OnEvent, &second));

    // Removing what is not registered does nothing.
    RemoveObjectEventCallback(object, &Listener::OnEvent, &third);
    second.m_RemoveOnCall = &second;
    calls.clear();
    DestroySingleObject(object);
    EXPECT_EQ(calls, (std::vector<Call>{{2, kObjectEventDestroyed, id}}));
}

TEST(ObjectEventCallbacks, RemovalMatchesCallbackAndUserDataAndTakesOneRegistration)
{
    std::vector<Call> calls;
    Listener listener{1, &calls};
    Listener other{2, &calls};
    Object* object = MakeObject();
    AddObjectEventCallback(object, &Listener::OnEvent, &listener);
    AddObjectEventCallback(object, &Listener::OnEvent, &listener);

    RemoveObjectEventCallback(object, &Listener::OnEvent, &other);
    RemoveObjectEventCallback(object, &Listener::OnEvent, &listener);
    EXPECT_TRUE(HasObjectEventCallback(object, &Listener::OnEvent, &listener));
    InvokeObjectEvent(object, kObjectEventAnimatorReleasesBindings);
    EXPECT_EQ(calls.size(), 1u);

    RemoveObjectEventCallback(object, &Listener::OnEvent, &listener);
    EXPECT_FALSE(object->HasEventCallbacks());
    DestroySingleObject(object);
    EXPECT_EQ(calls.size(), 1u);
}

// A listener that destroys the object it hears about, on one event kind.
struct Destroyer
{
    int m_Number;
    std::vector<Call>* m_Calls;
    ObjectEventKind m_DestroyOn;

    static void OnEvent(void* userData, Object* object, ObjectEventKind kind)
    {
        Destroyer* self = static_cast<Destroyer*>(userData);
        self->m_Calls->push_back(Call{self->m_Number, kind, object->GetInstanceID()});
        if (kind == self->m_DestroyOn)
            DestroySingleObject(object);
    }
};

// Regression: the destroyed walk released the nodes (and the object went)
// while the outer walk still held its next node and the object.
TEST(ObjectEventCallbacks, DestroyingTheObjectFromAnotherEventEndsThatWalkSafely)
{
    std::vector<Call> calls;
    Listener first{1, &calls}, third{3, &calls};
    Destroyer second{2, &calls, kObjectEventBecameVisible};
    Object* object = MakeObject();
    const int32_t id = object->GetInstanceID();
    AddObjectEventCallback(object, &Listener::OnEvent, &first);
    AddObjectEventCallback(object, &Destroyer::OnEvent, &second);
    AddObjectEventCallback(object, &Listener::OnEvent, &third);
    // The outermost walk runs inside another walk of the same object, so
    // removed nodes are still linked when the destruction comes.
    third.m_RemoveOnCall = &third;

    InvokeObjectEvent(object, kObjectEventBecameVisible);
    // Every listener still registered hears of the destruction once; the
    // rest of the visible pass is not run for a destroyed object.
    EXPECT_EQ(calls, (std::vector<Call>{{3, kObjectEventBecameVisible, id},
                                        {2, kObjectEventBecameVisible, id},
                                        {2, kObjectEventDestroyed, id},
                                        {1, kObjectEventDestroyed, id}}));
    EXPECT_EQ(FindInObjectIDMap(id), nullptr);

    // The freed nodes went back to the pool: a new object's registrations
    // (likely at the same addresses) behave normally.
    calls.clear();
    Object* next = MakeObject();
    AddObjectEventCallback(next, &Listener::OnEvent, &first);
    InvokeObjectEvent(next, kObjectEventBecameInvisible);
    EXPECT_EQ(calls, (std::vector<Call>{{1, kObjectEventBecameInvisible, next->GetInstanceID()}}));
    DestroySingleObject(next);
}

// Each object's destroyed listener destroys the next object of a chain.
struct ChainLink
{
    std::vector<int32_t>* m_Heard;
    int32_t m_NextID;

    static void OnEvent(void* userData, Object* object, ObjectEventKind kind)
    {
        ChainLink* self = static_cast<ChainLink*>(userData);
        if (kind != kObjectEventDestroyed)
            return;
        self->m_Heard->push_back(object->GetInstanceID());
        if (Object* next = FindInObjectIDMap(self->m_NextID))
            DestroySingleObject(next);
    }
};

// Regression: destroyed notices nested deeper than the event nesting limit
// were dropped while the nodes were released.
TEST(ObjectEventCallbacks, DestroyedNoticesAreNeverDroppedHoweverDeeplyNested)
{
    constexpr int kChainLength = 100;
    std::vector<Object*> chain;
    for (int i = 0; i < kChainLength; ++i)
        chain.push_back(MakeObject());
    std::vector<int32_t> heard;
    std::vector<ChainLink> links(kChainLength);
    for (int i = 0; i < kChainLength; ++i)
    {
        links[i] = ChainLink{&heard, i + 1 < kChainLength ? chain[i + 1]->GetInstanceID() : 0};
        AddObjectEventCallback(chain[i], &ChainLink::OnEvent, &links[i]);
    }
    std::vector<int32_t> expected;
    for (Object* object : chain)
        expected.push_back(object->GetInstanceID());

    LogCapture log;
    DestroySingleObject(chain[0]);
    EXPECT_EQ(heard, expected);
    EXPECT_TRUE(log.Entries().empty());
}

// An event that sets off the same event on its object without end.
void ReinvokeVisible(void* userData, Object* object, ObjectEventKind kind)
{
    ++*static_cast<int*>(userData);
    InvokeObjectEvent(object, kind);
}

TEST(ObjectEventCallbacks, RunawayRecursionOfOtherKindsStopsAtTheLimitWithOneError)
{
    int calls = 0;
    Object* object = MakeObject();
    AddObjectEventCallback(object, &ReinvokeVisible, &calls);
    LogCapture log;
    InvokeObjectEvent(object, kObjectEventBecameVisible);
    EXPECT_EQ(calls, 64);
    ASSERT_EQ(log.Entries().size(), 1u);
    // The limit is per runaway: a later one reports again.
    calls = 0;
    InvokeObjectEvent(object, kObjectEventBecameVisible);
    EXPECT_EQ(calls, 64);
    EXPECT_EQ(log.Entries().size(), 2u);
    RemoveObjectEventCallback(object, &ReinvokeVisible, &calls);
    DestroySingleObject(object);
}
} // namespace
} // namespace Nuvra::Testing
