#include "Runtime/Objects/ObjectEventCallbacks.h"

#include "Tests/Runtime/Objects/StandInClasses.h"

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
} // namespace
} // namespace Nuvra::Testing
