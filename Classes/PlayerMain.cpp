// nuvra-player: the process entry point of the application shell.
//
// The player runs in a window (the desktop backend) when SDL's video
// start-up finds a display, and headless otherwise or with "-headless"; it
// prints one line saying which. Either way the bundle folder is the
// program's folder (its "Data" beside it), frames render with OpenGL ES
// through EGL ("-gles2": OpenGL ES 2 only; "-pngframes 30,60": those
// frames are written as PNG into the current folder). Headless, time comes
// from the virtual clock and after "-frames N" display-link frames (300 by
// default) the application terminates; in a window time is real and the
// run lasts until the window closes (or "-frames N").

#include "Classes/Desktop/DesktopPlatform.h"
#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/ShellInit.h"
#include "Content/Sample/Scripts/SampleScripts.h"
#include "Platform/Waypath/RegisterWaypathClasses.h"
#include "Runtime/Animation/Bindings/AnimationBindings.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Assets/AssetsModule.h"
#include "Runtime/Assets/Bindings/AssetsBindings.h"
#include "Runtime/Assets/RegisterAssetsClasses.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Lighting/Bindings/LightingBindings.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/RegisterLightingClasses.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Particles/RegisterParticlesClasses.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/VR/VRModule.h"
#include "Runtime/Text/Bindings/TextBindings.h"
#include "Runtime/Text/RegisterTextClasses.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <SDL.h>

#include <cstdio>

namespace
{
bool s_Windowed = false;

// The engine modules this program links.
void RegisterLinkedModules(Nuvra::ModuleCallbackRegistry& registry)
{
    Nuvra::RegisterAssetsModule(registry);
    Nuvra::RegisterLightingModule(registry);
    Nuvra::RegisterPhysicsModule(registry);
    Nuvra::RegisterVRModule(registry);
    Nuvra::RegisterTextModule(registry);
}

int RunPlayer(int argc, char** argv)
{
    // Before the engine starts: its class initialisation starts the physics kit.
    Nuvra::RegisterPhysicsClasses();
    Nuvra::InstallPhysicsBindings();
    Nuvra::RegisterAssetsClasses();
    Nuvra::InstallAssetsBindings();
    Nuvra::RegisterLightingClasses();
    Nuvra::InstallLightingBindings();
    Nuvra::RegisterAnimationClasses();
    Nuvra::InstallAnimationBindings();
    Nuvra::RegisterTextClasses();
    Nuvra::InstallTextBindings();
    Nuvra::RegisterParticlesClasses();
    // The OpenGL ES device, made for the API the shell selects.
    Nuvra::RegisterGfxDeviceGLES();
    // The managed API's classes, so that look-ups by name find them, and the
    // content's script classes, in the image listed after the engine's.
    NuvraEngine::RegisterScriptingApiClasses();
    Game::RegisterSampleScripts();
    Nuvra::RegisterWaypathClasses();
    return s_Windowed ? Nuvra::RunDesktopApplication(argc, argv) : Nuvra::RunHeadlessApplication(argc, argv);
}
} // namespace

int main(int argc, char** argv)
{
    // Decided before the engine reads any time: headless, every time it
    // reads, from its first reading on, is virtual.
    s_Windowed = Nuvra::DesktopDisplayAvailable(argc, argv);
    if (s_Windowed)
    {
        std::printf("Running in a window (SDL video driver %s)\n", SDL_GetCurrentVideoDriver());
    }
    else
    {
        std::printf("Running headless (no display)\n");
        Nuvra::InstallHeadlessClock();
    }
    std::fflush(stdout);
    Nuvra::SetPlayerStaticModules(&RegisterLinkedModules);
    return Nuvra::ShellMain(argc, argv, RunPlayer);
}
