// The room's completion: once per activation, never while blocked, never
// at all for a marked room in the alternative game mode (which opens its
// panel instead); the player and HUD switch to the cleared layout, the
// clear time is kept at its best, and a combat room's lights fade to the
// level's cleared intensity. The clear reward is started once per record.

#include "Game/Run/Room.h"
#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Core/GameNames.h"

#include "Game/Progression/Modifiers/RunModifier.h"
#include "Game/Progression/PickupSpawner.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/Rooms/RoomNeighbours.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/UI/Manager/UiServices.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include "ScriptingAPI/Math/Mathf.h"

namespace Game
{
using Nuvra::Vorpex::NewString;

void Room::OnCleared()
{
    // The spawner completes the room itself.
    if (NuvraEngine::Obj<NuvraEngine::Component>(Spawner))
        GetRoomNeighbours().HandClearToSpawner(this);
    else
        Complete();
    RecordContents();
    SaveStore::ScheduleWrite();
    TargetIndicatorManager::RefreshAll();
}

void Room::ApplyComplete()
{
    if (CompletionBlocked)
        return;
    if (CurrentGameMode() == kAltGameMode)
    {
        // A marked room of this mode is never completed: its panel opens once.
        if (data != nullptr && data->IsOrWasMarked())
        {
            if (!AltModePanelShown)
            {
                AltModePanelShown = true;
                GetUiServices().CreatePanel(NewString(kAltModePanel));
            }
            return;
        }
        if (data != nullptr && data->Index == kRoomFiveIndex && !GetRoomNeighbours().IsRoomFiveReady())
            return;
    }
    if (IsCompleted)
        return;
    if (Challenge != nullptr)
        GetRoomNeighbours().EndChallenge(Challenge);
    if (modifier != nullptr)
        modifier->OnRoomCleared();
    IsCompleted = true;
    // The goals that count cleared rooms read this statistic.
    ProgressTracker::AddToStat(NewString(Names::kStatRoomsCleared), 1);
    if (AnalyticsReporter* reporter = AnalyticsReporter::get_Instance())
        reporter->ReportRoomCleared();
    GetRoomNeighbours().SetPlayerRoomClear(true);
    GetRoomNeighbours().ShowRoomClearHud(false);
    if (Challenge == nullptr)
    {
        const float seconds = NuvraEngine::Time::get_time() - EnteredTime;
        ProgressTracker::SetStat(NewString(kClearTimeStat), NuvraEngine::Mathf::RoundToInt(seconds),
                                 kStatMinimum);
    }
    const bool marked = data != nullptr && data->IsMarked;
    if (!marked && Category == 0)
        StartClearedLightFade(true);
    // A combat room's exit comes from its fight; a side room has none in its
    // layout, so its encounter opens one now that the visit is over.
    if (data != nullptr && !data->HasExit())
        GetRoomNeighbours().OpenSideRoomExit(this);
}

void Room::ApplyReopen(bool block, bool fightHudFlag)
{
    CompletionBlocked = CompletionBlocked || block;
    if (!IsCompleted)
        return;
    IsCompleted = false;
    GetRoomNeighbours().SetPlayerRoomClear(false);
    GetRoomNeighbours().ShowRoomFightHud(fightHudFlag);
}

void Room::ApplyCompleteNow()
{
    if (NuvraEngine::Obj<NuvraEngine::Component>(Spawner))
        GetRoomNeighbours().HandClearToSpawner(this);
    else
        ApplyComplete();
    SaveStore::ScheduleWrite();
}

void Room::StartClearReward()
{
    if (data == nullptr || data->IsCleared)
        return;
    PickupSpawner* spawner = PickupSpawner::get_Instance();
    if (NuvraEngine::Obj<PickupSpawner>(spawner))
        spawner->StartRoomClearReward(this);
    data->IsCleared = true;
}

System::String* Room::GetIdentifier(int32_t index)
{
    return index == 0 ? PrefabPath : PrefabName;
}
} // namespace Game
