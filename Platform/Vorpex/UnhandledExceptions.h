#pragma once
// The domain's unhandled-exception event: how managed code learns of an
// exception that no managed code caught.
//
//   void OnUnhandled(System::Object* sender, System::UnhandledExceptionEventArgs* args);
//   AddUnhandledExceptionHandler(&OnUnhandled);
//   ...
//   NotifyUnhandledException(exception, true);   // the runtime, where an exception escapes
//
// Handlers run on the thread where the exception escaped; an exception a
// handler raises itself ends the report and is dropped, so reporting cannot
// recurse.

#include "Platform/Vorpex/ClassRegistration.h"

namespace System
{
class UnhandledExceptionEventArgs : public Object
{
    VORPEX_CLASS(UnhandledExceptionEventArgs, Object)
    Object* get_ExceptionObject() const { return m_ExceptionObject; }
    bool get_IsTerminating() const { return m_IsTerminating; }

    Object* m_ExceptionObject;
    bool m_IsTerminating;
};
} // namespace System

namespace Nuvra::Vorpex
{
using UnhandledExceptionHandler = void (*)(System::Object* sender, System::UnhandledExceptionEventArgs* args);

// A handler already subscribed is not added twice.
void AddUnhandledExceptionHandler(UnhandledExceptionHandler handler);
void RemoveUnhandledExceptionHandler(UnhandledExceptionHandler handler);
// Calls every subscribed handler (the sender is null: the domain has no
// managed object of its own) with the exception. Any attached thread.
void NotifyUnhandledException(System::Object* exception, bool isTerminating);
} // namespace Nuvra::Vorpex
