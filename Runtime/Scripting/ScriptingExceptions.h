#pragma once
// Raising managed exceptions from native code. Internal-call bodies use
// these to report failures to the script that called them; none returns.
//
//   if (index >= count)
//       RaiseIndexOutOfRangeException("Index %d is out of range (%d children)", index, count);
//   Transform* transform = static_cast<Transform*>(RequireNonNullPointer(GetCachedNativePointer(self)));
//
// Messages are printf-formatted into a 5,120-byte buffer: a longer message
// is cut to 5,119 characters. The exception travels to the managed caller
// as a C++ exception (Vorpex::ManagedException); only code entered from
// managed code may raise, and nothing between the raise and the caller may
// hold a lock or own memory that is not released by unwinding.

#include "Platform/Vorpex/ScriptingServices.h"

#include <cstdarg>

namespace Nuvra
{
inline constexpr size_t kExceptionMessageBufferSize = 5120;

// An exception of the class library's class of that namespace and name.
[[noreturn]] void RaiseManagedException(const char* namespaceName, const char* className, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void RaiseManagedExceptionV(const char* namespaceName, const char* className, const char* format,
                                         va_list arguments) __attribute__((format(printf, 3, 0)));
// NuvraEngine.NuvraException, from the first script assembly's image.
[[noreturn]] void RaiseNuvraException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseInvalidOperationException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// System.NullReferenceException with an empty message: the receiver of an
// internal call is null or its native object is gone.
[[noreturn]] void RaiseNullReferenceForObject(ScriptingObjectPtr object);

// The argument when it is not null (or 0); otherwise raises
// System.NullReferenceException "(null)".
void* RequireNonNullPointer(void* pointer);
intptr_t RequireNonNullHandle(intptr_t value);
} // namespace Nuvra
