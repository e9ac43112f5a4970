#include "ScriptingAPI/ScriptingApiClasses.h"

#include "ScriptingAPI/NuvraException.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/SetupCoroutine.h"
#include "ScriptingAPI/StackTraceUtility.h"
#include "ScriptingAPI/UnhandledExceptionHandler.h"

namespace NuvraEngine
{
void RegisterScriptingApiClasses()
{
    Object::VorpexClass();
    NuvraException::VorpexClass();
    StackTraceUtility::VorpexClass();
    UnhandledExceptionHandler::VorpexClass();
    SetupCoroutine::VorpexClass();
}
} // namespace NuvraEngine
