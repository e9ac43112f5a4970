#pragma once
// PlayerLoopHooks: the record through which engine modules take part in a
// frame without the loop knowing them. A module fills its entries when it
// registers and clears them in its clean-up; the loop calls every filled
// entry at its fixed point and skips the empty ones.
//
//   GetPlayerLoopHooks().physicsFixedStep = &StepPhysicsOnce;   // module start-up
//
// Main thread only.

#include <cstdint>

namespace Nuvra
{
struct PlayerLoopHooks
{
    using Hook = void (*)();
    Hook frameBeginVR = nullptr;
    // Asset-bundle download jobs, just before the loader's integration step.
    Hook assetBundleDownloads = nullptr;
    Hook textUpdate = nullptr;
    Hook directorBeforeFixed = nullptr;
    Hook directorFixedBegin = nullptr;
    Hook physicsFirstFixedStep = nullptr;
    Hook directorFixedUpdate = nullptr;
    Hook animationUpdate = nullptr;
    Hook fixedStepVR = nullptr;
    Hook physicsFixedStep = nullptr;
    Hook physics2DFixedStep = nullptr;
    Hook directorFixedEnd = nullptr;
    Hook physicsAfterFixedLoop = nullptr;
    Hook physics2DAfterFixedLoop = nullptr;
    Hook guiBeforeUpdate = nullptr;
    Hook speedTreeUpdate = nullptr;
    Hook directorAfterUpdate = nullptr;
    Hook directorBeforeAnimation = nullptr;
    Hook directorAfterAnimation = nullptr;
    Hook particlesBeforeLateUpdate = nullptr;
    Hook lateUpdateVR = nullptr;
    Hook lateUpdateVR2 = nullptr;
    Hook directorAfterLateUpdate = nullptr;
    Hook particlesAfterAudio = nullptr;
    Hook physicsBeforeRender = nullptr;
    Hook particlesBeforeRender = nullptr;
    Hook giUpdate = nullptr;
    Hook directorBeforeRender = nullptr;
    // Drawn over a display's cameras, under its GUI (the video player's screen mode).
    void (*overlayPerDisplay)(int32_t display) = nullptr;
    void (*guiPerDisplay)(int32_t display) = nullptr;
    Hook endOfFrameVR = nullptr;
};

PlayerLoopHooks& GetPlayerLoopHooks();
} // namespace Nuvra
