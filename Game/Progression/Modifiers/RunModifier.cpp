/*
 * Picks, runs and counts the modifier of a room. CreateForRecord turns a room record into one of
 * the subclasses, and the room then drives Activate, Update and End, which guard the subclass
 * hooks with the activated and ended flags. Activation shows the card, runs the hook and adds to
 * the statistics at most once per save flag; ending adds its own statistic. The lower part holds
 * helpers for the subclasses: joining the spawn groups' events and reaching the player, settings,
 * HUD and camera, either as a null or as a checked pointer.
 */
#include "Game/Progression/Modifiers/RunModifier.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Player/GameCamera.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Modifiers/ChtulhuModifier.h"
#include "Game/Progression/Modifiers/GlitchedRelicModifier.h"
#include "Game/Progression/Modifiers/GoldenEnemiesModifier.h"
#include "Game/Progression/Modifiers/HeavenOrHellModifier.h"
#include "Game/Progression/Modifiers/HellOrHellModifier.h"
#include "Game/Progression/Modifiers/IcyFloorModifier.h"
#include "Game/Progression/Modifiers/InfiniteChargesModifier.h"
#include "Game/Progression/Modifiers/NoChargesModifier.h"
#include "Game/Progression/Modifiers/NoUiModifier.h"
#include "Game/Progression/Modifiers/ResourceStealModifier.h"
#include "Game/Progression/Modifiers/RunModifierKind.h"
#include "Game/Progression/Modifiers/VortexModifier.h"
#include "Game/Progression/Modifiers/WindModifier.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/Rooms/SpawnGroup.h"
#include "Game/World/Tuning/RunTuning.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Prefix and name are joined into one id, so "modifierEnded." and "Wind" give
// "modifierEnded.Wind". The text is copied into the std::string before the temporary UTF-8 buffer
// goes away.
System::String* StatId(const char* prefix, System::String* name)
{
    const std::string id = std::string(prefix) + Nuvra::Vorpex::StringToUtf8(name).c_str();
    return NewString(id.c_str());
}
} // namespace

RunModifier* RunModifier::Create(int32_t kind)
{
    // The cast is well defined for every int32_t, so a number without a case simply falls through
    // to the null at the end. A new kind needs a case here as well as an enum value.
    switch (static_cast<RunModifierKind>(kind))
    {
    case RunModifierKind::InfiniteCharges:
        return New<InfiniteChargesModifier>();
    case RunModifierKind::NoCharges:
        return New<NoChargesModifier>();
    case RunModifierKind::GoldenEnemies:
        return New<GoldenEnemiesModifier>();
    case RunModifierKind::IcyFloor:
        return New<IcyFloorModifier>();
    case RunModifierKind::HeavenOrHell:
        return New<HeavenOrHellModifier>();
    case RunModifierKind::GlitchedRelic:
        return New<GlitchedRelicModifier>();
    case RunModifierKind::Vortex:
        return New<VortexModifier>();
    case RunModifierKind::ResourceSteal:
        return New<ResourceStealModifier>();
    case RunModifierKind::HellOrHell:
        return New<HellOrHellModifier>();
    case RunModifierKind::Wind:
        return New<WindModifier>();
    case RunModifierKind::NoUi:
        return New<NoUiModifier>();
    case RunModifierKind::Chtulhu:
        return New<ChtulhuModifier>();
    }
    return nullptr;
}

RunModifier* RunModifier::CreateForRecord(RoomData* record)
{
    GameFlowController* flow = GameFlowController::get_Instance();
    // Only the normal run has modifiers.
    if (record == nullptr || !NuvraEngine::Object::op_Implicit(flow) || flow->get_GameMode() != 0)
        return nullptr;
    // These flags are read only after the null test above. The result can still be null past this
    // point, when ModifierKind has no case in Create, so callers have to test it.
    if (record->IsPending || !record->HasModifier)
        return nullptr;
    return Create(record->ModifierKind);
}

void RunModifier::Setup(Room*) {}
bool RunModifier::CanActivate() { return true; }
void RunModifier::OnActivate() {}
void RunModifier::OnUpdate() {}
void RunModifier::OnEnd() {}
void RunModifier::OnRoomCleared() {}

void RunModifier::Activate(Room* activatingRoom)
{
    // A refusal from CanActivate leaves activated false, so a later call may try again; after a
    // success further calls do nothing.
    if (activated || !CanActivate())
        return;
    // Room and flag are set before the hook runs, because OnActivate may call
    // SubscribeToSpawnGroups, which does nothing without a room.
    room = activatingRoom;
    activated = true;
    ShowCard();
    OnActivate();
    CountActivation();
}

void RunModifier::ShowCard()
{
    UiServices& ui = GetUiServices();
    ui.ShowRoomCard(ui.GetOrCreatePanelObject(NewString(kCardPanelName)));
}

void RunModifier::CountActivation()
{
    System::String* flag = NewString(kCountedFlagKey);
    // If Wind activates first and Vortex follows while the flag is still set,
    // modifierActivated.Wind and both totals go up by one and Vortex adds nothing.
    if (SaveStore::GetBool(flag, false, false))
        return;
    ProgressTracker::AddToStat(StatId(kActivationStatPrefix, GetName()), 1);
    ProgressTracker::AddToStat(NewString(kActivatedTotalStat), 1);
    ProgressTracker::AddToStat(NewString(kActivatedRoomsStat), 1);
    SaveStore::SetBool(flag, true, false);
}

void RunModifier::Update()
{
    if (activated && !ended)
        OnUpdate();
}

void RunModifier::End()
{
    if (ended)
        return;
    // Set before the hook, so an End called from inside OnEnd returns at once and the statistic is
    // not added twice. Activation is not tested: OnEnd also runs for a modifier that never
    // started, and overrides must cope with that.
    ended = true;
    RecordEndStat();
    OnEnd();
}

void RunModifier::RecordEndStat()
{
    ProgressTracker::AddToStat(StatId(kEndStatPrefix, GetName()), 1);
}

void RunModifier::SubscribeToSpawnGroups(const char* handler)
{
    if (!NuvraEngine::Object::op_Implicit(room))
        return;
    Room::SpawnGroupList* groups = room->GetSpawnGroups();
    if (groups == nullptr)
        return;
    // Looked up once by name with one argument, then shared by the delegates below; each live
    // group gets its own delegate bound to this modifier.
    Nuvra::ScriptingMethodPtr method = Nuvra::ScriptingClassFindMethod(GetScriptingClass(), handler, 1);
    for (int32_t index = 0; index < groups->GetCount(); ++index)
    {
        SpawnGroup* group = (*groups)[index];
        if (!NuvraEngine::Object::op_Implicit(group))
            continue;
        group->add_Spawned(static_cast<EnemySpawnedEvent*>(
            Nuvra::Vorpex::NewDelegate(EnemySpawnedEvent::VorpexClass(), this, method)));
    }
}

PlayerCharacter* RunModifier::Player()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(registry) || registry->players == nullptr)
        return nullptr;
    PlayerCharacter* player = nullptr;
    // The map is asked for the selected character only. A missing entry and a player object that
    // is no longer alive both come out as null.
    if (!registry->players->TryGetValue(registry->selectedCharacter, player))
        return nullptr;
    return NuvraEngine::Object::op_Implicit(player) ? player : nullptr;
}

RunTuning* RunModifier::Settings()
{
    RunTuning* settings = RunTuning::get_Instance();
    return NuvraEngine::Object::op_Implicit(settings) ? settings : nullptr;
}

PlayerCharacter* RunModifier::RequirePlayer() { return Checked(Player()); }

RunTuning* RunModifier::RequireSettings() { return Checked(Settings()); }

// Both links are checked, the manager and the panel it returns, so either one missing raises the
// exception here and not later in a subclass.
HudPanel* RunModifier::RequireHud() { return Checked(Checked(UiManager::get_Instance())->get_HudPanel()); }

GameCamera* RunModifier::RequireCamera() { return Checked(Checked(EntityRegistry::get_Instance())->get_GameCamera()); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RunModifier, "Game", "RunModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSerializable)
    VORPEX_FIELD(room, kFieldPublic)
    VORPEX_FIELD(activated, kFieldPublic)
    VORPEX_FIELD(ended, kFieldPublic)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(GetName)
    VORPEX_METHOD(CanActivate)
    VORPEX_METHOD(OnActivate)
    VORPEX_METHOD(OnUpdate)
    VORPEX_METHOD(OnEnd)
    VORPEX_METHOD(OnRoomCleared)
    VORPEX_METHOD(Activate)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(End)
    VORPEX_METHOD(RecordEndStat)
VORPEX_END_CLASS()
