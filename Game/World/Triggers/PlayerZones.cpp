/*
 * Runs small level scripts that pass the player's position or trigger contacts on to the camera,
 * input, popups, portal and scene objects. The trigger handlers first filter the collider through
 * IsPlayerCollider, then act on a target that was either set on the component or looked up in
 * Start. PlayerSideToggle is the exception: it uses no trigger and compares positions in every
 * Update. Start has to run before the enter and exit handlers wherever it fills state they read,
 * such as the camera or the saved control modes. The two one-shot triggers latch a used flag, and
 * nothing here resets it.
 */
#include "Game/World/Triggers/PlayerZones.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/UI/Panels/Popups/ScriptedPopups.h"
#include "Game/UI/Tutorial/TutorialController.h"
#include "Game/World/Flow/LevelPortal.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// The Obj test comes first and short-circuits, so CompareTag is not called through a null pointer.
bool IsPlayerCollider(NuvraEngine::Collider* other)
{
    return Obj<NuvraEngine::Collider>(other) && other->CompareTag(NewString(Names::kPlayerTag));
}

void CameraOffsetZone::Start()
{
    // The camera is looked up once and kept. Without a registry at this moment it stays null, and
    // both handlers then do nothing.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    gameCamera = Obj<EntityRegistry>(registry) ? registry->get_GameCamera() : nullptr;
}

void CameraOffsetZone::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (IsPlayerCollider(other) && Obj<GameCamera>(gameCamera))
        gameCamera->SetExtraOffset(offsetX, offsetZ);
}

void CameraOffsetZone::OnTriggerExit(NuvraEngine::Collider* other)
{
    // Leaving makes a plain clear call. Unlike ControlModeZone, this zone keeps no earlier values
    // to put back.
    if (IsPlayerCollider(other) && Obj<GameCamera>(gameCamera))
        gameCamera->ClearExtraOffset();
}

void ControlModeZone::Start()
{
    // The pair is read once here and not again on entry, so a mode chosen later, before the player
    // walks in, is not what the exit restores.
    if (InputController* input = InputController::get_Instance(); Obj<InputController>(input))
    {
        savedMode1 = input->get_ControlMode1();
        savedMode2 = input->get_ControlMode2();
    }
}

// Shared by entry and exit. The input controller is fetched on each call, and a missing one leaves
// the modes as they are.
void ControlModeZone::Apply(int32_t mode1, int32_t mode2)
{
    InputController* input = InputController::get_Instance();
    if (!Obj<InputController>(input))
        return;
    // Both modes are stored before the selection runs, so the selection comes after the complete
    // new pair is in place.
    input->SetControlModes(mode1, mode2);
    input->SelectControlMode();
}

void ControlModeZone::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (IsPlayerCollider(other))
        Apply(zoneMode, zoneMode);
}

void ControlModeZone::OnTriggerExit(NuvraEngine::Collider* other)
{
    if (IsPlayerCollider(other))
        Apply(savedMode1, savedMode2);
}

// This only ever raises the flag. The zone has no exit handler, so walking out does not lower it.
void PopupFlagZone::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (IsPlayerCollider(other) && Obj<FlagPopup>(popup))
        popup->SetFlag(true);
}

// Tracking is on by default, and the right side is assumed to be the one already showing.
void PlayerSideToggle::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    trackPlayer = true;
    rightSide = true;
}

// The player is looked up once. If there is none yet, Update returns early on each frame, as
// nothing here looks again.
void PlayerSideToggle::Start() { player = CurrentPlayerOrNone(); }

void PlayerSideToggle::Update()
{
    if (!trackPlayer || !Obj<PlayerCharacter>(player) || !Obj<NuvraEngine::Transform>(player->get_BodyTransform()))
        return;
    // The comparison uses world x only. With the toggle at x = 4, a player at 4.0 or 6.5 gives
    // true and one at 3.9 gives false.
    SetSide(player->get_BodyTransform()->get_position().x >= get_transform()->get_position().x);
}

// Switches both lists only when the side changes, so Update can call it each frame cheaply.
// Because rightSide starts as true, a player who begins on the right triggers no SetActive calls.
// The scene must therefore already show the right-hand objects and hide the left-hand ones.
void PlayerSideToggle::SetSide(bool right)
{
    if (right == rightSide)
        return;
    // A null array counts as empty, and entries that fail the Obj test are skipped, so one removed
    // object does not stop the rest.
    const auto setAll = [](ObjectArray* objects, bool active) {
        if (objects == nullptr)
            return;
        for (int32_t i = 0; i < objects->GetLength(); ++i)
            if (GameObject* object = (*objects)[i]; Obj<GameObject>(object))
                object->SetActive(active);
    };
    // The left list is applied last, so an object placed in both lists ends up in the left list's
    // state: inactive when right is true.
    setAll(objectsWhenRight, right);
    setAll(objectsWhenLeft, !right);
    rightSide = right;
}

void ParentTriggerLink::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    playerTag = NewString(Names::kPlayerTag);
}

// An owner that is already set wins. Otherwise the parent's ScriptBehaviour is taken, and an
// object without a parent keeps its owner empty.
void ParentTriggerLink::Start()
{
    if (Obj<NuvraEngine::Component>(owner))
        return;
    NuvraEngine::Transform* parent = get_transform()->get_parent();
    if (Obj<NuvraEngine::Transform>(parent))
        owner = parent->GetComponent<NuvraEngine::ScriptBehaviour>();
}

void PortalStepTrigger::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (used || !IsPlayerCollider(other))
        return;
    if (Obj<LevelPortal>(portal))
        portal->SetEnabled(true);
    if (closeStepPopup)
    {
        // Steps count from 1 and the popup list from 0, so step 3 closes entry 2. Step 0 gives -1,
        // which the range check rejects, as it does a step past the end of the list.
        TutorialController* ui = TutorialController::get_Instance();
        const int32_t index = TutorialController::get_CurrentStep() - 1;
        if (ui != nullptr && ui->StepPopups != nullptr && index >= 0 && index < ui->StepPopups->GetCount())
            if (StepPopup* popup = (*ui->StepPopups)[index]; Obj<StepPopup>(popup))
                popup->Close();
    }
    // Set even when the portal or popup was missing, so the first player entry uses up the trigger
    // either way.
    used = true;
}

void ClearOnEnterTrigger::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    objectsToClear = Nuvra::Vorpex::New<ObjectList>();
}

// The motion branch returns before used is set, which is what keeps it repeating. It also means
// the object list is ignored while resetPlayerMotion is on.
void ClearOnEnterTrigger::OnTriggerEnter(NuvraEngine::Collider* other)
{
    if (used || !IsPlayerCollider(other))
        return;
    if (resetPlayerMotion)
    {
        // Stops the player at every entry; the trigger stays live.
        if (PlayerCharacter* player = CurrentPlayerOrNone(); Obj<PlayerCharacter>(player))
            player->ClearVelocity();
        return;
    }
    if (objectsToClear != nullptr)
        for (int32_t i = 0; i < objectsToClear->GetCount(); ++i)
            if (GameObject* object = (*objectsToClear)[i]; Obj<GameObject>(object))
                Destroy(object);
    used = true;
}
} // namespace Game

// Fields marked private and not serialized hold what a component works out while running: the
// cached camera and player, the saved modes and the used flags. The public ones are the level's
// settings. A new runtime field should follow the same split, or its value could be stored with
// the scene.
VORPEX_BEGIN_CLASS(Game::CameraOffsetZone, "Game", "CameraOffsetZone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(offsetX, kFieldPublic)
    VORPEX_FIELD(offsetZ, kFieldPublic)
    VORPEX_FIELD(gameCamera, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ControlModeZone, "Game", "ControlModeZone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(zoneMode, kFieldPublic)
    VORPEX_FIELD(savedMode1, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedMode2, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnTriggerExit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PopupFlagZone, "Game", "PopupFlagZone", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(popup, kFieldPublic)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PlayerSideToggle, "Game", "PlayerSideToggle", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(trackPlayer, kFieldPublic)
    VORPEX_FIELD(objectsWhenLeft, kFieldPublic)
    VORPEX_FIELD(objectsWhenRight, kFieldPublic)
    VORPEX_FIELD(rightSide, kFieldPublic)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SetSide)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ParentTriggerLink, "Game", "ParentTriggerLink", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(owner, kFieldPublic)
    VORPEX_FIELD(playerTag, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PortalStepTrigger, "Game", "PortalStepTrigger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(closeStepPopup, kFieldPublic)
    VORPEX_FIELD(portal, kFieldPublic)
    VORPEX_FIELD(used, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ClearOnEnterTrigger, "Game", "ClearOnEnterTrigger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(objectsToClear, kFieldPublic)
    VORPEX_FIELD(resetPlayerMotion, kFieldPublic)
    VORPEX_FIELD(used, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnTriggerEnter)
VORPEX_END_CLASS()
