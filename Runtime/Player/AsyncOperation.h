#pragma once
// AsyncOperation: the base of every asynchronous operation (scene loads,
// asset-bundle and resource requests). Reference counted; done once it has
// completed; and it may carry one continuation, normally the resumption of
// the script coroutine that yielded it.
//
//   AsyncOperation::SetCoroutineCallback(operation, &ResumeCoroutine, behaviour,
//                                        coroutine, &ReleaseCoroutine);
//   ...                                              // the operation completes
//   AsyncOperation::InvokeCoroutineCallback(operation);   // main thread
//
// The continuation is bound to its behaviour by instance ID: when the
// behaviour has been destroyed meanwhile the callback is skipped, but the
// clean-up always runs, exactly once per installed continuation. The three
// continuation operations run on the main thread; a loader thread only
// marks the operation done.

#include "Runtime/Core/Memory/MemLabel.h"

#include <atomic>
#include <cstdint>

namespace Nuvra
{
class Object;

class AsyncOperation
{
public:
    using CoroutineCallback = void (*)(Object* behaviour, void* userData);
    using CoroutineCleanup = void (*)(void* userData);

    // One reference, held by the creator. label is the one the operation was
    // allocated with; the last Release frees it with that label.
    explicit AsyncOperation(MemLabel label) : m_Label(label) {}
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    void AddRef() { m_ReferenceCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last one destroys and frees the operation.
    static void Release(AsyncOperation* operation);

    // The queries scripts see, in the order every operation answers them.
    virtual bool IsDone() const { return m_IsDone.load(std::memory_order_acquire); }
    // 0 to 1; each kind of operation knows its own.
    virtual float GetProgress() const = 0;
    virtual int32_t GetPriority() const { return 0; }
    virtual void SetPriority(int32_t) {}
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool) {}

    void SetDone() { m_IsDone.store(true, std::memory_order_release); }

    // Stores the continuation; the behaviour is kept by its instance ID (0
    // without one). All nulls clear it without running anything.
    static void SetCoroutineCallback(AsyncOperation* operation, CoroutineCallback callback, Object* behaviour,
                                     void* userData, CoroutineCleanup cleanup);
    // Runs the continuation: the callback when its behaviour still exists,
    // then the clean-up. Nothing without a continuation.
    static void InvokeCoroutineCallback(AsyncOperation* operation);
    // Drops the continuation: runs only its clean-up.
    static void CleanupCoroutineCallback(AsyncOperation* operation);

    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    // Whether the continuation installed is the one for userData.
    bool HasCoroutineCallbackFor(const void* userData) const
    {
        return m_CoroutineCallback != nullptr && m_CoroutineUserData == userData;
    }

private:
    struct Continuation
    {
        CoroutineCallback m_Callback;
        CoroutineCleanup m_Cleanup;
        void* m_UserData;
        int32_t m_BehaviourInstanceID;
    };
    Continuation TakeContinuation();

    // Any thread may retain and release: the count is atomic, and the
    // release that reaches zero acquires every other thread's writes before
    // the operation is destroyed.
    std::atomic<int32_t> m_ReferenceCount{1};
    std::atomic<bool> m_IsDone{false};
    MemLabel m_Label;

    // The continuation; main thread only.
    CoroutineCallback m_CoroutineCallback = nullptr;
    CoroutineCleanup m_CoroutineCleanup = nullptr;
    void* m_CoroutineUserData = nullptr;
    int32_t m_CoroutineBehaviourInstanceID = 0;
};
} // namespace Nuvra
