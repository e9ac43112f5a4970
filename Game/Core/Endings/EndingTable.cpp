/*
 * Chooses the closing entry for the selected character and marks on it whether the current level
 * is being cleared for the first time. The character comes from the entity registry, the level
 * from the flow controller and the completion count from the progress tracker. Awake publishes the
 * table through a static pointer, which the getter checks before handing it out.
 */
#include "Game/Core/Endings/EndingTable.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Stats/StatKey.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
// The statistic a completed level counts up, by the level's number and per
// character.
constexpr const char* kLevelCompletedStat = "floorsCompleted";
} // namespace

EndingTable* EndingTable::get_Instance()
{
    return NuvraEngine::Object::op_Implicit(Instance) ? Instance : nullptr;
}

void EndingTable::OnDestroy()
{
    // If a second table woke up after this one, the pointer already names that table and must
    // survive this one's destruction.
    if (Instance == this)
        Instance = nullptr;
}

EndingEntry* EndingTable::GetEntryForCurrentRun()
{
    if (entries == nullptr || entries->GetLength() == 0)
        return nullptr;
    EntityRegistry* registry = EntityRegistry::get_Instance();
    const int32_t character = NuvraEngine::Object::op_Implicit(registry) ? registry->get_SelectedCharacter() : 0;
    const int32_t last = entries->GetLength() - 1;
    // With three entries, last is 2: character -1 takes entry 0 and character 5 takes entry 2. The
    // empty table has already returned, so last is never negative here.
    EndingEntry* entry = (*entries)[character < 0 ? 0 : (character > last ? last : character)];
    if (entry == nullptr)
        return nullptr;
    System::String* stat = JoinStatKey(Nuvra::Vorpex::NewString(kLevelCompletedStat),
                                       std::to_string(GameFlowController::get_CurrentLevel()).c_str());
    // The statistic is looked up with the unclamped character, even when the entry was clamped.
    // The flag is stored on the shared entry and rewritten by each call, so calling again once the
    // completion has been counted turns it false.
    entry->firstClear = ProgressTracker::GetStatValue(stat, 0, character) <= 0;
    return entry;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EndingEntry, "Game", "EndingEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(sound, kFieldPublic)
    VORPEX_FIELD(text, kFieldPublic)
    VORPEX_FIELD(seconds, kFieldPublic)
    VORPEX_FIELD(firstClear, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EndingTable, "Game", "EndingTable", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(entries, kFieldPublic)
    VORPEX_FIELD(extraSeconds, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(GetEntryForCurrentRun)
VORPEX_END_CLASS()
