#pragma once
// PreloadManagerOperation: the base of every operation the preload manager
// runs. Its two halves run on two threads: Perform on the loader thread,
// then IntegrateMainThread on the main thread, after which the operation is
// done. CanIntegrate lets an operation spread main-thread work of its own
// over several frames before it is integrated.
//
//   class ReadThing final : public PreloadManagerOperation
//   {
//       void Perform() override { ... }              // loader thread
//       void IntegrateMainThread() override { ... }  // main thread
//   };
//   ReadThing* operation = NUVRA_NEW(ReadThing, kMemNewDelete)();
//   GetPreloadManager().QueueOperation(operation);
//   ...                                             // frames pass
//   operation->IsDone();
//   AsyncOperation::Release(operation);
//
// The state moves 0 (queued) -> 1 (performed, written by the loader thread)
// -> 2 (integrated, written by the main thread); each write is sequentially
// consistent, so whoever reads a state also sees everything done before it.

#include "Runtime/Player/AsyncOperation.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
enum PreloadOperationState : int32_t
{
    kPreloadOperationQueued = 0,
    kPreloadOperationPerformed = 1,
    kPreloadOperationIntegrated = 2,
};

class PreloadManagerOperation : public AsyncOperation
{
public:
    // Made with NUVRA_NEW and kMemNewDelete (the label the last Release frees with).
    PreloadManagerOperation() : AsyncOperation(kMemNewDelete) {}

    bool IsDone() const override { return GetState() == kPreloadOperationIntegrated; }
    float GetProgress() const override { return m_Progress.load(std::memory_order_relaxed); }
    int32_t GetPriority() const override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int32_t priority) override { m_Priority.store(priority, std::memory_order_relaxed); }
    bool GetAllowSceneActivation() const override { return true; }
    void SetAllowSceneActivation(bool) override {}

    // Loader thread.
    virtual void Perform() = 0;
    // Main thread, before integration, with the frame's remaining budget in
    // milliseconds; may do time-sliced work itself. False: not yet.
    virtual bool CanIntegrate(int32_t budgetMilliseconds)
    {
        (void)budgetMilliseconds;
        return true;
    }
    // Main thread: the second half.
    virtual void IntegrateMainThread() {}
    // True makes the whole preload queue finish within the current frame.
    virtual bool MustCompleteNow() { return false; }
    // False makes the loader thread wait until this one has been integrated
    // before it performs anything else.
    virtual bool MayContinueWithoutIntegration() { return true; }

    PreloadOperationState GetState() const
    {
        return static_cast<PreloadOperationState>(m_State.load(std::memory_order_acquire));
    }
    // A sequentially consistent store: everything the writing thread did
    // before is visible to a thread that reads the new state, and the two
    // threads' state writes are seen in one order.
    void SetState(PreloadOperationState state) { m_State.store(state, std::memory_order_seq_cst); }

protected:
    // Progress is written on the loader thread and read anywhere.
    std::atomic<float> m_Progress{0.0f};

private:
    std::atomic<int32_t> m_State{kPreloadOperationQueued};
    std::atomic<int32_t> m_Priority{0};
};
} // namespace Nuvra
