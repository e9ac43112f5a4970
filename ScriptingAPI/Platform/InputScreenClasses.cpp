/*
 * Asks for the managed class of each input, screen and device type in one pass, so a single call
 * to RegisterInputScreenClasses covers the whole group; no result is kept here.
 */
#include "ScriptingAPI/Platform/InputScreenClasses.h"

#include "ScriptingAPI/Platform/Cursor.h"
#include "ScriptingAPI/Platform/Display.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/Platform/TouchScreenKeyboard.h"

namespace NuvraEngine
{
void RegisterInputScreenClasses()
{
    Input::VorpexClass();
    Touch::VorpexClass();
    Nuvra::Vorpex::ClassOf<KeyCode>();
    Nuvra::Vorpex::ClassOf<TouchPhase>();
    Nuvra::Vorpex::ClassOf<IMECompositionMode>();
    TouchScreenKeyboard::VorpexClass();
    TouchScreenKeyboard_InternalConstructorHelperArguments::VorpexClass();
    Nuvra::Vorpex::ClassOf<TouchScreenKeyboardType>();
    Cursor::VorpexClass();
    Nuvra::Vorpex::ClassOf<CursorLockMode>();
    Screen::VorpexClass();
    Resolution::VorpexClass();
    // An enum cannot carry a static VorpexClass function, so ScreenOrientation, DeviceType and the
    // two texture format enums are reached through ClassOf instead.
    Nuvra::Vorpex::ClassOf<ScreenOrientation>();
    Display::VorpexClass();
    Display::DisplaysUpdatedHandler::VorpexClass();
    SystemInfo::VorpexClass();
    Nuvra::Vorpex::ClassOf<DeviceType>();
    Nuvra::Vorpex::ClassOf<TextureFormat>();
    Nuvra::Vorpex::ClassOf<RenderTextureFormat>();
}
} // namespace NuvraEngine
