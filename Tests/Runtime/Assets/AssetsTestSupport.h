#pragma once
// Shared pieces of the preload tests: an operation that records what its
// halves do, a continuation that records how it ran, and a fixture that
// gives each test a fresh preload manager.

#include "Runtime/Assets/PreloadManager.h"
#include "Runtime/Assets/PreloadManagerOperation.h"
#include "Runtime/Core/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

namespace Nuvra
{
class InstanceIDLookup;
class Object;
}

namespace Nuvra::Testing
{
// What the operations of a test did, in order. Any thread appends.
class OperationTrace
{
public:
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Performed.clear();
        m_Integrated.clear();
        m_Destroyed.clear();
    }
    void Append(std::string& list, const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        list += name;
    }
    std::string Performed() { return Read(m_Performed); }
    std::string Integrated() { return Read(m_Integrated); }
    std::string Destroyed() { return Read(m_Destroyed); }

    std::string m_Performed;
    std::string m_Integrated;
    std::string m_Destroyed;

private:
    std::string Read(const std::string& list)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return list;
    }
    std::mutex m_Mutex;
};

class RecordingOperation final : public PreloadManagerOperation
{
public:
    static constexpr float kPerformedProgress = 0.5f;

    RecordingOperation(std::string name, OperationTrace& trace) : m_Name(std::move(name)), m_Trace(trace) {}
    ~RecordingOperation() override { m_Trace.Append(m_Trace.m_Destroyed, m_Name); }

    void Perform() override
    {
        m_Trace.Append(m_Trace.m_Performed, m_Name);
        m_Progress.store(kPerformedProgress, std::memory_order_relaxed);
    }
    void IntegrateMainThread() override
    {
        m_Trace.Append(m_Trace.m_Integrated, m_Name);
        if (m_OnIntegrate)
            m_OnIntegrate();
    }
    bool GetAllowSceneActivation() const override { return m_AllowActivation.load(); }
    bool MustCompleteNow() override { return m_MustCompleteNow; }
    bool MayContinueWithoutIntegration() override { return m_MayContinue; }

    std::atomic<bool> m_AllowActivation{true};
    bool m_MustCompleteNow = false;
    bool m_MayContinue = true;
    std::function<void()> m_OnIntegrate;

private:
    std::string m_Name;
    OperationTrace& m_Trace;
};

// A coroutine's continuation as the scripting bridge installs it.
struct ContinuationRecord
{
    AsyncOperation* m_Operation;
    int m_Resumed = 0;
    int m_CleanedUp = 0;
    bool m_DoneWhenResumed = false;

    static void Resume(Object*, void* userData)
    {
        ContinuationRecord& record = *static_cast<ContinuationRecord*>(userData);
        ++record.m_Resumed;
        record.m_DoneWhenResumed = record.m_Operation->IsDone();
    }
    static void Cleanup(void* userData) { ++static_cast<ContinuationRecord*>(userData)->m_CleanedUp; }
};

// A fresh preload manager per test, destroyed (its thread stopped) after it.
class PreloadManagerTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingOperation* MakeOperation(const std::string& name);
    // Runs frames (the manager's main-thread step) until the condition holds.
    void RunFramesUntil(const std::function<bool()>& condition);

    OperationTrace m_Trace;
    // A live object for continuations to resume.
    Object* m_Behaviour = nullptr;
    InstanceIDLookup* m_PreviousLookup = nullptr;
};
} // namespace Nuvra::Testing
