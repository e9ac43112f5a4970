#include "ScriptingAPI/Platform/InputScreenClasses.h"

#include "ScriptingAPI/Platform/Screen.h"

namespace NuvraEngine
{
void RegisterInputScreenClasses()
{
    Screen::VorpexClass();
    Resolution::VorpexClass();
    Nuvra::Vorpex::ClassOf<ScreenOrientation>();
}
} // namespace NuvraEngine
