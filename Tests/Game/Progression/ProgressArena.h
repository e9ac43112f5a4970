#pragma once
// What the progress tests share: a core with a live save store (the real
// store answering the progression services, beside the fakes of the
// neighbours), a tracker with a small definition set, a manual wall clock,
// and builders for definitions, references and goals.

#include "Game/Progression/Stats/ProgressClock.h"
#include "Tests/Game/Core/CoreArena.h"

#include <cstdint>
#include <initializer_list>

namespace Game
{
class ProgressGoal;
class ProgressStatDefinition;
class ProgressTracker;
class SaveStore;
class StatReference;
} // namespace Game

namespace Game::Testing
{
struct ManualProgressClock : ProgressClock
{
    int64_t GetLocalSeconds() override { return m_Seconds; }
    int64_t m_Seconds = 1767225600; // 2026-01-01 00:00:00
};

// Lives for one scenario: the fakes, then the real store's service, the
// clock and the core (console with progress and goal saving on, registry,
// flow controller).
struct ProgressWorld
{
    ProgressWorld();
    ~ProgressWorld();
    ProgressWorld(const ProgressWorld&) = delete;
    ProgressWorld& operator=(const ProgressWorld&) = delete;

    // A tracker on its own object, awake, with the definitions and goals
    // given; Load when asked.
    ProgressTracker* MakeTracker(bool load);

    FakeServices m_Fakes;
    ManualProgressClock m_Clock;
    SaveStore* m_Store = nullptr;
};

enum StatFlags : uint32_t
{
    kLifetime = 1,
    kRun = 2,
    kRoom = 4,
    kFloor = 8,
    kPerCharacter = 16,
    kLowerIsBetter = 32,
    kNormalModeOnly = 64,
    kExcluded = 128,
};
ProgressStatDefinition* Definition(const char* id, uint32_t flags, std::initializer_list<const char*> variants = {});
StatReference* Reference(const char* id, const char* variant, int32_t comparison, int32_t target,
                         int32_t character = -1);
ProgressGoal* Goal(int32_t id, int32_t category, std::initializer_list<StatReference*> conditions);

// The test definition set: "kills" run and floor, "bestTime" run lower is
// better, "wins" lifetime per character, "normalOnly" lifetime and run in
// game mode 0 only, "hits" a run group of "fire" and "ice".
void AddTestDefinitions(ProgressTracker* tracker);

System::String* S(const char* text);
} // namespace Game::Testing
