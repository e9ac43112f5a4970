/*
 * Brings the registration of the immediate-mode GUI's managed classes together behind one
 * function, which only calls the register function of each group in turn, from the object stack
 * and events up to the controls and layout.
 */
#include "ScriptingAPI/GUI/GUIApiClasses.h"

#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutHooks.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/SliderHandler.h"
#include "ScriptingAPI/GUI/TextEditState.h"

namespace NuvraEngine
{
// A new group of GUI classes joins the others by getting its own call here.
void RegisterGUIApiClasses()
{
    RegisterObjectStackApiClasses();
    RegisterEventApiClasses();
    RegisterGUIUtilityApiClasses();
    RegisterGUILayoutHooksApiClasses();
    RegisterGUIContentApiClasses();
    RegisterGUIStyleApiClasses();
    RegisterGUISkinApiClasses();
    RegisterTextEditStateApiClasses();
    RegisterSliderHandlerApiClasses();
    RegisterGUIControlsApiClasses();
    RegisterGUILayoutApiClasses();
    RegisterGUILayoutControlsApiClasses();
}
} // namespace NuvraEngine
