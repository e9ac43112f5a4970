// The reporter's answers from the running game, and its answers to the
// older callers' analytics seam.
#include "Game/Analytics/AnalyticsReporter.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Player/SelectedPlayer.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/CounterRecord.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Obj.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

// Null becomes an empty string, so the callers can pass on engine strings unchecked. The
// characters are copied into the result before the converted text goes away.
std::string Utf8(System::String* text)
{
    return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : "";
}

// Turns an instance that fails the Obj test into null. The other lookups here follow the same
// pattern, which lets the answers below use a plain null check and fall back to a default.
GameFlowController* Flow()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return Obj<GameFlowController>(flow) ? flow : nullptr;
}

EntityRegistry* Registry()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Obj<EntityRegistry>(registry) ? registry : nullptr;
}

DevConsole* Console()
{
    DevConsole* console = DevConsole::get_Instance();
    return Obj<DevConsole>(console) ? console : nullptr;
}

PlayerCharacter* Player()
{
    return SelectedPlayerOrNone();
}

// Has two steps that can be missing, the manager and its counter, and either one gives null.
CounterRecord* GoalCounter()
{
    AchievementManager* manager = AchievementManager::get_Instance();
    return manager != nullptr ? manager->get_GoalCounter() : nullptr;
}
} // namespace

// Without a flow controller the answer is 0, which DifficultyNumber writes as 1, the same as the
// first difficulty.
int32_t ReporterReads::Difficulty()
{
    return Flow() != nullptr ? Flow()->get_Difficulty() : 0;
}
int32_t ReporterReads::CurrentLevel()
{
    return GameFlowController::get_CurrentLevel();
}
int32_t ReporterReads::GameMode()
{
    // The fallback 0 is also the mode that the floor and run summaries require, so a missing flow
    // controller does not block them.
    return Flow() != nullptr ? Flow()->get_GameMode() : 0;
}
int32_t ReporterReads::SelectedCharacter()
{
    return Registry() != nullptr ? Registry()->get_SelectedCharacter() : 0;
}

// The character is passed through as given; the reporter uses -1 where it asks for no particular
// one.
int32_t ReporterReads::Stat(const char* id, int32_t category, int32_t character)
{
    return ProgressTracker::GetStatValue(NewString(id), category, character);
}

bool ReporterReads::KeepReporting()
{
    // Without a console the answer is false, so suppression and pause take full effect.
    return Console() != nullptr && Console()->KeepAnalytics;
}
bool ReporterReads::SaveSwitch()
{
    // Without a console the answer is false, and the list of reported ids is then neither loaded
    // nor saved.
    return Console() != nullptr && Console()->SaveProgress;
}
// The console has no switch that filters the first room's reports.
bool ReporterReads::RoomFilter()
{
    // Because of this answer, ReportRoomCleared and ReportRoomAbandoned treat the room with index
    // 0 like any other and judge it by its kind.
    return false;
}
bool ReporterReads::VariantFlag()
{
    // Selects T(7) over T(8) in BuildEventName, so the funnel events sent while the overlay is
    // visible have different ids.
    return DebugOverlay::IsVisible();
}

// Fills the struct only when it returns true. A missing registry, room or room data gives false
// and leaves the caller's struct as it was, so its fields must not be used then.
bool ReporterReads::CurrentRoom(RoomRead& room)
{
    EntityRegistry* registry = Registry();
    Room* current = registry != nullptr ? registry->get_CurrentRoom() : nullptr;
    if (!Obj<Room>(current) || current->get_Data() == nullptr)
        return false;
    RoomData* data = current->get_Data();
    room.kind = data->Category;
    room.tier = data->Tier;
    room.index = data->Index;
    room.name = Utf8(data->PrefabName);
    NuvraEngine::GameObject* object = current->get_gameObject();
    // An object that exists but is inactive in the hierarchy counts as not live, and
    // ReportRoomAbandoned then skips the room.
    room.live = Obj<NuvraEngine::GameObject>(object) && object->get_activeInHierarchy();
    return true;
}

// The name and level are written only on success. On false, ReportRoomEntered sends no upgrade
// event but still takes its snapshot.
bool ReporterReads::CurrentUpgrade(std::string& name, int32_t& level)
{
    PlayerCharacter* player = Player();
    UpgradeSlotTable* slots = player != nullptr ? player->get_UpgradeSlots() : nullptr;
    LeveledUpgrade* current = slots != nullptr ? slots->get_Current() : nullptr;
    if (current == nullptr)
        return false;
    name = Utf8(current->id);
    level = current->level;
    return true;
}

int32_t ReporterReads::CounterRecordCount()
{
    return GoalCounter() != nullptr ? GoalCounter()->count : 0;
}
int32_t ReporterReads::AchievementCounter()
{
    // The same count that ReportPeriodStarted sends, so a change to CounterRecordCount affects
    // ReportDiscovery too.
    return CounterRecordCount();
}
int32_t ReporterReads::CharacterCount(int32_t character)
{
    return AchievementManager::GetGoalCompletionCount(character);
}
int32_t ReporterReads::CountLimit()
{
    return 0;
}
int32_t ReporterReads::TrackLevel(int32_t character)
{
    (void)character;
    return 0;
}
int32_t ReporterReads::Resource(int32_t kind)
{
    // SendSummary asks for kinds 3, 2 and 0.
    return LevelDatabase::GetResourceAmount(kind);
}
bool ReporterReads::CardsHeldOrUsed()
{
    PlayerCharacter* player = Player();
    return player != nullptr && player->HasCardsHeldOrUsed();
}
int32_t ReporterReads::CardsUsed()
{
    PlayerCharacter* player = Player();
    return player != nullptr ? player->get_CardsUsed() : 0;
}
// The tracker's one float total is the play time it keeps.
float ReporterReads::TrackerTotal()
{
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    return Obj<ProgressTracker>(tracker) ? tracker->totalPlayTime : 0.0f;
}
// Whole days since the tracker's stored first launch.
int32_t ReporterReads::DaysSinceStart()
{
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    return Obj<ProgressTracker>(tracker) ? static_cast<int32_t>(tracker->DaysSinceFirstLaunch()) : 0;
}

int32_t ReporterReads::LoadInt(const std::string& key, int32_t fallback)
{
    return SaveStore::GetInt(NewString(key.c_str()), fallback, false);
}
std::string ReporterReads::LoadString(const std::string& key)
{
    // The result passes through Utf8, so a null from the store would arrive as an empty string.
    return Utf8(SaveStore::GetString(NewString(key.c_str()), false));
}
void ReporterReads::SaveInt(const std::string& key, int32_t value)
{
    SaveStore::SetInt(NewString(key.c_str()), value, false);
}
void ReporterReads::SaveString(const std::string& key, const std::string& value)
{
    SaveStore::SetString(NewString(key.c_str()), NewString(value.c_str()), false);
}

namespace
{
// The older callers' seam answered by the reporter's operations; nothing
// happens before a reporter has woken.
class ReporterServices final : public AnalyticsServices
{
public:
    // Like the other overrides, looks the reporter up on each call, so no pointer to a destroyed
    // one is kept.
    void SuppressReporting() override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->SuppressReportingNow();
    }
    // Sends no event by itself. The reporter's inputFlag goes out as T(72) when the period is
    // summed up.
    void SetGamepadFlag(bool used) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->set_InputFlag(used);
    }
    // The arguments change places: the seam takes group before id, the reporter takes id as first
    // and group as second. Group 2 and id 7 therefore end the event in the padded 2, kS1 and "7".
    void ReportGoal(int32_t group, int32_t id, int32_t, bool hardOnly) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportCharacterRecord(AchievementManager::CurrentCharacter(), id, group, hardOnly);
    }
    // Swaps group and id as ReportGoal does, but uses the short form, which sends one event
    // without a value.
    void ReportGoalCompleted(int32_t group, int32_t id, int32_t, bool hardOnly) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportCharacterRecordShort(AchievementManager::CurrentCharacter(), id, group, hardOnly);
    }
    // Here id already comes before group, so both are passed on in the order given. The character
    // comes from the caller instead of from AchievementManager.
    void ReportObjectiveOffered(int32_t character, int32_t id, int32_t group, bool hardOnly, int32_t) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportCharacterRecord(character, id, group, hardOnly);
    }
    // Both outcomes are reported under the same id; completed becomes the value, 1 or 0.
    void ReportObjectiveOutcome(int32_t character, int32_t id, int32_t group, bool hardOnly,
                                bool completed) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportCharacterRecordFlag(character, id, group, hardOnly, completed);
    }
    // Damage of zero or less sends nothing, because ReportRecordedAmount drops it.
    void ReportPlacedDamage(System::String* item, int32_t damage) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportRecordedAmount(Utf8(item), damage);
    }
    void ReportUpgradePickup(System::String* upgradeId, int32_t rarity) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportNamedValue(Utf8(upgradeId), rarity);
    }
    // Closes the play period only and sends no floor summary. Calling it again before the next
    // period starts has no effect.
    void ReportRunEnd() override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportPeriodSummary();
    }
    // Counts as a cleared room, so its values are measured from the snapshot of the last
    // ReportRoomEntered.
    void ReportRoomRebuilt() override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportRoomCleared();
    }
    // Raises the number of offers made, which must be above zero for SendSummary to send the share
    // of offers taken.
    void CountShopOffer() override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->CountType1OfferMade();
    }
    // The reward object is not used, and the entry text is passed empty because
    // ReportCharacterRank does not read it. The index is zero-based; the reporter adds one.
    void ReportRewardReached(int32_t character, int32_t index, System::Object*, bool hard) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportCharacterRank(character, index, std::string(), hard);
    }
    // Goes out as the character choice event, whose value is stat 32 read for character -1 and not
    // for the unlocked one.
    void ReportCharacterUnlocked(int32_t character) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportCharacterChoice(character);
    }
    void ReportStepEvent(int32_t number) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportFunnelStep(number);
    }
    void ReportOnce(System::String* id) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportOnceId(Utf8(id));
    }
    // The kind serves as the discovery category, so an achievement of kind 0 is not reported.
    void ReportAchievementUnlocked(System::String* name, int32_t kind) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportDiscovery(Utf8(name), kind);
    }
    void ReportFunnelFlag(bool flag) override
    {
        if (AnalyticsReporter* r = AnalyticsReporter::get_Instance())
            r->ReportFunnelFlag(flag);
    }
};

// Has static storage, so the address handed over by InstallServices stays valid while the game
// runs. It holds no state of its own.
ReporterServices s_ReporterServices;
} // namespace

// Can run before any reporter has woken, since the services look for one only when they are
// called.
void AnalyticsReporter::InstallServices()
{
    SetAnalyticsServices(&s_ReporterServices);
}
} // namespace Game

// Registers Awake and Start by name, so renaming either in the class means changing its entry here
// as well.
VORPEX_BEGIN_CLASS(Game::AnalyticsReporter, "Game", "AnalyticsReporter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_METHOD(Awake)
VORPEX_METHOD(Start)
VORPEX_END_CLASS()
