#include "Classes/PlayerProgram.h"

#include "Classes/Desktop/DesktopPlatform.h"
#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/PlayerModules.h"
#include "Classes/PlayerSeams.h"
#include "Classes/ShellInit.h"
#include "Classes/Video/FullScreenVideo.h"
#include "Kits/EventAudio/Integration/RegisterEventAudioIntegrationClasses.h"
#include "Kits/Joyline/RegisterJoylineClasses.h"
#include "Kits/Kite/RegisterKiteClasses.h"
#include "Kits/Video/RegisterVideoClasses.h"
#include "Kits/Waypath/RegisterWaypathClasses.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Player/PlayerStartup.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <SDL.h>

#include <cstdio>

namespace Nuvra
{
namespace
{
bool s_Windowed = false;
ContentClassRegistration s_RegisterContentClasses = nullptr;

int RunApplication(int argc, char** argv)
{
    PreparePlayerProgram(s_RegisterContentClasses);
    // "-video <clip>": a clip of the Data folder (or a URL) played full
    // screen over the paused game before its first frame.
    if (HasCommandLineOption("video"))
        SetStartupVideo(GetCommandLineOptionValue("video").c_str());
    const int exitCode = s_Windowed ? RunDesktopApplication(argc, argv) : RunHeadlessApplication(argc, argv);
    RemovePlayerSeams();
    return exitCode;
}
} // namespace

void PreparePlayerProgram(ContentClassRegistration registerContentClasses)
{
    // Before the engine starts: its class initialisation starts the physics kits.
    RegisterPlayerModuleClasses();
    InstallPlayerModuleBindings();
    // The OpenGL ES device, made for the API the shell selects.
    RegisterGfxDeviceGLES();
    // The managed API's classes, so that look-ups by name find them, and the
    // content's script classes, in the image listed after the engine's.
    NuvraEngine::RegisterScriptingApiClasses();
    // The UI toolkit's managed classes, in the content image, before the
    // content's own, which may derive from them.
    RegisterKiteClasses();
    if (registerContentClasses != nullptr)
        registerContentClasses();
    // The path-finding kit's managed classes, in the content image.
    RegisterWaypathClasses();
    // The video player's managed classes, in the content image.
    RegisterVideoClasses();
    // The input kit's managed classes, in the content image.
    RegisterJoylineClasses();
    // The game's event audio classes, in the content image.
    RegisterEventAudioIntegrationClasses();
    InstallPlayerSeams();
}

int RunPlayerProgram(int argc, char** argv, ContentClassRegistration registerContentClasses)
{
    // Decided before the engine reads any time: headless, every time it
    // reads, from its first reading on, is virtual.
    s_Windowed = DesktopDisplayAvailable(argc, argv);
    if (s_Windowed)
    {
        std::printf("Running in a window (SDL video driver %s)\n", SDL_GetCurrentVideoDriver());
    }
    else
    {
        std::printf("Running headless (no display)\n");
        InstallHeadlessClock();
    }
    std::fflush(stdout);
    s_RegisterContentClasses = registerContentClasses;
    SetPlayerStaticModules(&RegisterPlayerModules);
    return ShellMain(argc, argv, RunApplication);
}
} // namespace Nuvra
