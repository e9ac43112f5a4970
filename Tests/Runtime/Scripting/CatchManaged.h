/*
 * Runs a callable and turns a managed exception it raises into a plain record of class, namespace
 * and message that a test can compare.
 */
#pragma once
// What a call raised as a managed exception, for tests.
//
//   const RaisedException raised = CatchManaged([] { Wrapper::Invoke(); });
//   EXPECT_EQ(raised.m_ClassName, "MissingMethodException");

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ScriptingServices.h"

#include <string>

namespace Nuvra::ScriptingTests
{
struct RaisedException
{
    bool m_WasRaised = false;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_Message;
};

// Only Vorpex::ManagedException is caught; a C++ exception of another type passes on to the
// caller. When nothing is raised, m_WasRaised stays false and the strings stay empty.
template <class Call>
RaisedException CatchManaged(Call call)
{
    RaisedException result;
    try
    {
        call();
    }
    catch (const Vorpex::ManagedException& raised)
    {
        System::Exception* exception = raised.GetException();
        result.m_WasRaised = true;
        result.m_ClassName = ScriptingClassName(ScriptingObjectClass(exception));
        result.m_Namespace = ScriptingClassNamespace(ScriptingObjectClass(exception));
        // Copied into a std::string, so the result holds no managed object.
        result.m_Message = Vorpex::StringToUtf8(exception->GetMessage()).c_str();
    }
    return result;
}
} // namespace Nuvra::ScriptingTests
