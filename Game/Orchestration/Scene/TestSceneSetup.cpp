/*
 * Drives test scenes and a button back to the main menu. TestSceneSetup works by three separate
 * paths: a delayed coroutine begun in Start, a key poll in Update, and drop spawning on a caller's
 * request, where SpawnTestDrops expands the configured counts into single SpawnTestDrop calls.
 * BackToMenuButton picks between a plain exchange of panels and a guarded exit from the run,
 * depending on its flag.
 */
#include "Game/Orchestration/Scene/TestSceneSetup.h"

#include "Game/Orchestration/Flow/FlowNames.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Buttons/ButtonNames.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Progression/Pickups/Drop.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/TouchControls/OnScreenControl.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

namespace
{
GameObject* InstantiateAt(GameObject* prefab, float x, float y, float z)
{
    return static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
        Obj<GameObject>(prefab).operator->(), NuvraEngine::Vector3(x, y, z), NuvraEngine::Quaternion::get_identity()));
}

GameObject* CachedPrefab(const char* name)
{
    return Obj<LevelDatabase>(LevelDatabase::get_Instance())->GetPrefab(NewString(name));
}

// Expects the named object to be registered and to carry an OnScreenControl; there is no fallback
// for either.
void HideNamedControls(EntityRegistry* registry, const char* name)
{
    GameObject* object = Obj<GameObject>(registry->FindNamedObject(NewString(name))).operator->();
    Obj<OnScreenControl>(object->GetComponent<OnScreenControl>())->Hide(false);
}
} // namespace

void TestSceneSetup::Start()
{
    if (HideHudOnStart)
        StartCoroutine(HideControlsAfterDelay());
}

Nuvra::Vorpex::ManagedEnumerator TestSceneSetup::HideControls()
{
    // The wait comes first, and the registry is fetched after it, so the two control sets are
    // looked up as they stand at that moment and not as they were at scene start.
    co_yield NuvraEngine::WaitForSeconds::New(kHideDelaySeconds);
    GetUiServices().HideHud(false);
    EntityRegistry* registry = Obj<EntityRegistry>(EntityRegistry::get_Instance()).operator->();
    HideNamedControls(registry, Names::kMovementControlsObject);
    HideNamedControls(registry, Names::kAimControlsObject);
}

void TestSceneSetup::Update()
{
    // A key-down test is true in the frame of the press, so holding the key does not repeat the
    // activation or the log line. A further press logs again, though the target is already on.
    if (NuvraEngine::Input::GetKeyDownInt(kKeyTargetKey))
    {
        Obj<GameObject>(KeyTarget)->SetActive(true);
        NuvraEngine::Debug::LogError(NewString(kKeyMessage));
    }
}

// Checks the settings, then makes the drops one by one at the same point, leaving prefab choice
// and parenting to SpawnTestDrop.
void TestSceneSetup::SpawnTestDrops(bool forced, float x, float y, float z)
{
    TestDropSettings* settings = DropSettings;
    if (settings == nullptr)
        NuvraEngine::RaiseNullObjReference();
    // Enabled outranks forced: with Enabled off, even a forced call makes nothing. With
    // OnlyWhenForced set, an unforced call ends here as well.
    if (!settings->Enabled || (settings->OnlyWhenForced && !forced))
        return;
    // Kind 3 first whatever the record's order, then kinds 0, 1 and 2.
    const int32_t counts[][2] = {{kSpecialKind, settings->SpecialDropCount},
                                 {0, settings->DropCountA},
                                 {1, settings->DropCountB},
                                 {2, settings->DropCountC}};
    // With a special count of 2 and A, B, C at 1, 0 and 3, this makes two drops of kind 3, one of
    // kind 0, none of kind 1 and three of kind 2, six in total. A zero or negative count skips its
    // kind.
    for (const auto& [kind, count] : counts)
    {
        for (int32_t index = 0; index < count; ++index)
            SpawnTestDrop(kind, 1, x, y, z);
    }
}

// Creates one object for the kind, attaches it to the current room if there is one, and returns
// it. The value matters for the special kind alone.
GameObject* TestSceneSetup::SpawnTestDrop(int32_t kind, int32_t value, float x, float y, float z)
{
    GameObject* result = nullptr;
    // This range check also guards the array index: kinds 0 to 2 match the three entries of
    // kDropPrefabs. Another ordinary prefab would need kSpecialKind raised with it, or its kind
    // would be taken for the special one.
    if (kind >= 0 && kind < kSpecialKind)
        result = InstantiateAt(CachedPrefab(kDropPrefabs[kind]), x, y, z);
    else if (kind == kSpecialKind)
    {
        result = InstantiateAt(CachedPrefab(kSpecialDropPrefab), x, y, z);
        Obj<Drop>(result->GetComponent<Drop>())->SetAmount(value);
    }
    else
    {
        // Kind 7, for example, logs "Unknown test drop kind 7". The empty object made next gives
        // the parenting step and the caller something to work with; the requested position is not
        // applied to it.
        NuvraEngine::Debug::LogWarning(NewString((kUnknownKindPrefix + std::to_string(kind)).c_str()));
        result = GameObject::New(NewString(kEmptyDropName));
    }
    GameObject* room = Obj<EntityRegistry>(EntityRegistry::get_Instance())->GetCurrentRoomObject();
    // Without a current room the drop is still returned, just not parented.
    if (NuvraEngine::Object::op_Implicit(room))
        result->get_transform()->set_parent(room->get_transform());
    return result;
}

void BackToMenuButton::OnClick()
{
    // The flag decides which panel is left: set, the whole run is ended through LeaveRun; clear,
    // the button's own panel is exchanged for the main menu with no transition guard or sound.
    if (optionFlag)
    {
        LeaveRun();
        return;
    }
    GetUiServices().DestroyPanel(NewString(kOwnPanel), 1);
    GetUiServices().ShowOrCreatePanel(NewString(FlowNames::kMainMenuPanel), 1);
}

void BackToMenuButton::LeaveRun()
{
    UiManager* ui = NuvraEngine::Obj<UiManager>(UiManager::get_Instance()).operator->();
    // The guard has to come first. When the transition is refused, nothing below happens: no
    // sound, no return to the menus, no panel removed, so a refused click leaves the run as it
    // was.
    if (!ui->TryStartScreenTransition(-1.0f))
        return;
    GameAudioManager::PlaySound(NewString(ButtonNames::kBackSound));
    NuvraEngine::Obj<GameFlowController>(GameFlowController::get_Instance())->ReturnToMainMenu();
    ui->DestroyPanel(NewString(ButtonNames::kModeTwoPanel), 1);
    ui->FadeScreen(false, false);
    ui->FadeMenuBackdrop(false, true);
}
} // namespace Game

// DropCountB stands before DropCountA here as in the class, while SpawnTestDrops maps A to kind 0
// and B to kind 1; the field order is not the kind order.
VORPEX_BEGIN_CLASS(Game::TestDropSettings, "Game", "TestDropSettings", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(Enabled, kFieldPublic)
    VORPEX_FIELD(OnlyWhenForced, kFieldPublic)
    VORPEX_FIELD(SpecialDropCount, kFieldPublic)
    VORPEX_FIELD(DropCountB, kFieldPublic)
    VORPEX_FIELD(DropCountA, kFieldPublic)
    VORPEX_FIELD(DropCountC, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TestSceneSetup, "Game", "TestSceneSetup", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(HideHudOnStart, kFieldPublic)
    VORPEX_FIELD(DropSettings, kFieldPublic)
    VORPEX_FIELD(KeyTarget, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(SpawnTestDrops)
    VORPEX_METHOD(SpawnTestDrop)
    VORPEX_METHOD(HideControlsAfterDelay)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::BackToMenuButton, "Game", "BackToMenuButton", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(optionFlag, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()
