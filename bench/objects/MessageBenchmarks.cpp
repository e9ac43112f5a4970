// Sending one engine message to a game object with 8 components, all of
// whose class handles it (one matrix bit test and one indirect call per
// component), against a loop of direct virtual calls over the same
// components doing the same work.

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Nuvra::Bench
{
constexpr int kComponentCount = 8;

// A component of a concrete class deriving from Component (the MeshFilter row).
class CountingComponent : public Component
{
    NUVRA_DECLARE_STAND_IN_CLASS(CountingComponent, ClassIDs::MeshFilter, Component)
public:
    CountingComponent(MemLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    virtual void OnLayersChanged() { ++m_Count; }
    uint64_t m_Count = 0;
};

template <class TransferFunction>
void CountingComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(CountingComponent)
} // namespace Nuvra::Bench

namespace Nuvra
{
namespace
{
using Bench::CountingComponent;
using Bench::kComponentCount;

void OnLayersChangedHandler(Object& receiver, int32_t, const MessageData&)
{
    static_cast<CountingComponent&>(receiver).OnLayersChanged();
}

struct MessageFixture
{
    GameObject* m_GameObject = nullptr;
    std::vector<Component*> m_Components;
};

// Made once: the message table with the handler, and the game object.
MessageFixture& GetMessageFixture()
{
    static MessageFixture* fixture = [] {
        GameObject::InitializeClass();
        CreateMessageHandler();
        RegisterMessageHandler(CountingComponent::kClassID, kOnLayersChanged, &OnLayersChangedHandler, kMessageParameterNone);
        BuildMessageTable();
        auto* made = new MessageFixture();
        made->m_GameObject = static_cast<GameObject*>(ProduceObject(ClassIDs::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
        for (int i = 0; i < kComponentCount; ++i)
        {
            Object* component = CountingComponent::Produce(kMemBaseObject, kCreateObjectDefault);
            RegisterRuntimeObject(component);
            made->m_GameObject->AddComponentInternal(static_cast<Component*>(component));
            made->m_Components.push_back(static_cast<Component*>(component));
        }
        return made;
    }();
    return *fixture;
}

void SendMessage8_SendMessageAny(benchmark::State& state)
{
    GameObject& gameObject = *GetMessageFixture().m_GameObject;
    const MessageData data;
    for (auto _ : state)
    {
        gameObject.SendMessageAny(kOnLayersChanged, data);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponentCount);
}

void SendMessage8_VirtualCall(benchmark::State& state)
{
    const std::vector<Component*>& components = GetMessageFixture().m_Components;
    for (auto _ : state)
    {
        for (Component* component : components)
            static_cast<CountingComponent*>(component)->OnLayersChanged();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponentCount);
}

BENCHMARK(SendMessage8_SendMessageAny)->Name("SendMessage8Components/send_message_any");
BENCHMARK(SendMessage8_VirtualCall)->Name("SendMessage8Components/virtual_call");
} // namespace
} // namespace Nuvra
