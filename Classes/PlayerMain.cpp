// nuvra-player: the process entry point of the application shell.
//
// The shell's entry sequence runs the player over the headless backend:
// the bundle folder is the program's folder (its "Data" beside it), time
// comes from the virtual clock, frames render with OpenGL ES through EGL
// ("-gles2": OpenGL ES 2 only; "-pngframes 30,60": those frames are written
// as PNG into the current folder), and after "-frames N" display-link
// frames (300 by default) the application terminates.

#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/ShellInit.h"
#include "Content/Sample/Scripts/SampleScripts.h"
#include "Runtime/Assets/AssetsModule.h"
#include "Runtime/Assets/Bindings/AssetsBindings.h"
#include "Runtime/Assets/RegisterAssetsClasses.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/VR/VRModule.h"
#include "Runtime/Text/RegisterTextClasses.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace
{
// The engine modules this program links.
void RegisterLinkedModules(Nuvra::ModuleCallbackRegistry& registry)
{
    Nuvra::RegisterAssetsModule(registry);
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
    Nuvra::RegisterTextClasses();
    // The OpenGL ES device, made for the API the shell selects.
    Nuvra::RegisterGfxDeviceGLES();
    // The managed API's classes, so that look-ups by name find them, and the
    // content's script classes, in the image listed after the engine's.
    NuvraEngine::RegisterScriptingApiClasses();
    Game::RegisterSampleScripts();
    return Nuvra::RunHeadlessApplication(argc, argv);
}
} // namespace

int main(int argc, char** argv)
{
    // Every time the engine reads, from its first reading on, is virtual.
    Nuvra::InstallHeadlessClock();
    Nuvra::SetPlayerStaticModules(&RegisterLinkedModules);
    return Nuvra::ShellMain(argc, argv, RunPlayer);
}
