// The per-frame lists. One update walk over 10k behaviours in a
// BehaviourManager (list moves around each call, so members may leave and
// join mid-walk) against a loop of virtual calls over a std::vector of the
// same behaviours. One DelayedCallManager pass over 10k pending repeating
// calls, of which a tenth is due each pass (each run: an instance-ID look-up,
// the callback, the record re-inserted at its next time), against a
// std::priority_queue doing the same look-ups, pops, calls and pushes.

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <queue>
#include <vector>

namespace Nuvra::Bench
{
constexpr int kBehaviourCount = 10000;
constexpr int kPendingCallCount = 10000;
// Calls are spread evenly over one second and repeat every second; each pass
// advances the clock by a tenth of it.
constexpr double kCallSpread = 1.0;
constexpr double kPassStep = 0.1;

// A behaviour (the Light row) that counts its Update calls.
class CountingBehaviour : public Behaviour
{
    NUVRA_DECLARE_STAND_IN_CLASS(CountingBehaviour, ClassIDs::Light, Behaviour)
public:
    CountingBehaviour(MemLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void Update() override { ++m_Count; }
    void Join(BaseBehaviourManager& manager) { manager.AddBehaviour(m_UpdateNode, 0); }

    uint64_t m_Count = 0;

protected:
    void AddToManager() override {}
    void RemoveFromManager() override { m_UpdateNode.RemoveFromList(); }

private:
    BehaviourListNode m_UpdateNode{this};
};

template <class TransferFunction> void CountingBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
NUVRA_IMPLEMENT_OBJECT_CLASS(CountingBehaviour)
} // namespace Nuvra::Bench

namespace Nuvra
{
namespace
{
using Bench::CountingBehaviour;

struct UpdateWalkFixture
{
    BehaviourManager* m_Manager = nullptr;
    std::vector<Behaviour*> m_Behaviours;
};

// Made once: 10k behaviours, all in one manager and in one vector.
UpdateWalkFixture& GetUpdateWalkFixture()
{
    static UpdateWalkFixture* fixture = []
    {
        auto* made = new UpdateWalkFixture();
        made->m_Manager = NUVRA_NEW(BehaviourManager, kMemNewDelete)();
        for (int i = 0; i < Bench::kBehaviourCount; ++i)
        {
            auto* behaviour = static_cast<CountingBehaviour*>(
                CountingBehaviour::Produce(kMemBaseObject, kCreateObjectDefault));
            RegisterRuntimeObject(behaviour);
            behaviour->Join(*made->m_Manager);
            made->m_Behaviours.push_back(behaviour);
        }
        made->m_Manager->IntegrateLists();
        return made;
    }();
    return *fixture;
}

void UpdateWalk_BehaviourManager(benchmark::State& state)
{
    BehaviourManager& manager = *GetUpdateWalkFixture().m_Manager;
    for (auto _ : state)
    {
        manager.Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Bench::kBehaviourCount);
}

void UpdateWalk_VirtualCall(benchmark::State& state)
{
    const std::vector<Behaviour*>& behaviours = GetUpdateWalkFixture().m_Behaviours;
    for (auto _ : state)
    {
        for (Behaviour* behaviour : behaviours)
            behaviour->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Bench::kBehaviourCount);
}

// A clock the benchmark moves by hand.
class BenchClock final : public TimeManagerInterface
{
public:
    double GetFixedTime() const override { return m_Time; }
    double GetFrameTime() const override { return m_Time; }
    double GetActiveTime() const override { return m_Time; }
    int32_t GetFrameCount() const override { return 0; }
    double m_Time = 0.0;
};

uint64_t s_CallsRun = 0;

void CountCall(Object*, void*)
{
    ++s_CallsRun;
}

void DelayedCallUpdate_Manager(benchmark::State& state)
{
    BenchClock clock;
    TimeManagerInterface* previous = SetTimeManagerInterface(&clock);
    auto* manager = static_cast<DelayedCallManager*>(
        ProduceObject(ClassIDs::DelayedCallManager, 0, kMemBaseObject, kCreateObjectDefault));
    Object* owner = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    for (int i = 0; i < Bench::kPendingCallCount; ++i)
    {
        const float delay = static_cast<float>(Bench::kCallSpread * i / Bench::kPendingCallCount);
        manager->CallDelayed(&CountCall, owner->GetInstanceID(), nullptr, nullptr, kRunDynamicFrameRate,
                             delay, static_cast<float>(Bench::kCallSpread));
    }
    const uint64_t before = s_CallsRun;
    for (auto _ : state)
    {
        clock.m_Time += Bench::kPassStep;
        manager->Update(kRunDynamicFrameRate);
    }
    state.SetItemsProcessed(static_cast<int64_t>(s_CallsRun - before));
    DestroySingleObject(manager);
    DestroySingleObject(owner);
    SetTimeManagerInterface(previous);
}

struct QueuedCall
{
    double m_Time;
    uint64_t m_Sequence; // creation order among equal times
    float m_RepeatRate;
    void (*m_Callback)(Object*, void*);
    void* m_UserData;
};

struct LaterCall
{
    bool operator()(const QueuedCall& a, const QueuedCall& b) const
    {
        return a.m_Time != b.m_Time ? a.m_Time > b.m_Time : a.m_Sequence > b.m_Sequence;
    }
};

void DelayedCallUpdate_PriorityQueue(benchmark::State& state)
{
    Object* owner = ProduceObject(ClassIDs::EditorExtension, 0, kMemBaseObject, kCreateObjectDefault);
    const int32_t ownerID = owner->GetInstanceID();
    std::priority_queue<QueuedCall, std::vector<QueuedCall>, LaterCall> queue;
    uint64_t sequence = 0;
    for (int i = 0; i < Bench::kPendingCallCount; ++i)
    {
        const double delay = static_cast<float>(Bench::kCallSpread * i / Bench::kPendingCallCount);
        queue.push(
            QueuedCall{delay, sequence++, static_cast<float>(Bench::kCallSpread), &CountCall, nullptr});
    }
    double now = 0.0;
    const uint64_t before = s_CallsRun;
    for (auto _ : state)
    {
        now += Bench::kPassStep;
        while (!queue.empty() && queue.top().m_Time <= now)
        {
            QueuedCall call = queue.top();
            queue.pop();
            call.m_Callback(FindInObjectIDMap(ownerID), call.m_UserData);
            call.m_Time += call.m_RepeatRate;
            call.m_Sequence = sequence++;
            queue.push(call);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(s_CallsRun - before));
    DestroySingleObject(owner);
}

BENCHMARK(UpdateWalk_BehaviourManager)->Name("UpdateWalk10k/behaviour_manager");
BENCHMARK(UpdateWalk_VirtualCall)->Name("UpdateWalk10k/virtual_call");
BENCHMARK(DelayedCallUpdate_Manager)->Name("DelayedCallUpdate10kPending/delayed_call_manager");
BENCHMARK(DelayedCallUpdate_PriorityQueue)->Name("DelayedCallUpdate10kPending/priority_queue");
} // namespace
} // namespace Nuvra
