#include "ScriptingAPI/ScriptingApiClasses.h"

#include "ScriptingAPI/AttributeHelperEngine.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/NuvraException.h"
#include "ScriptingAPI/ScriptAttributes.h"
#include "ScriptingAPI/ScriptableObject.h"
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
    Component::VorpexClass();
    Behaviour::VorpexClass();
    ScriptBehaviour::VorpexClass();
    ScriptableObject::VorpexClass();
    ISerializationCallbackReceiver::VorpexClass();
    RegisterScriptAttributeClasses();
    AttributeHelperEngine::VorpexClass();
}
} // namespace NuvraEngine
