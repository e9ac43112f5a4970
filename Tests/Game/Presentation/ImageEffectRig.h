#pragma once
// The game camera's rig on the arena's camera object for the preset tests:
// a core at quality level 2 with the console's overlay hidden, so the
// presets switch effects (the caller keeps its FakeServices alive).

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Core/GameNames.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Player/GameCamera.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game::Testing
{
inline GameCamera* PresetRig()
{
    NuvraEngine::GameObject* core = MakeCore({});
    core->AddComponent<DebugOverlay>()->QualityLevel = 2;
    DevConsole::get_Instance()->HideOverlay = true;
    DevConsole::get_Instance()->ShowOverlay = false;
    NuvraEngine::GameObject* cameraObject =
        NuvraEngine::GameObject::Find(Nuvra::Vorpex::NewString(Names::kCameraObject));
    return cameraObject->AddComponent<GameCamera>();
}
} // namespace Game::Testing
