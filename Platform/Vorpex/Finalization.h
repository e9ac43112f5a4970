#pragma once
// Finalisers: how a managed object that owns native data (a file, a
// coroutine frame, a native record) gives it back once the collector finds
// the object unreachable.
//
// A managed class opts in by declaring `void Finalize()`; every instance is
// registered when it is allocated. The collector only queues finalisable
// objects it finds unreachable (keeping them and everything they reach
// alive); they run when the main thread drains the queue at its fixed point
// of the frame, never on a background thread and never inside an
// allocation. Finalisable objects that reach each other, even in a cycle,
// are all finalised, in no particular order: a finaliser must not rely on
// another finalisable object not having been finalised already.
//
//   class NativeFile : public System::Object
//   {
//       VORPEX_CLASS(NativeFile, System::Object)
//       void Finalize() { CloseNativeFile(m_Descriptor); }
//       int32_t m_Descriptor;
//   };
//   ...
//   RunPendingFinalizers();   // main thread, once per frame

#include <cstddef>

namespace System
{
class Object;
}

namespace Nuvra::Vorpex
{
// Registers the object's class finaliser with the collector (done by the
// allocator for classes that declare Finalize()).
void RegisterFinalizer(System::Object* object);

// Runs every queued finaliser, including ones queued by finalisers that run
// meanwhile, and answers how many ran. Main thread only: from any other
// thread it asserts and runs nothing. An exception that escapes a finaliser
// raises the domain's unhandled-exception event (not terminating) and the
// drain goes on with the next finaliser.
size_t RunPendingFinalizers();
// True while RunPendingFinalizers runs finalisers on this (the main)
// thread: the drain stands in for a finaliser thread, so reports of
// unhandled exceptions made meanwhile treat the thread as that one.
bool IsRunningFinalizers();
// True when unreachable finalisable objects wait for RunPendingFinalizers.
bool HasPendingFinalizers();
} // namespace Nuvra::Vorpex
