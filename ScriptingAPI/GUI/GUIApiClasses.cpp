#include "ScriptingAPI/GUI/GUIApiClasses.h"

#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayoutHooks.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"

namespace NuvraEngine
{
void RegisterGUIApiClasses()
{
    RegisterObjectStackApiClasses();
    RegisterEventApiClasses();
    RegisterGUIUtilityApiClasses();
    RegisterGUILayoutHooksApiClasses();
    RegisterGUIContentApiClasses();
    RegisterGUIStyleApiClasses();
    RegisterGUISkinApiClasses();
}
} // namespace NuvraEngine
