#pragma once
// Objective entries in the UI manager's test world: an entry built in code
// with every widget its prefab has, objectives with localised titles, a
// flow controller whose state kind and level a test sets, an effect
// spawner, and recording stand-ins for the objectives panel's link, the
// sound table and the shown rank. Frames run at 1/60 s.
//
//   Game::ObjectiveEntry* entry = MakeEntry("Entry");
//   entry->Bind(Goal(1), m_Owner);
//   SetFlow(1, 3);   // a level state on level 3

#include "Tests/Game/UI/Manager/UiManagerFixture.h"

#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/UI/Objectives/ObjectivePanelLink.h"

#include <map>
#include <string>
#include <vector>

namespace Game
{
class EffectSpawner;
class GameFlowController;
class ObjectiveEntry;
class ProgressGoal;
class ResourceCounter;
} // namespace Game

namespace Nuvra::KiteTests
{
// What the entries hand the objectives panel: "queue <entry>" and
// "completed <entry>"; the entries a panel object lists for the mirror.
struct RecordingPanelLink : Game::ObjectivePanelLink
{
    void QueueEntryPresentation(NuvraEngine::ScriptBehaviour* owner, Game::ObjectiveEntry* entry) override;
    void OnEntryCompleted(NuvraEngine::ScriptBehaviour* owner, Game::ObjectiveEntry* entry) override;
    EntryList* GetEntries(NuvraEngine::GameObject* panel) override;
    std::vector<std::string> m_Calls;
    NuvraEngine::GameObject* m_Panel = nullptr;
    // In static data, where the collector sees it.
    static inline EntryList* s_Entries = nullptr;
};

// The sounds played by name, in order.
struct RecordingSounds : Game::PresentationServices
{
    void PlaySound(System::String* name) override;
    std::vector<std::string> m_Played;
};

// The shown rank a test sets, and the points added per character.
struct SetRank : Game::AchievementServices
{
    int32_t GetShownRank(int32_t) override { return m_Rank; }
    void RecordGoalCompletion(int32_t character, bool) override { ++m_Points[character]; }
    int32_t m_Rank = 0;
    std::map<int32_t, int32_t> m_Points;
};

class ObjectiveEntryTest : public UiManagerTest
{
public:
    static std::string Text(System::String* text);

protected:
    void SetUp() override;
    void TearDown() override;

    // An entry with every widget, effect prefabs and a counter, under the
    // parent (the scene root for none), active.
    Game::ObjectiveEntry* MakeEntry(const char* name, NuvraEngine::GameObject* parent = nullptr);
    // An objective whose title is the localised text given to its id in
    // SetUp; target 10 and 3 done, or a counter at 3 with its unit.
    Game::ProgressGoal* Goal(int32_t id, bool counter = false);
    // The flow state's kind and the current level.
    void SetFlow(int32_t kind, int32_t level);
    void SetGameMode(int32_t mode);
    int Count(const std::string& sound) const;

    Game::GameFlowController* m_Flow = nullptr;
    Game::EffectSpawner* m_Spawner = nullptr;
    // Any live behaviour stands for the owning panel.
    NuvraEngine::ScriptBehaviour* m_Owner = nullptr;
    NuvraEngine::GameObject* m_Inert = nullptr;
    RecordingPanelLink m_Link;
    RecordingSounds m_Sounds;
    SetRank m_Rank;

private:
    Game::ObjectivePanelLink* m_PreviousLink = nullptr;
    Game::PresentationServices* m_PreviousSounds = nullptr;
    Game::AchievementServices* m_PreviousRanks = nullptr;
};
} // namespace Nuvra::KiteTests
