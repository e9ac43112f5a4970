#pragma once
// CallbackArray: a fixed array of plain function pointers through which one
// engine event reaches the modules that care about it. A module registers
// its function; the event's owner calls every registered function in
// registration order.
//
//   CallbackArray<void(bool)> pauseChanged;
//   pauseChanged.Register(&OnPauseChanged);
//   pauseChanged.Invoke(true);                 // calls OnPauseChanged(true)
//   pauseChanged.Unregister(&OnPauseChanged);
//
// The array has no lock: it is registered, unregistered and run on the main
// thread. An array that is run on any thread is a ConcurrentCallbackArray.
// Instances are constant-initialised (all slots null, count 0), so an array
// may be registered into from any static initialiser.

#include <cstdint>

namespace Nuvra
{
// Logs the overflow error of a full array (mode 0x11); shared by every
// instantiation so this header need not include the log.
void ReportCallbackArrayFull();

// Removes the first of count slots holding the function; later slots move
// down, so the others keep their order. False when the function is absent.
template <class Function>
bool RemoveCallbackSlot(Function* slots, uint32_t& count, Function function)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (slots[i] != function)
            continue;
        for (uint32_t j = i + 1; j < count; ++j)
            slots[j - 1] = slots[j];
        slots[--count] = nullptr;
        return true;
    }
    return false;
}

template <class Signature>
class CallbackArray;

template <class Result, class... Arguments>
class CallbackArray<Result(Arguments...)>
{
public:
    using Function = Result (*)(Arguments...);
    static constexpr uint32_t kMaxCallback = 64;

    constexpr CallbackArray() = default;
    CallbackArray(const CallbackArray&) = delete;
    CallbackArray& operator=(const CallbackArray&) = delete;

    // Appends the function; a full array logs "Callback registration failed.
    // Increase kMaxCallback." and stays unchanged. A function already present
    // is added a second time (callers that must not do so ask Contains first).
    void Register(Function function)
    {
        if (m_Count >= kMaxCallback)
        {
            ReportCallbackArrayFull();
            return;
        }
        m_Slots[m_Count++] = function;
    }

    // Removes the first slot holding the function; later slots move down, so
    // the others keep their order. An absent function is ignored.
    void Unregister(Function function) { RemoveCallbackSlot(m_Slots, m_Count, function); }

    bool Contains(Function function) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            if (m_Slots[i] == function)
                return true;
        }
        return false;
    }

    // Calls slots 0..count-1 in order. The count is read again after each
    // call, so a function registered by a running function is called in the
    // same pass.
    template <class... Passed>
    void Invoke(Passed&&... arguments) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
            m_Slots[i](arguments...);
    }

    uint32_t GetCount() const { return m_Count; }
    Function Get(uint32_t index) const { return index < m_Count ? m_Slots[index] : nullptr; }

private:
    Function m_Slots[kMaxCallback] = {};
    uint32_t m_Count = 0;
};
} // namespace Nuvra
