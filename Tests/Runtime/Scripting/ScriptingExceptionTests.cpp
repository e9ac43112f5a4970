// Raising managed exceptions from native code.

#include "Runtime/Scripting/ScriptingExceptions.h"

#include "Tests/Runtime/Scripting/CatchManaged.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra
{
namespace
{
using namespace ScriptingTests;

// Text that is too long is shortened rather than refused: 6000 characters go in and 5119 come out.
// As they are all the same letter, the test checks the length but not which end was cut.
TEST(RaisingExceptions, NuvraExceptionComesFromTheFirstScriptAssemblyAndIsCutAt5119Characters)
{
    const std::string longText(6000, 'x');
    const RaisedException raised = CatchManaged([&] { RaiseNuvraException("%s", longText.c_str()); });
    EXPECT_EQ(raised.m_Namespace, "NuvraEngine");
    EXPECT_EQ(raised.m_ClassName, "NuvraException");
    EXPECT_EQ(raised.m_Message, std::string(5119, 'x'));
}

// The engine assembly is open here, but in second place. The fallback still happens, which shows
// that NuvraException is looked for in the first entry only.
TEST(RaisingExceptions, WithoutAnEngineAssemblyNuvraExceptionFallsBackToTheRootException)
{
    // A first assembly that failed to open has no NuvraException: the
    // message still reaches the script.
    ScopedScriptAssemblies assemblies({nullptr, "NuvraEngine.dll"});
    const RaisedException raised = CatchManaged([] { RaiseNuvraException("lost %d", 7); });
    EXPECT_EQ(raised.m_ClassName, "Exception");
    EXPECT_EQ(raised.m_Message, "lost 7");
}

TEST(RaisingExceptions, TheSystemExceptionsCarryTheirClassAndFormattedMessage)
{
    struct Case
    {
        // The raisers in the table share this printf-like signature, so one format and one set of
        // arguments serves for them all.
        void (*m_Raise)(const char*, ...);
        const char* m_Namespace;
        const char* m_ClassName;
    };
    const Case cases[] = {
        {&RaiseIndexOutOfRangeException, "System", "IndexOutOfRangeException"},
        {&RaiseNullReferenceException, "System", "NullReferenceException"},
        {&RaiseArgumentException, "System", "ArgumentException"},
        {&RaiseInvalidOperationException, "System", "InvalidOperationException"},
        {&RaiseSecurityException, "System.Security", "SecurityException"},
    };
    for (const Case& c : cases)
    {
        const RaisedException raised = CatchManaged([&] { c.m_Raise("child %d of %s", 3, "root"); });
        EXPECT_EQ(raised.m_Namespace, c.m_Namespace);
        EXPECT_EQ(raised.m_ClassName, c.m_ClassName);
        EXPECT_EQ(raised.m_Message, "child 3 of root");
    }
    // Stands outside the table because this raiser takes the namespace and class name as arguments
    // ahead of the format.
    const RaisedException named =
        CatchManaged([] { RaiseManagedException("System", "InvalidCastException", "cast %s", "failed"); });
    EXPECT_EQ(named.m_ClassName, "InvalidCastException");
    EXPECT_EQ(named.m_Message, "cast failed");
}

// The checks differ in their message: the object form leaves it empty, while the pointer and
// handle forms say "(null)". A handle counts as null when it is 0.
TEST(RaisingExceptions, NullChecksRaiseNullReferenceExceptions)
{
    const RaisedException forObject = CatchManaged([] { RaiseNullReferenceForObject(nullptr); });
    EXPECT_EQ(forObject.m_ClassName, "NullReferenceException");
    EXPECT_EQ(forObject.m_Message, "");

    const RaisedException forPointer = CatchManaged([] { RequireNonNullPointer(nullptr); });
    EXPECT_EQ(forPointer.m_ClassName, "NullReferenceException");
    EXPECT_EQ(forPointer.m_Message, "(null)");
    EXPECT_EQ(CatchManaged([] { RequireNonNullHandle(0); }).m_Message, "(null)");

    // Values that pass come back unchanged, so a check can wrap an expression in place; 42 is
    // merely a handle other than 0.
    int value = 0;
    EXPECT_EQ(RequireNonNullPointer(&value), &value);
    EXPECT_EQ(RequireNonNullHandle(42), 42);
}
} // namespace
} // namespace Nuvra
