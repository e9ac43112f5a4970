/*
 * Formats a printf-style message into a fixed stack buffer and raises it as a managed exception of
 * a class looked up by namespace and name. The variadic raisers share their body through macros,
 * because va_start has to run in the variadic function itself. Classes come from the core library
 * image, except NuvraException, which comes from the first script assembly. The two RequireNonNull
 * helpers sit on top and turn a null into a raise.
 */
#include "Runtime/Scripting/ScriptingExceptions.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Runtime/Scripting/ScriptAssemblyImages.h"

#include <cstdio>

namespace Nuvra
{
namespace
{
constexpr const char* kNullArgumentMessage = "(null)";

// On the stack: raising must not depend on a heap that may have failed. The
// runtime copies the text into the exception before it is thrown.
struct ExceptionMessage
{
    char m_Text[kExceptionMessageBufferSize];

    void Format(const char* format, va_list arguments)
    {
        // vsnprintf bounds the write by the buffer size and ends the text with a zero, so a long
        // message is cut, not overrun. It must not be handed a null format, hence the replacement.
        vsnprintf(m_Text, sizeof(m_Text), format != nullptr ? format : "", arguments);
    }
};

ScriptingClassPtr CoreLibraryClass(const char* namespaceName, const char* className)
{
    return ScriptingClassFromName(ScriptingCoreLibraryImage(), namespaceName, className);
}

// A class the runtime does not know is raised as System.Exception.
#define NUVRA_RAISE_FORMATTED(klass)                                                                       \
    ExceptionMessage message;                                                                              \
    va_list arguments;                                                                                     \
    va_start(arguments, format);                                                                           \
    message.Format(format, arguments);                                                                     \
    va_end(arguments);                                                                                     \
    Vorpex::RaiseException((klass), message.m_Text)

// NUVRA_RAISE_FORMATTED needs the last named parameter of the enclosing function to be called
// format. It declares its locals without a scope of its own, so it fits only once in a function
// body.
#define NUVRA_RAISE_SYSTEM_EXCEPTION(function, namespaceName, className)                                   \
    void function(const char* format, ...)                                                                 \
    {                                                                                                      \
        NUVRA_RAISE_FORMATTED(CoreLibraryClass(namespaceName, className));                                 \
    }
} // namespace

void RaiseManagedExceptionV(const char* namespaceName, const char* className, const char* format, va_list arguments)
{
    // The caller has already started the list, so the macro with its own va_start cannot be used
    // here.
    ExceptionMessage message;
    message.Format(format, arguments);
    Vorpex::RaiseException(CoreLibraryClass(namespaceName, className), message.m_Text);
}

void RaiseManagedException(const char* namespaceName, const char* className, const char* format, ...)
{
    NUVRA_RAISE_FORMATTED(CoreLibraryClass(namespaceName, className));
}

void RaiseNuvraException(const char* format, ...)
{
    // When the script assembly's image is not there, a null class goes to the raise, which then
    // falls back to System.Exception.
    ScriptingImagePtr image = GetScriptAssemblyImage(0);
    NUVRA_RAISE_FORMATTED(image != nullptr ? ScriptingClassFromName(image, "NuvraEngine", "NuvraException") : nullptr);
}

NUVRA_RAISE_SYSTEM_EXCEPTION(RaiseIndexOutOfRangeException, "System", "IndexOutOfRangeException")
NUVRA_RAISE_SYSTEM_EXCEPTION(RaiseNullReferenceException, "System", "NullReferenceException")
NUVRA_RAISE_SYSTEM_EXCEPTION(RaiseArgumentException, "System", "ArgumentException")
NUVRA_RAISE_SYSTEM_EXCEPTION(RaiseInvalidOperationException, "System", "InvalidOperationException")
NUVRA_RAISE_SYSTEM_EXCEPTION(RaiseSecurityException, "System.Security", "SecurityException")

void RaiseNullReferenceForObject(ScriptingObjectPtr object)
{
    // There is no text to format, so this goes straight to the raise without filling a message
    // buffer.
    Vorpex::RaiseException(CoreLibraryClass("System", "NullReferenceException"), "");
}

void* RequireNonNullPointer(void* pointer)
{
    // The raise does not return, so the return below is reached only with a usable pointer.
    if (pointer == nullptr)
        RaiseNullReferenceException("%s", kNullArgumentMessage);
    return pointer;
}

intptr_t RequireNonNullHandle(intptr_t value)
{
    // Only 0 counts as null; any other value, negative ones included, comes back unchanged.
    if (value == 0)
        RaiseNullReferenceException("%s", kNullArgumentMessage);
    return value;
}
} // namespace Nuvra
