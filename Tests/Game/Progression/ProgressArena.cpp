/*
 * Sets up the state and the data that progress tests work on. A ProgressWorld wipes saved state,
 * puts its own clock in place and builds a core with a real SaveStore; MakeTracker then adds a
 * tracker filled with the test definitions. The free functions build statistics, references to
 * them and goals made of such references, and can be used without a ProgressWorld. The clock is
 * shared beyond the world's own members, so the world has to outlive the code that reads it.
 */
#include "Tests/Game/Progression/ProgressArena.h"

#include "Game/Progression/SaveStore.h"
#include "Game/Progression/Stats/ProgressGoal.h"
#include "Game/Progression/Stats/ProgressStatDefinition.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/World/Stats/StatReference.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <filesystem>

namespace Game::Testing
{
using Nuvra::Vorpex::New;

System::String* S(const char* text)
{
    return Nuvra::Vorpex::NewString(text);
}

ProgressWorld::ProgressWorld()
{
    NuvraEngine::PlayerPrefs::DeleteAll();
    // Preferences and save file are cleared before the store is created, so nothing from an
    // earlier world can be loaded. A missing file is no error for remove.
    std::filesystem::remove(SaveStore::GetSavePath());
    SetProgressClock(&m_Clock);
    NuvraEngine::GameObject* core = MakeCore({.m_PersistentRoot = false, .m_FlowController = true});
    DevConsole::get_Instance()->SaveGoals = true;
    m_Store = core->AddComponent<SaveStore>();
    // The real store (and tracker) answers, in place of the store's fake.
    SaveStore::InstallService();
}

ProgressWorld::~ProgressWorld()
{
    // The clock is a member of this world, so the pointer handed out in the constructor would
    // dangle if it were left in place.
    SetProgressClock(nullptr);
}

// Pass false to add more definitions or prepare saved data first, then call Load on the result.
// The test definitions are in place before Load either way.
ProgressTracker* ProgressWorld::MakeTracker(bool load)
{
    ProgressTracker* tracker = NuvraEngine::GameObject::New(S("Progress"))->AddComponent<ProgressTracker>();
    AddTestDefinitions(tracker);
    if (load)
        tracker->Load();
    return tracker;
}

// Each flag bit sets one field independently, and naming any variant makes the statistic a group.
// Definition("hits", kRun, {"fire", "ice"}) gives run and group true, two variants and every other
// flag false.
ProgressStatDefinition* Definition(const char* id, uint32_t flags, std::initializer_list<const char*> variants)
{
    ProgressStatDefinition* definition = New<ProgressStatDefinition>();
    definition->id = S(id);
    definition->lifetime = (flags & kLifetime) != 0;
    definition->run = (flags & kRun) != 0;
    definition->room = (flags & kRoom) != 0;
    definition->floor = (flags & kFloor) != 0;
    definition->perCharacter = (flags & kPerCharacter) != 0;
    definition->lowerIsBetter = (flags & kLowerIsBetter) != 0;
    definition->normalModeOnly = (flags & kNormalModeOnly) != 0;
    definition->excludedFromSnapshot = (flags & kExcluded) != 0;
    definition->group = variants.size() > 0;
    for (const char* variant : variants)
        definition->variants->Add(S(variant));
    return definition;
}

StatReference* Reference(const char* id, const char* variant, int32_t comparison, int32_t target, int32_t character)
{
    StatReference* reference = New<StatReference>();
    reference->id = S(id);
    reference->variant = S(variant);
    reference->comparison = comparison;
    reference->target = target;
    reference->characterIndex = character;
    return reference;
}

ProgressGoal* Goal(int32_t id, int32_t category, std::initializer_list<StatReference*> conditions)
{
    ProgressGoal* goal = New<ProgressGoal>();
    goal->Id = id;
    goal->Category = category;
    for (StatReference* condition : conditions)
        goal->Conditions->Add(condition);
    return goal;
}

// The set covers different kinds of statistic: "bestTime" improves downwards, "wins" is kept per
// character, "normalOnly" counts in normal mode only, and "hits" is the one with variants.
void AddTestDefinitions(ProgressTracker* tracker)
{
    tracker->definitions->Add(Definition("kills", kRun | kFloor));
    tracker->definitions->Add(Definition("bestTime", kRun | kLowerIsBetter));
    tracker->definitions->Add(Definition("wins", kLifetime | kPerCharacter));
    tracker->definitions->Add(Definition("normalOnly", kLifetime | kRun | kNormalModeOnly));
    tracker->definitions->Add(Definition("hits", kRun, {"fire", "ice"}));
}
} // namespace Game::Testing
