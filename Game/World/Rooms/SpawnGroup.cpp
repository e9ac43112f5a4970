/*
 * Runs one group of enemies, from the player touching its trigger to the last enemy gone. Start
 * settles which names the pending entries will spawn; the trigger starts the encounter, which
 * shuffles the entries and gives each its own routine to place a marker, wait and create the
 * enemy. Work moves from pendingEntries to spawnedObjects, and the group is cleared once both are
 * empty, noticed in Update or RemoveSpawned. ActiveCount holds the trigger back while it is above
 * zero. Boss and bonus draws go into the room's record, so a group built again repeats them.
 */
#include "Game/World/Rooms/SpawnGroup.h"

#include "Game/Combat/Util/ScreenTimeUtil.h"
#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Support/ListEdits.h"
#include "Game/Core/Support/TextEquality.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/GameCamera.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Presentation/SoundFacade.h"
#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/SpawnGroupRecord.h"
#include "Game/UI/GameUiController.h"
#include "Game/UI/Hud/HudPresenter.h"
#include "Game/UI/Indicators/TargetIndicatorManager.h"
#include "Game/World/Display/WaveCounter.h"
#include "Game/World/Display/BossPanel.h"
#include "Game/World/Rooms/PlacementEntry.h"
#include "Game/World/Rooms/RoomEncounter.h"
#include "Game/World/Rooms/SpawnTiming.h"

#include "Platform/Vorpex/EventHandlers.h"
#include "Platform/Vorpex/GCVector.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using Nuvra::Vorpex::StringToUtf8;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

// Counts as the next shuffle's seed only once s_TickSeedSet is true; until then the clock supplies
// it.
int32_t s_TickSeed = 0;
constexpr int32_t kDefaultPlaceholderCap = 6;
// The tutorial steps whose first group plays a popup track while their
// hint flags are clear, and the tracks' values.
constexpr int32_t kFirstHintStep = 3;
constexpr int32_t kSecondHintStep = 6;
constexpr int32_t kFirstHintMusic = 2;
constexpr int32_t kSecondHintMusic = 5;
bool s_TickSeedSet = false;

// Null becomes an empty text, so log lines and name building need no null check of their own.
std::string Utf8(System::String* text) { return text == nullptr ? std::string() : StringToUtf8(text).c_str(); }

std::string Point(Vector3 at)
{
    // snprintf stops at the buffer's size, so a huge coordinate shortens the log text instead of
    // running past the end.
    char text[64];
    std::snprintf(text, sizeof(text), "(%.1f, %.1f, %.1f)", at.x, at.y, at.z);
    return text;
}

void Log(const std::string& line) { NuvraEngine::Debug::Log(NewString(line.c_str())); }
void LogError(const std::string& line) { NuvraEngine::Debug::LogError(NewString(line.c_str())); }

// The object is passed on untested, so callers check it with op_Implicit. CurrentRoom and Database
// below make that check themselves and return a plain null.
GameObject* CurrentRoomObject()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    return Object::op_Implicit(registry) ? registry->GetCurrentRoomObject() : nullptr;
}

Room* CurrentRoom()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    Room* room = Object::op_Implicit(registry) ? registry->GetCurrentRoomComponent() : nullptr;
    return Object::op_Implicit(room) ? room : nullptr;
}

LevelDatabase* Database()
{
    LevelDatabase* data = LevelDatabase::get_Instance();
    return Object::op_Implicit(data) ? data : nullptr;
}

EnemyCharacter* EnemyPrefab(System::String* name)
{
    LevelDatabase* data = Database();
    return data != nullptr ? data->GetPrefabComponent(name) : nullptr;
}

// Instantiate hands back a plain Object; this test comes before the casts to GameObject in
// SpawnEntryBody and also turns down null.
bool IsGameObject(Object* object)
{
    return object != nullptr && object->GetScriptingClass()->IsSubclassOf(GameObject::VorpexClass());
}

// Special entries sort first; the managed list's sort is not stable.
int32_t CompareEntries(PlacementEntry* a, PlacementEntry* b)
{
    // The flags count as 1 and 0: a claimed a against an unclaimed b gives 0 - 1 = -1, so a goes
    // first, and two alike give 0.
    return static_cast<int32_t>(b->claimed) - static_cast<int32_t>(a->claimed);
}

void SortEntries(SpawnGroup::EntryList* entries)
{
    // A plain insertion order by the comparison, over the list's own items.
    const int32_t count = entries->GetCount();
    // Only a strictly greater item is moved up, so equal entries keep the order the shuffle gave
    // them. Claimed flags 0, 1, 0, 1 end as the second, fourth, first and third entry.
    for (int32_t i = 1; i < count; ++i)
    {
        PlacementEntry* held = (*entries)[i];
        int32_t j = i - 1;
        while (j >= 0 && CompareEntries((*entries)[j], held) > 0)
        {
            (*entries)[j + 1] = (*entries)[j];
            --j;
        }
        (*entries)[j + 1] = held;
    }
}

// Compares by identity, because two entries can carry the same id. The range check in BuildEntries
// would turn down a stored -1.
int32_t IndexOfEntry(SpawnGroup::EntryList* entries, PlacementEntry* entry)
{
    for (int32_t i = 0; i < entries->GetCount(); ++i)
        if ((*entries)[i] == entry)
            return i;
    return -1;
}

System::String* BonusName(System::String* family)
{
    return NewString((std::string(Names::kBonusPrefix) + Utf8(family)).c_str());
}

// The balance settings' boss-variant draw; none without the settings.
bool DrawsBossVariant()
{
    BalanceSettings* balance = BalanceSettings::get_Instance();
    return Object::op_Implicit(balance) && balance->ShouldReplaceMiniBoss();
}

int32_t TrackedEnemyCount()
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    auto* enemies = Object::op_Implicit(registry) ? registry->GetEnemies() : nullptr;
    return enemies != nullptr ? enemies->GetCount() : 0;
}

// How many enemies may live before a placeholder boss keeps its name.
int32_t PlaceholderCap()
{
    // The caller tests for strictly fewer. With the default of 6, five tracked enemies let the
    // placeholder be replaced, and six let it keep its name.
    BalanceSettings* balance = BalanceSettings::get_Instance();
    return Object::op_Implicit(balance) ? balance->MaxSpawnGroup : kDefaultPlaceholderCap;
}

// The placeholder becomes one of the reference enemy's variants. A
// reference without a variant of another name would draw for ever: the
// entry then keeps the placeholder, with an error entry.
void ReplacePlaceholder(PlacementEntry* entry)
{
    if (!TextIs(entry->id, Names::kPlaceholderVariant))
        return;
    EnemyCharacter* reference = EnemyPrefab(NewString(Names::kPlaceholderReference));
    auto* variants = reference != nullptr ? reference->bossVariantNames : nullptr;
    // Family names are compared with the prefix already added, because that is the form entry->id
    // takes.
    bool usable = false;
    for (int32_t i = 0; variants != nullptr && i < variants->GetCount(); ++i)
        usable = usable || !TextIs(BonusName((*variants)[i]), Names::kPlaceholderVariant);
    if (!usable)
    {
        LogError(std::string("Spawn group: ") + Names::kPlaceholderReference +
                 " has no variant to replace the placeholder; it stays");
        return;
    }
    while (TextIs(entry->id, Names::kPlaceholderVariant))
        entry->id = BonusName((*variants)[NuvraEngine::Random::Range(0, variants->GetCount())]);
    Log("Spawn group: the placeholder becomes " + Utf8(entry->id));
}
} // namespace

void EnemySpawnedEvent::Invoke(EnemyCharacter* enemy)
{
    // The array holds the address of the local pointer, not the pointer itself; the local outlives
    // the call, so the address stays valid throughout.
    void* arguments[] = {&enemy};
    DynamicInvoke(arguments);
}

void WaveStartedEvent::Invoke() { DynamicInvoke(nullptr); }

// The lists must exist before anyone adds pending entries or Start runs, as they are read without
// null checks.
void SpawnGroup::ManagedConstructor()
{
    EnemySpawner::ManagedConstructor();
    extraObjects = Nuvra::Vorpex::New<ObjectList>();
    pendingEntries = Nuvra::Vorpex::New<EntryList>();
    spawnEntries = Nuvra::Vorpex::New<EnemyList>();
    timing = Nuvra::Vorpex::New<SpawnTiming>();
}

// Makes the shuffles repeatable: after a call with 10, the next SpawnAll calls draw with 10, 11
// and 12. The seed is shared by all groups, so the order in which groups start matters too.
void SpawnGroup::SetTickSeed(int32_t value)
{
    s_TickSeed = value;
    s_TickSeedSet = true;
}

int32_t SpawnGroup::NextTickSeed()
{
    // The steady clock's tick count is cut to 32 bits; the lost upper part does not matter for a
    // seed.
    if (!s_TickSeedSet)
        return static_cast<int32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Each draw moves on, so two shuffles of one run differ but repeat.
    return s_TickSeed++;
}

// An event field is null while nothing is subscribed, which is why the places that raise these
// events test it first.
void SpawnGroup::add_Spawned(EnemySpawnedEvent* handler) { Nuvra::Vorpex::CombineHandler(Spawned, handler); }
void SpawnGroup::remove_Spawned(EnemySpawnedEvent* handler) { Nuvra::Vorpex::RemoveHandler(Spawned, handler); }
void SpawnGroup::add_ChosenSpawned(EnemySpawnedEvent* handler)
{
    Nuvra::Vorpex::CombineHandler(ChosenSpawned, handler);
}
void SpawnGroup::remove_ChosenSpawned(EnemySpawnedEvent* handler)
{
    Nuvra::Vorpex::RemoveHandler(ChosenSpawned, handler);
}
void SpawnGroup::add_WaveStarted(WaveStartedEvent* handler) { Nuvra::Vorpex::CombineHandler(WaveStarted, handler); }
void SpawnGroup::remove_WaveStarted(WaveStartedEvent* handler) { Nuvra::Vorpex::RemoveHandler(WaveStarted, handler); }

void SpawnGroup::RaiseSpawned(EnemyCharacter* enemy)
{
    if (Spawned != nullptr)
        Spawned->Invoke(enemy);
}

void SpawnGroup::SetOwner(int32_t number, System::Object* newOwner)
{
    owner = newOwner;
    ownerNumber = number;
}

// pendingCount mirrors the list's length and does not follow it by itself. Each removal in
// SpawnEntryBody is followed by this call, and the removals in BuildEntries are covered by the one
// at the end of Start.
void SpawnGroup::SyncPending() { pendingCount = pendingEntries->GetCount(); }

// ready and shownReady start out equal, so the first Update changes the display only if
// ActiveCount is above zero. BuildEntries has to come before SetIndicators, because it finds out
// whether this is a boss group.
void SpawnGroup::Start()
{
    ready = true;
    shownReady = true;
    followReady = true;
    TargetIndicatorManager::AddTarget(get_gameObject(), kIndicatorKind);
    BuildEntries();
    SetIndicators(true, false);
    SyncPending();
}

// The first flag shows the ready object and the second the blocked one; two false values hide
// both. Only the chosen pair is touched, so if the boss fields changed between calls, the other
// pair would keep its last state.
void SpawnGroup::SetIndicators(bool first, bool second)
{
    const bool boss = (bossNameMatch && CurrentGameMode() == kGuidedMode) || hasBoss;
    GameObject* readyObject = boss ? bossReadyIndicator : readyIndicator;
    GameObject* blockedObject = boss ? bossBlockedIndicator : blockedIndicator;
    if (Object::op_Implicit(readyObject))
        readyObject->SetActive(first);
    if (Object::op_Implicit(blockedObject))
        blockedObject->SetActive(second);
}

// Fills spawnEntries with one prefab per pending entry and settles the entries' final names. The
// encounter waits until both lists are equally long, so an entry must either be matched here or be
// removed.
void SpawnGroup::BuildEntries()
{
    spawnEntries = Nuvra::Vorpex::New<EnemyList>();
    if (CurrentGameMode() == kTutorialMode)
    {
        // The tutorial takes the names as given, with no boss handling, draws or record. A name
        // without a prefab adds a null, which still keeps the two lists equally long.
        for (int32_t i = 0; i < pendingEntries->GetCount(); ++i)
            spawnEntries->Add(EnemyPrefab((*pendingEntries)[i]->id));
        return;
    }
    // Restarts the engine's generator, so the picks below follow from the seed and the order of
    // the draws. Adding, removing or moving a draw changes which variants a given seed yields.
    NuvraEngine::Random::set_seed(seed);
    Room* room = CurrentRoom();
    RoomData* record = room != nullptr ? room->get_Data() : nullptr;
    // Without a room record a fresh one stands in, so the code below needs no null checks; what is
    // drawn is then lost when this call ends.
    if (record == nullptr)
        record = Nuvra::Vorpex::New<RoomData>();
    EntryList* candidates = Nuvra::Vorpex::New<EntryList>();
    auto* newBossNames = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    // Fixed before the loop for the whole build. Names drawn now are gathered in newBossNames and
    // written to the record after the loop, so they are not read back halfway.
    const bool storedBosses = record->StoredBossNames->GetCount() > 0;
    int32_t read = 0;
    for (int32_t at = 0; at < pendingEntries->GetCount(); ++at)
    {
        PlacementEntry* entry = (*pendingEntries)[at];
        EnemyCharacter* enemy = EnemyPrefab(entry->id);
        if (enemy == nullptr)
        {
            // A name without a prefab is a content fault: the entry goes, so
            // the group can still finish.
            LogError("Spawn group: no enemy prefab named " + Utf8(entry->id) + "; the entry is dropped");
            // Stepping back lets the loop's increment land on the entry that moved into this
            // place. If the entry at 2 goes, the one that was at 3 is looked at next.
            ListRemoveAt(pendingEntries, at--);
            continue;
        }
        if (enemy->settings->kind == kBossKind)
        {
            // A boss entry first counts as claimed and in bossCount, and the guided and variant
            // branches take the count back. hasBoss stays true either way, so the boss indicators
            // and music still apply when bossCount is 0.
            entry->claimed = true;
            hasBoss = true;
            ++bossCount;
            if (storedBosses)
            {
                if (read < record->StoredBossNames->GetCount())
                {
                    // Stored names are handed out in entry order, with read as the cursor, so the
                    // boss entries must come in the same order as in the build that stored them.
                    // Once the names run out, an entry keeps its own id.
                    entry->id = (*record->StoredBossNames)[read++];
                    placeholderPresent = placeholderPresent || TextIs(entry->id, Names::kPlaceholderVariant);
                }
                else
                    NuvraEngine::Debug::LogWarning(NewString(Names::kStoredBossWarning));
            }
            else if (CurrentGameMode() == kGuidedMode)
            {
                --bossCount;
                entry->id = NewString(Names::kGuidedBossName);
            }
            else if (enemy->bossVariantNames != nullptr && enemy->bossVariantNames->GetCount() > 0 &&
                     (entry->atLimit || DrawsBossVariant()))
            {
                // atLimit forces a variant; without it the balance settings decide.
                --bossCount;
                const int32_t pick = NuvraEngine::Random::Range(0, enemy->bossVariantNames->GetCount());
                entry->id = BonusName((*enemy->bossVariantNames)[pick]);
                placeholderPresent = placeholderPresent || TextIs(entry->id, Names::kPlaceholderVariant);
                // On hard difficulty the variant gives up its claim, so it is sorted, delayed and
                // marked like an ordinary entry and keeps the kind its prefab has. On other
                // difficulties it stays claimed.
                entry->claimed = CurrentDifficulty() != kHardDifficulty;
            }
            // The name is noted even when it did not change, so the stored list has one name per
            // boss entry and the positions match on a later build.
            if (!storedBosses)
                newBossNames->Add(entry->id);
            // The final name can differ from the prefab looked up above, so its own prefab is
            // requested now, ahead of the GetPrefab call at spawn time.
            if (LevelDatabase* data = Database())
                data->LoadPrefab(entry->id, false, this);
        }
        // enemy is still the prefab of the original id, even if entry->id was replaced. The
        // statistic name and the spawnEntries item therefore describe the original enemy.
        System::String* stat = enemy->GetStatisticName();
        bossNameMatch = bossNameMatch || (stat != nullptr && Utf8(stat).find(Names::kGuidedBossMarker) != std::string::npos);
        spawnEntries->Add(enemy);
        if (enemy->variantName != nullptr && enemy->variantName->GetLength() > 0 && enemy->settings->kind != kBossKind)
        {
            // Copied to the entry because the bonus draw below works on entries and no longer has
            // the prefab at hand.
            entry->bonusName = enemy->variantName;
            candidates->Add(entry);
        }
    }
    if (hasBoss && !storedBosses)
        for (int32_t i = 0; i < newBossNames->GetCount(); ++i)
            record->StoredBossNames->Add((*newBossNames)[i]);

    // A stored count wins. Otherwise one is drawn just for a boss group on hard difficulty, and in
    // the remaining cases BonusCount keeps the value it already had.
    SpawnGroupRecord* kept = record->FindGroupRecord(groupIndex, false);
    if (kept != nullptr && kept->hasCount)
        BonusCount = kept->bonusCount;
    else if (hasBoss && CurrentDifficulty() == kHardDifficulty)
    {
        BalanceSettings* balance = BalanceSettings::get_Instance();
        BonusCount = Object::op_Implicit(balance) ? balance->PickReplacement() : 0;
        // Called with true, FindGroupRecord has to hand back a record, as the result is used
        // without a null test; the call with false may give null.
        kept = record->FindGroupRecord(groupIndex, true);
        kept->hasCount = true;
        kept->bonusCount = BonusCount;
    }
    if (BonusCount <= 0)
        return;
    const bool storedBonus = kept != nullptr && kept->hasBonus;
    auto* drawnIndexes = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    auto* drawnNames = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    int32_t applied = 0;
    for (int32_t n = 0; n < BonusCount && candidates->GetCount() > 0; ++n)
    {
        // Drawn on the stored path as well, where the result goes unused, so the generator moves
        // on there too.
        const int32_t r = NuvraEngine::Random::Range(0, candidates->GetCount());
        if (storedBonus)
        {
            if (applied < kept->bonusIndexes->GetCount())
            {
                // Stored indexes count in the order the list has before SpawnAll shuffles it, so
                // they are only meaningful while building. An index outside the list is passed
                // over but still counted in applied, which keeps indexes and names paired.
                const int32_t index = (*kept->bonusIndexes)[applied];
                if (index >= 0 && index < pendingEntries->GetCount())
                    (*pendingEntries)[index]->id = (*kept->bonusNames)[applied];
                ++applied;
            }
            continue;
        }
        PlacementEntry* chosen = (*candidates)[r];
        chosen->id = BonusName(chosen->bonusName);
        if (LevelDatabase* data = Database())
            data->LoadPrefab(chosen->id, false, this);
        // The whole family leaves the draw, so a group gets at most one bonus enemy per family.
        // With a count of 3 and the families A, A, B, drawing A removes two candidates, drawing B
        // removes the last, and the loop ends after two.
        for (int32_t i = 0; i < candidates->GetCount(); ++i)
            if (TextEquals((*candidates)[i]->bonusName, chosen->bonusName))
                ListRemoveAt(candidates, i--);
        drawnIndexes->Add(IndexOfEntry(pendingEntries, chosen));
        drawnNames->Add(chosen->id);
    }
    if (!storedBonus)
    {
        // Written even when there was no candidate: hasBonus with empty lists makes a later build
        // apply none instead of drawing again.
        kept = record->FindGroupRecord(groupIndex, true);
        kept->hasBonus = true;
        for (int32_t i = 0; i < drawnIndexes->GetCount(); ++i)
        {
            kept->bonusIndexes->Add((*drawnIndexes)[i]);
            kept->bonusNames->Add((*drawnNames)[i]);
        }
    }
}

void SpawnGroup::Update()
{
    // Recomputed each frame, while the material and the indicators are touched only when the value
    // differs from shownReady.
    ready = ActiveCount <= 0;
    if (ready != shownReady)
    {
        if (Object::op_Implicit(indicatorRenderer))
            indicatorRenderer->set_material(ready ? readyMaterial : blockedMaterial);
        // Once this group's own encounter has begun, followReady is false, so its hidden
        // indicators do not come back when ready changes.
        if (followReady)
            SetIndicators(ready, !ready);
        shownReady = ready;
    }
    // Destroyed enemies keep their place in the list until pruned, so this has to precede the
    // count. A group with no entries passes the test on its first Update, so pendingEntries must
    // be filled before then.
    Prune();
    if (spawnedObjects->GetCount() == 0 && pendingEntries->GetCount() == 0)
        OnCleared();
}

void SpawnGroup::Prune()
{
    // The index steps back after a removal, so two destroyed neighbours are both taken out.
    // op_Implicit is false for a destroyed object even though the list still holds its reference.
    for (int32_t i = 0; i < spawnedObjects->GetCount(); ++i)
        if (!Object::op_Implicit((*spawnedObjects)[i]))
            ListRemoveAt(spawnedObjects, i--);
}

void SpawnGroup::OnTriggerEnter(NuvraEngine::Collider* other)
{
    // ready reflects ActiveCount as of the last Update, and started keeps a group from running a
    // second time.
    if (!ready || started || !Object::op_Implicit(other) || !other->CompareTag(NewString(Names::kPlayerTag)))
        return;
    StartCoroutine(RunEncounter());
}

// Announces the encounter, launches the entries, and goes on to music and panel only for a boss
// group. WaveStarted handlers run before any entry is spawned.
Nuvra::Vorpex::ManagedEnumerator SpawnGroup::RunEncounterBody()
{
    Log("Spawn group " + std::to_string(groupIndex) + ": encounter started with " +
        std::to_string(pendingEntries->GetCount()) + " entries");
    Log("Spawn group " + std::to_string(groupIndex) + ": start sound on level " +
        std::to_string(GameFlowController::get_CurrentLevel()));
    GameAudioManager::PlaySoundWithLevel(NewString(Names::kEncounterStartSound));
    if (WaveStarted != nullptr)
        WaveStarted->Invoke();
    // Checks once per frame until BuildEntries has given each pending entry its prefab, because
    // the announcement below reads spawnEntries.
    while (spawnEntries->GetCount() != pendingEntries->GetCount())
        co_yield nullptr;
    GameAudioManager::AnnounceEncounter(spawnEntries);
    SoundFacade::set_GlobalValue(2.0f);
    if (CurrentGameMode() == kGuidedMode && GameUiController::get_ModeFlag())
    {
        if (HudPresenter* hud = HudPresenter::get_Instance(); Object::op_Implicit(hud))
            hud->set_EncounterStarted(true);
    }
    else if (CurrentGameMode() == kTutorialMode)
    {
        GameUiController* tutorial = GameUiController::get_Instance();
        // A popup needs both action flags of its own step to be clear. On step 3 with one flag set
        // nothing plays, since the second test asks for step 6.
        const int32_t step = GameUiController::get_CurrentStep();
        if (Object::op_Implicit(tutorial) && step == kFirstHintStep && !tutorial->get_Step3ActionA() &&
            !tutorial->get_Step3ActionB())
            GameAudioManager::PlayPopupMusic(kFirstHintMusic);
        else if (Object::op_Implicit(tutorial) && step == kSecondHintStep && !tutorial->get_Step6ActionA() &&
                 !tutorial->get_Step6ActionB())
            GameAudioManager::PlayPopupMusic(kSecondHintMusic);
    }
    // Counted before anything spawns, so the decrement in OnCleared has its counterpart. From the
    // next Update on, ready is false.
    ++ActiveCount;
    SpawnAll();
    // Hides the pair, and the cleared followReady below stops Update from showing it again.
    SetIndicators(false, false);
    followReady = false;
    if (Object::op_Implicit(indicatorRenderer))
        indicatorRenderer->set_enabled(false);
    started = true;
    if (TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
        Object::op_Implicit(indicators))
        indicators->ApplyDefaultVisibility();
    if (!hasBoss)
        co_return;
    Log("Spawn group " + std::to_string(groupIndex) + ": boss music");
    GameAudioManager::SetBossMusic(true);
    GameAudioManager::StopAllMusic();
    GameAudioManager::PlayMusic(GameAudioManager::kBossTrack);
    // The panel follows the music by one game second. A group whose bosses were all drawn as
    // variants has a bossCount of 0, so it gets the boss music but passes false to the panel.
    co_yield ScreenTimeUtil::WaitGameSeconds(1.0f);
    Log("Spawn group " + std::to_string(groupIndex) + ": boss panel " + (bossCount > 0 ? "shown" : "hidden"));
    if (BossPanel* panel = BossPanel::Open())
        panel->set_BossShown(bossCount > 0);
}

// Gives each entry its step in the staggered spawn, leaving claimed entries out of the count.
// Claimed, claimed, plain, plain yields 0, 0, 0, 1, so both claimed entries and the first plain
// one start together. This relies on the claimed entries being sorted to the front.
std::vector<int32_t> SpawnGroup::DelayIndexes(EntryList* sorted)
{
    std::vector<int32_t> indexes;
    int32_t specials = 0;
    for (int32_t i = 0; i < sorted->GetCount(); ++i)
    {
        indexes.push_back(i - specials);
        if ((*sorted)[i]->claimed)
            ++specials;
    }
    return indexes;
}

void SpawnGroup::SpawnAll()
{
    const int32_t count = pendingEntries->GetCount();
    // A position, not an entry: it is drawn before the shuffle and the sort, and whichever entry
    // ends up there raises ChosenSpawned.
    const int32_t chosen = NuvraEngine::Random::Range(0, count);
    std::mt19937 shuffle(static_cast<uint32_t>(NextTickSeed()));
    // Walks from the end and swaps place n - 1 with one drawn from 0 to n - 1. Four entries draw
    // from 0 to 3, then 0 to 2, then 0 to 1. The distribution includes both bounds, hence the n -
    // 1, and lists of one or none skip the loop.
    for (int32_t n = count; n >= 2; --n)
    {
        const int32_t j = std::uniform_int_distribution<int32_t>(0, n - 1)(shuffle);
        PlacementEntry* held = (*pendingEntries)[n - 1];
        (*pendingEntries)[n - 1] = (*pendingEntries)[j];
        (*pendingEntries)[j] = held;
    }
    // Has to follow the shuffle, which would undo it, and precede DelayIndexes. It also puts the
    // claimed entries at 0 and 1, where the camera code below expects them.
    SortEntries(pendingEntries);
    const std::vector<int32_t> delays = DelayIndexes(pendingEntries);
    int32_t specials = 0;
    // The routines remove their entries as they spawn: they run over a copy.
    Nuvra::Vorpex::GCVector<PlacementEntry*> entries;
    for (int32_t i = 0; i < count; ++i)
    {
        entries.push_back((*pendingEntries)[i]);
        specials += (*pendingEntries)[i]->claimed ? 1 : 0;
    }
    // Each routine yields before it touches the lists, so no entry is removed while this loop is
    // still starting the others.
    for (int32_t i = 0; i < count; ++i)
        StartCoroutine(SpawnEntryRoutine(entries[i], delays[i], i == chosen));
    if (specials == 0)
        return;
    GameObject* roomObject = CurrentRoomObject();
    const Vector3 base = Object::op_Implicit(roomObject) ? roomObject->get_transform()->get_position() : Vector3();
    const Vector3 offset(kPresentOffset, 0.0f, kPresentOffset);
    const Vector3 first = base + entries[0]->position + offset;
    // With a single claimed entry the second point is a default vector; with three or more, only
    // the first two are presented.
    const Vector3 second = specials >= 2 ? base + entries[1]->position + offset : Vector3();
    EntityRegistry* registry = EntityRegistry::get_Instance();
    GameCamera* camera = Object::op_Implicit(registry) ? registry->get_GameCamera() : nullptr;
    if (Object::op_Implicit(camera))
        camera->PresentPoints(first, second);
}

// Takes one entry through delay, marker, wait and creation. Each way out removes the entry and
// syncs the count; an entry left behind would keep the group from ever being cleared.
Nuvra::Vorpex::ManagedEnumerator SpawnGroup::SpawnEntryBody(PlacementEntry* entry, int32_t delayIndex, bool chosen)
{
    // With an entryDelay of 0.5, index 3 waits 1.5 seconds. Index 0 still gives up one frame, so
    // it too starts after SpawnAll has finished its loop.
    if (delayIndex > 0)
        co_yield NuvraEngine::WaitForSeconds::New(timing->entryDelay * static_cast<float>(delayIndex));
    else
        co_yield nullptr;
    GameObject* anchor = CurrentGameMode() == kTutorialMode ? FindTutorialAnchor() : CurrentRoomObject();
    // Entry positions are relative to the anchor. Without one the base is a default vector and
    // entry->position is used as it stands.
    const Vector3 base = Object::op_Implicit(anchor) ? anchor->get_transform()->get_position() : Vector3();
    const Vector3 position = base + entry->position;
    GameObject* markerSource = entry->claimed ? bossMarkerPrefab : markerPrefab;
    Object* marker = Object::op_Implicit(markerSource)
                         ? Object::Instantiate(markerSource, position, Quaternion::get_identity())
                         : nullptr;
    if (!IsGameObject(marker))
    {
        LogError("Spawn group " + std::to_string(groupIndex) + ": no marker for " + Utf8(entry->id) +
                 "; the entry is dropped");
        ListRemove(pendingEntries, entry);
        SyncPending();
        co_return;
    }
    if (Object::op_Implicit(anchor))
        static_cast<GameObject*>(marker)->get_transform()->set_parent(anchor->get_transform());
    Log("Spawn group " + std::to_string(groupIndex) + ": marker for " + Utf8(entry->id) + " at " + Point(position));
    if (entry->claimed)
        co_yield ScreenTimeUtil::WaitGameSeconds(timing->bossMarkerWait);
    else
        co_yield NuvraEngine::WaitForSeconds::New(timing->markerWait);

    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = Object::op_Implicit(registry) ? registry->GetPlayer() : nullptr;
    Vector3 facing(0.0f, 0.0f, 1.0f);
    if (Object::op_Implicit(player) && Object::op_Implicit(player->get_BodyTransform()))
    {
        // The player's place is read after the marker wait, so the enemy turns to where the player
        // is now. Clearing y keeps the enemy from tilting towards a higher or lower player.
        facing = player->get_BodyTransform()->get_position() - position;
        facing.y = 0.0f;
    }
    // A player exactly above or below leaves a zero vector, which gives no direction to look
    // along, so the identity rotation is used.
    const Quaternion rotation = facing.get_sqrMagnitude() > 0.0f ? Quaternion::LookRotation(facing) : Quaternion::get_identity();
    // Tested this late so that the count covers the enemies tracked at the moment of spawning. It
    // must come before GetPrefab, which reads the name ReplacePlaceholder may change.
    if (entry->claimed && placeholderPresent && TrackedEnemyCount() < PlaceholderCap())
        ReplacePlaceholder(entry);
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForFixedUpdate>();

    LevelDatabase* data = Database();
    GameObject* prefab = data != nullptr ? data->GetPrefab(entry->id) : nullptr;
    Object* instance = Object::op_Implicit(prefab) ? Object::Instantiate(prefab, position, rotation) : nullptr;
    if (!IsGameObject(instance))
    {
        LogError("Spawn group " + std::to_string(groupIndex) + ": " + Utf8(entry->id) +
                 " gives no enemy object; the entry is dropped");
        ListRemove(pendingEntries, entry);
        SyncPending();
        co_return;
    }
    GameObject* spawned = static_cast<GameObject*>(instance);
    spawned->SetActive(true);
    // The enemy goes under the group's parent, beside the group, so it is not a child of the
    // object that OnCleared destroys.
    if (Object::op_Implicit(get_transform()->get_parent()))
        spawned->get_transform()->set_parent(get_transform()->get_parent());
    EnemyCharacter* enemy = spawned->GetComponent<EnemyCharacter>();
    if (Object::op_Implicit(enemy))
    {
        // Set before the events and the room's tracking below, so their handlers already see the
        // spawner and the kind. A claimed entry makes its enemy a boss whatever kind its prefab
        // carries.
        enemy->set_Spawner(this);
        enemy->spawnedByRoom = true;
        if (entry->claimed)
            enemy->settings->kind = kBossKind;
    }
    // Added before the entry leaves pendingEntries at the end. If both lists were empty in
    // between, a handler that calls RemoveSpawned could clear the group too early.
    spawnedObjects->Add(spawned);
    Log("Spawn group " + std::to_string(groupIndex) + ": spawned " + Utf8(entry->id) + " at " + Point(position));
    // An object without an EnemyCharacter raises no event and is not tracked, but still holds the
    // group open until it is gone.
    if (Object::op_Implicit(enemy))
    {
        if (chosen && ChosenSpawned != nullptr)
            ChosenSpawned->Invoke(enemy);
        RaiseSpawned(enemy);
        if (Room* room = CurrentRoom())
        {
            room->TrackEnemy(enemy, true);
            // RemoveSpawned makes the matching call with false when the enemy goes.
            if (RoomEncounter* encounter = room->GetComponent<RoomEncounter>(); Object::op_Implicit(encounter))
                encounter->RegisterEnemy(enemy, true);
        }
    }
    ListRemove(pendingEntries, entry);
    SyncPending();
}

// Takes one enemy off the group and clears the group at once if it was the last, without waiting
// for Update to notice. The cleared flag lets both paths reach OnCleared.
void SpawnGroup::RemoveSpawned(GameObject* gone)
{
    if (ListContains(spawnedObjects, gone))
        Log("Spawn group " + std::to_string(groupIndex) + ": " + Utf8(gone->get_name()) + " gone");
    ListRemove(spawnedObjects, gone);
    // A destroyed object can no longer be asked for its components; it is then just dropped from
    // the list.
    if (Object::op_Implicit(gone))
    {
        EnemyCharacter* enemy = gone->GetComponent<EnemyCharacter>();
        Room* room = CurrentRoom();
        if (Object::op_Implicit(enemy) && room != nullptr)
            if (RoomEncounter* encounter = room->GetComponent<RoomEncounter>(); Object::op_Implicit(encounter))
                encounter->RegisterEnemy(enemy, false);
    }
    Prune();
    if (spawnedObjects->GetCount() == 0 && pendingEntries->GetCount() == 0)
        OnCleared();
}

void SpawnGroup::OnCleared()
{
    // Once: the last death clears the group, and the destroy that follows
    // waits for the frame's end, so this frame's prune finds it empty again.
    if (cleared)
        return;
    cleared = true;
    // The matching increment is in RunEncounterBody. A group emptied before its encounter made
    // none, so the count can fall to -1 and is set back to 0 below.
    --ActiveCount;
    // Anything left after this group's own share means more than one encounter was counted. A
    // count of 2 falls to 1, is logged and becomes 0, which lets ready turn true again.
    if (ActiveCount >= 1)
    {
        LogError(Names::kActiveCountError);
        ActiveCount = 0;
    }
    if (ActiveCount < 0)
        ActiveCount = 0;
    Log("Spawn group " + std::to_string(groupIndex) + ": cleared");
    // Sent before Destroy is asked for, while the group is still in its hierarchy. The option
    // makes it no error when no object above handles the message.
    get_gameObject()->SendMessageUpwards(NewString(kGroupClearedMessage),
                                         NuvraEngine::SendMessageOptions::DontRequireReceiver);
    if (WaveCounter* counter = WaveCounter::Open())
        counter->Advance();
    if (TargetIndicatorManager* indicators = TargetIndicatorManager::get_Instance();
        Object::op_Implicit(indicators))
        indicators->ShowAll();
    Object::Destroy(get_gameObject());
}

// Looks the anchor up by name on each call, the pattern followed by a fixed 0. If it is absent the
// current room object is used, which can itself be null, so the caller tests the result.
GameObject* SpawnGroup::FindTutorialAnchor()
{
    const std::string name = std::string(Names::kTutorialAnchorPattern) + std::to_string(0);
    GameObject* found = GameObject::Find(NewString(name.c_str()));
    return Object::op_Implicit(found) ? found : CurrentRoomObject();
}

void SpawnGroup::OnDestroy()
{
    // With the flow controller already gone, the indicator manager is left alone. Otherwise this
    // undoes the AddTarget in Start, with the same object and kind.
    if (!Object::op_Implicit(GameFlowController::get_Instance()))
        return;
    TargetIndicatorManager::RemoveTarget(get_gameObject(), kIndicatorKind);
}
} // namespace Game

// Registers the two event types and the group with the runtime. In the group, the seed, materials,
// prefabs, indicators, renderer and timing are listed without kFieldNotSerialized; the encounter's
// own state carries that flag, so it is built up at run time. A field added to the class needs its
// line here with the fitting flag.
VORPEX_BEGIN_CLASS(Game::EnemySpawnedEvent, "Game", "EnemySpawnedEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::WaveStartedEvent, "Game", "WaveStartedEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::SpawnGroup, "Game", "SpawnGroup", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(seed, kFieldPublic)
    VORPEX_FIELD(readyMaterial, kFieldPublic)
    VORPEX_FIELD(blockedMaterial, kFieldPublic)
    VORPEX_FIELD(markerPrefab, kFieldPublic)
    VORPEX_FIELD(bossMarkerPrefab, kFieldPublic)
    VORPEX_FIELD(readyIndicator, kFieldPublic)
    VORPEX_FIELD(blockedIndicator, kFieldPublic)
    VORPEX_FIELD(bossReadyIndicator, kFieldPublic)
    VORPEX_FIELD(bossBlockedIndicator, kFieldPublic)
    VORPEX_FIELD(indicatorRenderer, kFieldPublic)
    VORPEX_FIELD(extraObjects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pendingEntries, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(timing, kFieldPublic)
    VORPEX_FIELD(started, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ready, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(shownReady, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(followReady, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hasBoss, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bossCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bossNameMatch, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(groupIndex, kFieldPublic | kFieldNotSerialized)
    VORPEX_FIELD(spawnEntries, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ChosenSpawned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Spawned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(WaveStarted, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(placeholderPresent, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(owner, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ownerNumber, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(BonusCount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cleared, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnTriggerEnter)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(add_Spawned)
    VORPEX_METHOD(remove_Spawned)
    VORPEX_METHOD(RaiseSpawned)
    VORPEX_METHOD(add_ChosenSpawned)
    VORPEX_METHOD(remove_ChosenSpawned)
    VORPEX_METHOD(add_WaveStarted)
    VORPEX_METHOD(remove_WaveStarted)
    VORPEX_METHOD(get_BonusCount)
    VORPEX_METHOD(set_BonusCount)
    VORPEX_METHOD(get_SpawnEntries)
    VORPEX_METHOD(SetOwner)
    VORPEX_METHOD(RemoveSpawned)
    VORPEX_METHOD(BuildEntries)
    VORPEX_METHOD(SetIndicators)
    VORPEX_METHOD(RunEncounter)
    VORPEX_METHOD(SpawnAll)
    VORPEX_METHOD(SpawnEntryRoutine)
    VORPEX_METHOD(OnCleared)
    VORPEX_METHOD(FindTutorialAnchor)
VORPEX_END_CLASS()
