#pragma once
// System.Threading.Thread as the game's save code uses it: a plain thread
// started with a body, a cancellation flag the body checks where it can
// stop (threads are never aborted from outside), and a join. One thread at
// a time: starting again first waits for the previous body to end. The body
// must not touch managed objects; it runs outside the managed runtime.
//
//   System::Threading::Thread worker;
//   worker.Start([](const std::atomic<bool>& cancel) { while (!cancel) ...; });
//   worker.Cancel();     // asks the body to stop; no effect on an ended body
//   worker.Join();       // also done on destruction

#include <atomic>
#include <functional>
#include <thread>

namespace System::Threading
{
class Thread
{
public:
    using Body = std::function<void(const std::atomic<bool>& cancel)>;

    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() { Join(); }

    void Start(Body body)
    {
        Join();
        m_Cancel.store(false);
        m_Started = true;
        m_Thread = std::thread([this, body = std::move(body)] { body(m_Cancel); });
    }
    void Cancel() { m_Cancel.store(true); }
    void Join()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // Whether any body was ever started on this thread object.
    bool WasStarted() const { return m_Started; }

private:
    std::thread m_Thread;
    std::atomic<bool> m_Cancel{false};
    bool m_Started = false;
};
} // namespace System::Threading
