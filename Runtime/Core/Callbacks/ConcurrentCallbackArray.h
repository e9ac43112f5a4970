#pragma once
// ConcurrentCallbackArray: a CallbackArray that any thread may run while
// other threads register and unregister (the log's callbacks: every thread
// that logs runs them, and modules add and remove theirs at any time).
//
//   ConcurrentCallbackArray<void(const char*)> onMessage;
//   onMessage.Register(&Record);               // any thread
//   onMessage.Invoke("hello");                 // any thread, concurrently
//   onMessage.Unregister(&Record);             // returns once no other thread
//                                              // can still be calling Record
//
// Same rules as CallbackArray: 64 slots, the overflow error, order kept on
// removal, and a run re-reads the count after each call, so a function
// registered meanwhile is called in the same pass. What the lock adds:
// - each slot is read under the lock and called outside it, so callbacks on
//   different threads run side by side and may themselves log, register or
//   unregister without deadlocking on the array;
// - Unregister waits until every run that began before the removal has
//   finished (a grace period), so the owner may free what its callback uses
//   as soon as Unregister returns. The wait is skipped when Unregister is
//   called from inside a run on the same thread (it cannot wait for itself);
//   and an owner must not unregister while holding a lock its callback takes.
//
// Constant-initialised like CallbackArray, so static initialisers may use it.

#include "Runtime/Core/Callbacks/CallbackArray.h"

#include <cstdint>
#include <mutex>

namespace Nuvra
{
// The type-independent part: slots hold generic function pointers, which the
// typed front below converts back to their one real type.
class ConcurrentCallbackSlots
{
public:
    using AnyFunction = void (*)();
    static constexpr uint32_t kMaxCallback = 64;

    constexpr ConcurrentCallbackSlots() = default;
    ConcurrentCallbackSlots(const ConcurrentCallbackSlots&) = delete;
    ConcurrentCallbackSlots& operator=(const ConcurrentCallbackSlots&) = delete;

    void Register(AnyFunction function);
    void Unregister(AnyFunction function);
    bool Contains(AnyFunction function) const;
    uint32_t GetCount() const;

    // A run: BeginRun, then Get for index 0 upwards until it answers null,
    // then EndRun with what BeginRun returned.
    uint32_t BeginRun();
    // The function in slot index, or null once index reaches the count.
    AnyFunction Get(uint32_t index) const;
    void EndRun(uint32_t runParity);

private:
    void WaitForRunsInFlight();

    // Lock order: m_GracePeriodMutex, then m_Mutex. m_Mutex is held only for
    // a few loads and stores, never across a callback or a wait.
    mutable std::mutex m_Mutex;
    std::mutex m_GracePeriodMutex; // one grace period at a time
    AnyFunction m_Slots[kMaxCallback] = {};
    uint32_t m_Count = 0;
    // Runs count themselves in the counter of the current epoch's parity. A
    // grace period moves the epoch on and waits for the old parity's counter
    // to reach zero; new runs count in the other one, so the wait ends.
    uint32_t m_Epoch = 0;
    uint32_t m_ActiveRuns[2] = {0, 0};
};

template <class Signature>
class ConcurrentCallbackArray;

template <class Result, class... Arguments>
class ConcurrentCallbackArray<Result(Arguments...)>
{
public:
    using Function = Result (*)(Arguments...);
    static constexpr uint32_t kMaxCallback = ConcurrentCallbackSlots::kMaxCallback;

    constexpr ConcurrentCallbackArray() = default;

    void Register(Function function) { m_Slots.Register(ToAny(function)); }
    void Unregister(Function function) { m_Slots.Unregister(ToAny(function)); }
    bool Contains(Function function) const { return m_Slots.Contains(ToAny(function)); }
    uint32_t GetCount() const { return m_Slots.GetCount(); }

    template <class... Passed>
    void Invoke(Passed&&... arguments)
    {
        RunScope run(m_Slots);
        for (uint32_t i = 0;; ++i)
        {
            const ConcurrentCallbackSlots::AnyFunction slot = m_Slots.Get(i);
            if (slot == nullptr)
                break;
            reinterpret_cast<Function>(slot)(arguments...);
        }
    }

private:
    // Ends the run however the pass is left (a managed exception travelling
    // through a callback must not leave a grace period waiting forever).
    class RunScope
    {
    public:
        explicit RunScope(ConcurrentCallbackSlots& slots) : m_Slots(slots), m_Parity(slots.BeginRun()) {}
        ~RunScope() { m_Slots.EndRun(m_Parity); }
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

    private:
        ConcurrentCallbackSlots& m_Slots;
        const uint32_t m_Parity;
    };

    static ConcurrentCallbackSlots::AnyFunction ToAny(Function function)
    {
        return reinterpret_cast<ConcurrentCallbackSlots::AnyFunction>(function);
    }

    ConcurrentCallbackSlots m_Slots;
};
} // namespace Nuvra
