#pragma once
// Managed exceptions: the core library's exception classes, and the C++
// exception that carries one through native frames.
//
// Raising throws Vorpex::ManagedException, which holds the managed exception
// object through a strong GC handle (a C++ exception object lives in memory
// the collector does not scan). Invocation boundaries catch it and hand the
// managed object on as their exception out value.
//
//   RaiseException(kOverflowException, "Arithmetic operation resulted in an overflow.");
//   ...
//   catch (const Vorpex::ManagedException& raised) { System::Exception* exception = raised.GetException(); }

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"

#include <cstdint>

namespace System
{
class Exception : public Object
{
    VORPEX_CLASS(Exception, Object)
    String* GetMessage() const { return m_Message; }
    Exception* GetInnerException() const { return m_InnerException; }
    // The runtime's text of the frames the exception was first raised
    // through (StackTrace.h); null when it was never raised from managed code.
    String* GetStackTrace() const { return m_StackTrace; }
    // The result code a constructor set (0 for exceptions the runtime made).
    int32_t get_HResult() const { return m_HResult; }

    String* m_Message;
    Exception* m_InnerException;
    String* m_StackTrace;
    int32_t m_HResult;
};

class SystemException : public Exception
{
    VORPEX_CLASS(SystemException, Exception)
};

class ArithmeticException : public SystemException
{
    VORPEX_CLASS(ArithmeticException, SystemException)
};

class OverflowException : public ArithmeticException
{
    VORPEX_CLASS(OverflowException, ArithmeticException)
};

class OutOfMemoryException : public SystemException
{
    VORPEX_CLASS(OutOfMemoryException, SystemException)
};
} // namespace System

namespace Nuvra::Vorpex
{
class ManagedException
{
public:
    explicit ManagedException(System::Exception* exception);
    ManagedException(const ManagedException& other);
    ManagedException& operator=(const ManagedException&) = delete;
    ~ManagedException();

    System::Exception* GetException() const;

private:
    uint32_t m_Handle;
};

// A new exception of the class (System.Exception or a class derived from
// it) with the message; the constructor is not run. Null when the heap is
// exhausted.
System::Exception* NewException(ScriptingClass* exceptionClass, const char* message);

// Raising records the exception's stack-trace text the first time (a
// rethrow keeps the original frames).
[[noreturn]] void RaiseException(System::Exception* exception);
// Raises a new exception of the class with the message.
[[noreturn]] void RaiseException(ScriptingClass* exceptionClass, const char* message);
[[noreturn]] void RaiseOverflowException();
[[noreturn]] void RaiseOutOfMemoryException();
} // namespace Nuvra::Vorpex
