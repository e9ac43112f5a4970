/*
 * Gathers what the linked engine modules contribute to a player in three separate passes: their
 * classes, their script bindings and their start-up callbacks. The first two passes are fixed
 * lists of calls, while the third walks a constant table and lets each entry add its callbacks to
 * the registry it is given. The lists do not match one to one, so a new module has to be
 * considered for each of them. The procedural texture kit has no registration function elsewhere
 * in use here, so its callbacks are defined alongside the table.
 */
#include "Classes/PlayerModules.h"

#include "Kits/Video/VideoModule.h"
#include "Platform/ProceduralKit/KitSubstanceBinding.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Bindings/AnimationBindings.h"
#include "Runtime/Animation/RegisterAnimationClasses.h"
#include "Runtime/Assets/AssetsModule.h"
#include "Runtime/Assets/Bindings/AssetsBindings.h"
#include "Runtime/Assets/RegisterAssetsClasses.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Bindings/AudioBindings.h"
#include "Runtime/Audio/RegisterAudioClasses.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Camera/Bindings/CameraBindings.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/IMGUI/Bindings/IMGUIBindings.h"
#include "Runtime/IMGUI/IMGUIModuleObject.h"
#include "Runtime/Lighting/Bindings/LightingBindings.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Lighting/RegisterLightingClasses.h"
#include "Runtime/Network/Bindings/NetworkBindings.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Particles/Bindings/ParticlesBindings.h"
#include "Runtime/Particles/ParticlesModule.h"
#include "Runtime/Particles/RegisterParticlesClasses.h"
#include "Runtime/Physics/Bindings/PhysicsBindings.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"
#include "Runtime/Physics2D/Bindings/Physics2DBindings.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/RegisterPhysics2DClasses.h"
#include "Runtime/Player/VR/VRModule.h"
#include "Runtime/Text/Bindings/TextBindings.h"
#include "Runtime/Text/RegisterTextClasses.h"
#include "Runtime/Text/TextRenderingModule.h"
#include "Runtime/Textures/Procedural/SubstanceKit.h"
#include "ScriptingAPI/GUI/GUIApiClasses.h"

namespace Nuvra
{
namespace
{
// The procedural texture kit: installed for the procedural material
// system, which the graphics start-up makes when a kit is there.
void InstallProceduralKit()
{
    // The kit is passed by address, so the binding object has to stay alive until
    // RemoveProceduralKit puts null in its place.
    InstallSubstanceKit(&ProceduralKit::GetSubstanceKitBinding());
}

void RemoveProceduralKit()
{
    InstallSubstanceKit(nullptr);
}

// Deliberately does nothing when called; the kit's work is done in its initialize and cleanup
// callbacks.
void ProceduralKitModuleHook()
{
}

// Only records the callbacks. The kit is not installed until the registry's initialize callbacks
// run, and it is taken out again by the cleanup callback.
void RegisterProceduralKitModule(ModuleCallbackRegistry& registry)
{
    registry.m_ModuleHook.Register(&ProceduralKitModuleHook);
    registry.m_Initialize.Register(&InstallProceduralKit);
    registry.m_Cleanup.Register(&RemoveProceduralKit);
}

// The one static module list: a module in it starts in every program that
// runs the player program body.
constexpr PlayerModule kPlayerModules[] = {
    {"Assets", &RegisterAssetsModule},
    {"Lighting", &RegisterLightingModule},
    {"Physics", &RegisterPhysicsModule},
    {"Physics2D", &RegisterPhysics2DModule},
    {"Audio", &RegisterAudioModule},
    {"Particles", &RegisterParticlesModule},
    {"IMGUI", &RegisterIMGUIModule},
    {"VR", &RegisterVRModule},
    {"TextRendering", &RegisterTextModule},
    {"Video", &Video::RegisterVideoModule},
    {"Animation", &RegisterAnimationModule},
    {"ProceduralKit", &RegisterProceduralKitModule},
};
} // namespace

const PlayerModule* GetPlayerModules(size_t& count)
{
    // Computed from the array, so adding a row needs no other change; the twelve rows give 12. The
    // returned pointer refers to static data and must not be freed.
    count = sizeof(kPlayerModules) / sizeof(kPlayerModules[0]);
    return kPlayerModules;
}

void RegisterPlayerModules(ModuleCallbackRegistry& registry)
{
    // Follows the table from top to bottom, so moving a row changes the order in which modules
    // register.
    for (const PlayerModule& module : kPlayerModules)
        module.m_Register(registry);
}

// Network has classes here but no row in the module table. VR, Video and ProceduralKit have rows
// but no call here; the video classes are registered by PreparePlayerProgram.
void RegisterPlayerModuleClasses()
{
    RegisterPhysicsClasses();
    RegisterPhysics2DClasses();
    RegisterAssetsClasses();
    RegisterAudioClasses();
    RegisterTextClasses();
    RegisterNetworkClasses();
    RegisterLightingClasses();
    RegisterAnimationClasses();
    RegisterParticlesClasses();
    // The managed GUI classes go with the GUI module: the lower libraries'
    // tests keep stand-ins under the same names.
    NuvraEngine::RegisterGUIApiClasses();
}

// Graphics, Camera and Network install bindings without having a row in the module table, so the
// table alone does not tell which bindings exist.
void InstallPlayerModuleBindings()
{
    InstallPhysicsBindings();
    InstallPhysics2DBindings();
    InstallAssetsBindings();
    InstallAudioBindings();
    InstallTextBindings();
    InstallLightingBindings();
    InstallGraphicsBindings();
    InstallCameraBindings();
    InstallAnimationBindings();
    InstallParticlesBindings();
    InstallIMGUIBindings();
    InstallNetworkBindings();
}
} // namespace Nuvra
