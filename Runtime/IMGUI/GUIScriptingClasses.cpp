/*
 * Finds the managed GUI classes and methods, keeps them in one static table and wraps calls into
 * managed helpers. The first request fills the table, which then stays as it is until
 * ReleaseGUIScriptingClasses empties it; the request after that looks everything up again. A
 * pointer copied out of the table must therefore not be kept across a release.
 */
#include "Runtime/IMGUI/GUIScriptingClasses.h"

#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingClassLookup.h"
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace Nuvra
{
namespace
{
constexpr const char* kGUINamespace = "NuvraEngine";
constexpr int kAnyParameterCount = -1;

GUIScriptingClasses s_Classes;
bool s_Built = false;

ScriptingClassPtr FindGUIClass(const char* name)
{
    return FindScriptingClass(kEngineAssemblyName, kGUINamespace, name);
}

ScriptingMethodPtr FindGUIMethod(const char* className, const char* methodName)
{
    ScriptingClassPtr klass = FindGUIClass(className);
    return klass != nullptr ? ScriptingClassFindMethod(klass, methodName, kAnyParameterCount) : nullptr;
}
} // namespace

const GUIScriptingClasses& GetGUIScriptingClasses()
{
    if (!s_Built)
    {
        s_Classes.m_MakeMasterEventCurrent = FindGUIMethod("Event", "Internal_MakeMasterEventCurrent");
        s_Classes.m_CallWindowDelegate = FindGUIMethod("GUI", "CallWindowDelegate");
        s_Classes.m_GUISkin = FindGUIClass("GUISkin");
        s_Classes.m_GUIStyle = FindGUIClass("GUIStyle");
        s_Classes.m_GetGUITargetAttrValue = FindGUIMethod("GUITargetAttribute", "GetGUITargetAttrValue");
        s_Classes.m_EndGUIFromException = FindGUIMethod("GUIUtility", "EndGUIFromException");
        s_Classes.m_BeginGUI = FindGUIMethod("GUIUtility", "BeginGUI");
        s_Classes.m_EndGUI = FindGUIMethod("GUIUtility", "EndGUI");
        s_Classes.m_SliderState = FindGUIClass("SliderState");
        // The flag, not the pointers, marks the table as filled, so an entry that was absent stays
        // null without a new search at each call.
        s_Built = true;
    }
    return s_Classes;
}

void InvokeGUIHelper(ScriptingMethodPtr method, std::initializer_list<int32_t> arguments)
{
    ScriptingInvocation invocation(method);
    if (!invocation.HasMethod())
        return;
    for (int32_t argument : arguments)
        invocation.m_Arguments.AddInt(argument);
    // A raised exception ends in this local, so the caller cannot tell a failed call from a
    // successful one.
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(exception);
}

bool InvokeEndGUIFromException(ScriptingObjectPtr thrown)
{
    // Goes through the getter, so the table is filled even when this is the first use of it.
    ScriptingInvocation invocation(GetGUIScriptingClasses().m_EndGUIFromException);
    if (!invocation.HasMethod())
        return false;
    invocation.m_Arguments.AddObject(thrown);
    ScriptingObjectPtr exception = nullptr;
    return invocation.InvokeReturningBool(exception);
}

void ReleaseGUIScriptingClasses()
{
    s_Classes = GUIScriptingClasses();
    s_Built = false;
}
} // namespace Nuvra
