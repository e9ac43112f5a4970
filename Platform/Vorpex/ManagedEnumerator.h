#pragma once
// Managed enumerators written as C++20 coroutines: the iterator blocks of
// scripts, and the coroutines the engine steps frame by frame.
//
// A function returning Vorpex::ManagedEnumerator is a coroutine. Calling it
// runs nothing yet and yields a managed CoroutineEnumerator
// (System.Collections.IEnumerator): each MoveNext runs the body up to its
// next co_yield and answers true, or false once the body has returned;
// Current is the last yielded object.
//
//   Vorpex::ManagedEnumerator Spawn(int32_t count)
//   {
//       Enemy* leader = Vorpex::New<Enemy>();   // a local: kept alive by the frame
//       for (int32_t i = 0; i < count; ++i)
//           co_yield Vorpex::New<Enemy>();
//       co_yield leader;
//   }
//   CoroutineEnumerator* spawn = Spawn(3);
//   while (spawn->MoveNext())
//       Place(spawn->get_Current());
//
// The frame lives on the collected heap and only the enumerator points to
// it, so managed objects held by its locals stay alive between steps while
// the enumerator does. A frame whose body has returned, raised, or been
// stopped (Stop) is destroyed at once, running its locals' destructors; an
// enumerator dropped unfinished destroys its frame in its finaliser, on the
// main thread's finaliser drain. An exception raised inside a step leaves
// MoveNext towards its caller, and the enumerator is finished.
//
// Inside the body the rules of Vorpex.h hold as for any function: managed
// references in locals and parameters are fine (the frame is scanned),
// never in standard containers. A body must not step or stop its own
// enumerator.

#include "Platform/Vorpex/ClassRegistration.h"

#include <coroutine>
#include <exception>

namespace System::Collections
{
class IEnumerator
{
    VORPEX_INTERFACE(IEnumerator)
    virtual bool MoveNext() = 0;
    virtual System::Object* get_Current() = 0;

protected:
    ~IEnumerator() = default;
};
} // namespace System::Collections

namespace Nuvra::Vorpex
{
class CoroutineEnumerator : public System::Object, public System::Collections::IEnumerator
{
    VORPEX_CLASS(CoroutineEnumerator, System::Object)
    bool MoveNext() override;
    System::Object* get_Current() override { return m_Current; }
    // Ends the body where it stands: its frame is destroyed and MoveNext
    // answers false from now on.
    void Stop();
    bool IsFinished() const { return m_Frame == nullptr; }
    // The collector found the enumerator unreachable: an unfinished frame
    // is destroyed so that its locals release what they hold.
    void Finalize() { DestroyFrame(); }

    System::Object* m_Current;
    void* m_Frame; // the coroutine frame (collected memory), null once finished
    bool m_IsRunning;

private:
    void DestroyFrame();
};

class ManagedEnumerator
{
public:
    struct promise_type
    {
        // Frames come from the collected heap, scanned for references.
        static void* operator new(size_t size);
        // The collector reclaims the frame once nothing points to it.
        static void operator delete(void*) noexcept {}

        ManagedEnumerator get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(System::Object* value) noexcept;
        void return_void() noexcept {}
        // Kept, and raised again by MoveNext once the resume has returned:
        // the body then runs on to its final suspension with its locals
        // destroyed once. (Rethrowing from here leaves the frame's state to
        // the compiler: one build destroyed the locals again with the frame.)
        void unhandled_exception() noexcept { m_Raised = std::current_exception(); }

        CoroutineEnumerator* m_Enumerator = nullptr;
        std::exception_ptr m_Raised;
    };

    CoroutineEnumerator* Get() const { return m_Enumerator; }
    operator CoroutineEnumerator*() const { return m_Enumerator; }

private:
    explicit ManagedEnumerator(CoroutineEnumerator* enumerator) : m_Enumerator(enumerator) {}
    CoroutineEnumerator* m_Enumerator;
};
} // namespace Nuvra::Vorpex
