#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Game/Combat/UpgradeSlotTable.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
CameraRigHooks s_NoRigHooks;
constinit Nuvra::ServiceSlot<CameraRigHooks> s_RigHooks(s_NoRigHooks);
} // namespace

CameraRigHooks& GetCameraRigHooks()
{
    return s_RigHooks.Get();
}

CameraRigHooks* SetCameraRigHooks(CameraRigHooks* hooks)
{
    return s_RigHooks.Install(hooks);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PlayerCharacter, "Game", "PlayerCharacter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(characterIndex, kFieldPublic)
    VORPEX_FIELD(bodyTransform, kFieldPublic)
    VORPEX_FIELD(upgradeSlots, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(characterTuning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_TimeFactor)
    VORPEX_METHOD(get_BodyTransform)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::InputController, "Game", "InputController", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(controlsLocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(LockControls)
    VORPEX_METHOD(UnlockControls)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::GameCamera, "Game", "GameCamera", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(ReapplyCurrentPreset)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UpgradeSlotTable, "Game", "UpgradeSlotTable", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(debugOption, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::UpgradeCollection, "Game", "UpgradeCollection", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(debugOption, kFieldPublic)
VORPEX_END_CLASS()
