/*
 * Creates managed exceptions and throws them as C++ exceptions. The Raise functions end in the
 * overload taking an object, which adds a stack trace if needed and throws a ManagedException.
 * That wrapper refers to the object through a strong handle, which it frees when destroyed.
 */
#include "Platform/Vorpex/ManagedException.h"

#include "Platform/Vorpex/GCHandle.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/StackTrace.h"

namespace Nuvra::Vorpex
{
ManagedException::ManagedException(System::Exception* exception)
    : m_Handle(GCHandleNew(exception, GCHandleKind::kStrong))
{
}

// A copy takes a handle of its own, because each destructor frees the one it holds; sharing it
// would free it twice.
ManagedException::ManagedException(const ManagedException& other)
    : m_Handle(GCHandleNew(other.GetException(), GCHandleKind::kStrong))
{
}

ManagedException::~ManagedException()
{
    GCHandleFree(m_Handle);
}

System::Exception* ManagedException::GetException() const
{
    return static_cast<System::Exception*>(GCHandleTarget(m_Handle));
}

System::Exception* NewException(ScriptingClass* exceptionClass, const char* message)
{
    // A null class or one outside the System.Exception hierarchy falls back to System.Exception,
    // which keeps the cast below valid.
    if (exceptionClass == nullptr || !exceptionClass->DerivesFrom(System::Exception::VorpexClass()))
        exceptionClass = System::Exception::VorpexClass();
    auto* exception = static_cast<System::Exception*>(AllocateObject(exceptionClass));
    if (exception != nullptr && message != nullptr)
        exception->m_Message = NewString(message);
    return exception;
}

void RaiseException(System::Exception* exception)
{
    // With no managed frames on the stack, the trace stays null. A null exception skips this step
    // and is still thrown.
    if (exception != nullptr && exception->m_StackTrace == nullptr && GetStackDepth() > 0)
        exception->m_StackTrace = NewString(FormatCurrentStackTrace(0).c_str());
    throw ManagedException(exception);
}

void RaiseException(ScriptingClass* exceptionClass, const char* message)
{
    RaiseException(NewException(exceptionClass, message));
}

void RaiseOverflowException()
{
    RaiseException(System::OverflowException::VorpexClass(), "Arithmetic operation resulted in an overflow.");
}

void RaiseOutOfMemoryException()
{
    // Made without a message: the heap that just failed may fail again, and
    // the exception's own allocation must not recurse into this function.
    RaiseException(static_cast<System::Exception*>(AllocateObject(System::OutOfMemoryException::VorpexClass())));
}
} // namespace Nuvra::Vorpex
