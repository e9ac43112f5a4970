// The condition assets of the test content on enemies in the running
// arena: every kind in the world where it holds and in the one where it
// fails, plain and inverted (or in its other mode); then the kinds that
// keep time or draws: the timer in enemy time, the chance and the shared
// choice on the enemy's draw table, the loop of two behaviours that ask
// each other, and clones that stay apart. The owners' own loops are
// paused, so only the tests' questions act.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemyBehaviourProbes.h"
#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Support/ConsoleCapture.h"

#include "Game/Combat/Effects/ControlEffects.h"
#include "Game/Core/GameNames.h"
#include "Game/Enemies/Behaviours/BehaviourRecords.h"
#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Enemies/Conditions/ChanceCondition.h"
#include "Game/Enemies/Conditions/OtherBehaviourCondition.h"
#include "Game/Enemies/Conditions/OtherTimerCondition.h"
#include "Game/Enemies/Conditions/SharedChoiceCondition.h"
#include "Game/Enemies/Conditions/TargetDistanceCondition.h"
#include "Game/Enemies/Conditions/TimerCondition.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/UI/GaugeBar.h"
#include "Game/World/Random/RandomSlotTable.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptableObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

// The behaviours aim at the owner's assigned target.
constexpr int32_t kAssignedTargetKind = 8;

// The asset of that name in the test content's condition document.
BehaviourCondition* Asset(const char* name)
{
    System::ArrayOf<Object*>* all = NuvraEngine::Resources::LoadAll(
        NewString("Conditions/Conditions"), NuvraEngine::TypeOf(BehaviourCondition::VorpexClass()));
    for (int32_t at = 0; all != nullptr && at < all->GetLength(); ++at)
        if (Utf8((*all)[at]->get_name()) == name)
            return static_cast<BehaviourCondition*>((*all)[at]);
    Trace("no condition asset \"%s\"", name);
    return nullptr;
}

void SetUpCore()
{
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
}

// A behaviour aiming at the assigned target, with these assets.
ProbeBehaviour* AddGated(EnemyCharacter* enemy, const char* label, std::initializer_list<BehaviourCondition*> assets)
{
    ProbeBehaviour* behaviour = AddProbe(enemy, label);
    behaviour->target->kind = kAssignedTargetKind;
    for (BehaviourCondition* asset : assets)
        behaviour->conditions->Add(asset);
    return behaviour;
}

template <class T>
T* Clone(EnemyBehaviour* behaviour, int32_t at = 0)
{
    return static_cast<T*>((*behaviour->conditions)[at]);
}

bool Ask(EnemyBehaviour* behaviour, int32_t at = 0) { return (*behaviour->conditions)[at]->Evaluate(behaviour); }

GameObject* Box(const char* name, Vector3 position, Vector3 size, const char* layer = nullptr)
{
    GameObject* box = GameObject::New(NewString(name));
    if (layer != nullptr)
        box->set_layer(NuvraEngine::LayerMask::NameToLayer(NewString(layer)));
    box->get_transform()->set_position(position);
    box->AddComponent<NuvraEngine::BoxCollider>()->set_size(size);
    return box;
}

std::vector<std::string> LogLines(Nuvra::LogCapture& log)
{
    std::vector<std::string> lines;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        lines.push_back(entry.m_Message);
    log.Clear();
    return lines;
}

// ---------------------------------------------------------------------------
// One table over the kinds.

struct World
{
    GameArena* arena = nullptr;
    EnemyCharacter* enemy = nullptr;
    ProbeBehaviour* plain = nullptr;
    ProbeBehaviour* flipped = nullptr;
    // Asked by the conditions about another behaviour: a counting condition,
    // then a timer.
    ProbeBehaviour* other = nullptr;
    GameObject* target = nullptr;
    GameObject* wall = nullptr;
};

void Place(World& world, Vector3 at) { world.target->get_transform()->set_position(at); }

void TableOfKinds(GameArena& arena)
{
    FakeServices fakes;
    SetUpCore();
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    player->get_transform()->set_position(Vector3(10.0f, 0.0f, 0.0f));

    struct Case
    {
        const char* plain;
        // Inverted or in its other mode; none for the kinds with neither.
        const char* flipped;
        void (*holds)(World&);
        void (*fails)(World&);
    };
    const Case cases[] = {
        {"Owner effect", "Owner effect inverted",
         [](World& w) { w.enemy->effects->list->Add(IncapacitateEffect::New(NewString("Held"), 5.0f)); },
         [](World& w) {
             w.enemy->effects->list->Clear();
             w.enemy->effects->list->Add(StunEffect::New(NewString("Stun"), false, 5.0f));
         }},
        {"Timer", nullptr, [](World& w) { Clone<TimerCondition>(w.plain)->MakeReady(); },
         [](World& w) { Clone<TimerCondition>(w.plain)->readyTime = NuvraEngine::Time::get_time() + 10.0f; }},
        // Horizontal distance: the height of the target does not count.
        {"Target distance", "Target distance inverted", [](World& w) { Place(w, Vector3(2.0f, 5.0f, 0.0f)); },
         [](World& w) { Place(w, Vector3(3.0f, 0.0f, 0.0f)); }},
        {"Owner health at least", "Owner health at most", [](World& w) { w.enemy->health->current = 6.0f; },
         [](World& w) { w.enemy->health->current = 4.0f; }},
        {"Other behaviour", nullptr,
         [](World& w) {
             Clone<OtherBehaviourCondition>(w.plain)->other = w.other;
             Clone<CountingCondition>(w.other)->answer = true;
             Clone<TimerCondition>(w.other, 1)->MakeReady();
         },
         [](World& w) { Clone<CountingCondition>(w.other)->answer = false; }},
        {"Other timer", nullptr,
         [](World& w) {
             Clone<OtherTimerCondition>(w.plain)->other = w.other;
             Clone<TimerCondition>(w.other, 1)->MakeReady();
         },
         [](World& w) { Clone<TimerCondition>(w.other, 1)->readyTime = NuvraEngine::Time::get_time() + 10.0f; }},
        {"Death list any", "Death list empty",
         [](World& w) {
             w.enemy->destroyOnDeath->Add(GameObject::New(NewString("Prop")));
             GameObject* gone = GameObject::New(NewString("Gone prop"));
             w.enemy->destroyOnDeath->Add(gone);
             Object::DestroyImmediate(gone);
         },
         [](World& w) { Object::DestroyImmediate((*w.enemy->destroyOnDeath)[0]); }},
        // The first readable draw of a 100 % chance passes; the end of the
        // behaviour starts a new wait.
        {"Chance", nullptr,
         [](World& w) {
             Ask(w.plain);
             w.arena->StepFrames(40);
         },
         [](World& w) { w.plain->End(true); }},
        // A band of its own: every readable draw is in it; a rest reads
        // outside it.
        {"Shared choice", nullptr, [](World& w) { Clone<SharedChoiceCondition>(w.plain)->OnBehaviourEnded(w.enemy); },
         [](World& w) {
             auto* choice = Clone<SharedChoiceCondition>(w.plain);
             choice->redrawDelayMin = choice->redrawDelayMax = 1.0f;
             choice->OnBehaviourEnded(w.enemy);
         }},
        {"Owner shielded", "Owner unshielded",
         [](World& w) { w.enemy->health->shieldBar = GameObject::New(NewString("Shield"))->AddComponent<GaugeBar>(); },
         [](World& w) { Object::DestroyImmediate(w.enemy->health->shieldBar->get_gameObject()); }},
        {"Owner guard", "Owner guard inverted", [](World& w) { w.enemy->guard->set_Up(true); },
         [](World& w) { w.enemy->guard->set_Up(false); }},
        {"Sight clear", "Sight blocked",
         [](World& w) {
             Place(w, Vector3(0.0f, 0.0f, 6.0f));
             w.arena->StepFrames(1);
         },
         [](World& w) {
             w.wall = Box("Wall", Vector3(0.0f, 1.0f, 3.0f), Vector3(4.0f, 3.0f, 0.5f), Names::kWallsLayer);
             w.arena->StepFrames(1);
         }},
        // Both clear lines; the second 45 degrees off the enemy's forward.
        {"Sight in cone", nullptr,
         [](World& w) {
             Place(w, Vector3(0.0f, 0.0f, 6.0f));
             w.arena->StepFrames(1);
         },
         [](World& w) {
             Place(w, Vector3(5.0f, 0.0f, 5.0f));
             w.arena->StepFrames(1);
         }},
        {"Owner can act", "Owner can act inverted", [](World& w) { w.enemy->set_CanAct(true); },
         [](World& w) { w.enemy->set_CanAct(false); }},
        {"Has target", nullptr, [](World&) {}, [](World& w) { Object::DestroyImmediate(w.target); }},
        // The player stands at (10, 0, 0).
        {"Target near player", "Target near player inverted", [](World& w) { Place(w, Vector3(11.0f, 4.0f, 2.0f)); },
         [](World& w) { Place(w, Vector3(13.0f, 0.0f, 0.0f)); }},
    };
    for (const Case& entry : cases)
    {
        World world;
        world.arena = &arena;
        world.target = Box("Target", Vector3(0.0f, 0.0f, 6.0f), Vector3(1.0f, 2.0f, 1.0f));
        world.enemy = Spawn(entry.plain, [&](EnemyCharacter* spawned) {
            // On the enemies' layer, as in the game: sight leaves its own body out.
            spawned->get_gameObject()->set_layer(NuvraEngine::LayerMask::NameToLayer(NewString(Names::kEnemiesLayer)));
            spawned->assignedTarget = world.target;
            world.plain = AddGated(spawned, "plain", {Asset(entry.plain)});
            if (entry.flipped != nullptr)
                world.flipped = AddGated(spawned, "flipped", {Asset(entry.flipped)});
            BehaviourCondition* counting = NuvraEngine::ScriptableObject::CreateInstance<CountingCondition>();
            world.other = AddGated(spawned, "other", {counting, Asset("Timer")});
        });
        world.enemy->behavioursPaused = true;
        // The frame's start-up clones the assets.
        arena.StepFrames(1);
        const auto answers = [&] {
            std::string text = std::to_string(Ask(world.plain));
            text += world.flipped != nullptr ? " " + std::to_string(Ask(world.flipped)) : "";
            return text;
        };
        entry.holds(world);
        const std::string holds = answers();
        entry.fails(world);
        const std::string fails = answers();
        Trace("%s: holds %s, fails %s", Utf8((*world.plain->conditions)[0]->get_Name()).c_str(), holds.c_str(),
              fails.c_str());
        if (std::string(entry.plain) == "Death list any")
            Trace("death list left: %d", world.enemy->destroyOnDeath->GetCount());
        world.enemy->get_gameObject()->SetActive(false);
        if (Object::op_Implicit(world.target))
            Object::Destroy(world.target);
        if (world.wall != nullptr)
            Object::Destroy(world.wall);
    }
}

TEST_F(CoreArenaTest, EveryConditionKindHoldsInItsWorldAndFailsOutsideItPlainAndInverted)
{
    const ArenaRun run = Run(&TableOfKinds, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 Owner effect: holds 1 0, fails 0 1",
        "2 Timer: holds 1, fails 0",
        "3 Target distance: holds 1 0, fails 0 1",
        "4 Owner health: holds 1 0, fails 0 1",
        "5 Other behaviour: holds 1, fails 0",
        "6 Other timer: holds 1, fails 0",
        "7 Death list: holds 1 0, fails 0 1",
        "7 death list left: 0",
        "48 Chance: holds 1, fails 0",
        "49 Shared choice: holds 1, fails 0",
        "50 Owner shield: holds 1 0, fails 0 1",
        "51 Owner guard: holds 1 0, fails 0 1",
        "54 Sight: holds 1 0, fails 0 1",
        "57 Sight: holds 1, fails 0",
        "58 Owner can act: holds 1 0, fails 0 1",
        "59 Has target: holds 1, fails 0",
        "60 Target near player: holds 1 0, fails 0 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// ---------------------------------------------------------------------------
// The timer counts in the enemy's time.

// A copy of the asset with one change, as a second authored asset would be.
template <class T>
T* Variant(const char* name, void (*change)(T*))
{
    T* copy = NuvraEngine::CheckedCastTo<T>(Object::Instantiate(Asset(name)));
    change(copy);
    return copy;
}

// Steps frames until the behaviour's first condition holds (at most 400);
// the game seconds that took.
float SecondsUntilReady(GameArena& arena, EnemyBehaviour* behaviour)
{
    const float from = NuvraEngine::Time::get_time();
    for (int frame = 0; frame < 400 && !Ask(behaviour); ++frame)
        arena.StepFrames(1);
    return NuvraEngine::Time::get_time() - from;
}

void TimerWaits(GameArena& arena)
{
    FakeServices fakes;
    SetUpCore();
    struct Case
    {
        const char* what;
        float factor;
        float startDelay;
    };
    // The delay is 1 s; the first wait starts at the frame's start-up.
    const Case cases[] = {
        {"full speed", 1.0f, 0.0f},
        {"half speed", 0.5f, 0.0f},
        {"drawn start delay 0.5", 1.0f, 0.5f},
    };
    for (const Case& entry : cases)
    {
        ProbeBehaviour* timed = nullptr;
        EnemyCharacter* enemy = Spawn(entry.what, [&](EnemyCharacter* spawned) {
            timed = AddGated(spawned, "timed", {Asset("Timer")});
        });
        // Drawn at set-up; the start-up that follows adds it.
        enemy->settings->set_StartDelay(entry.startDelay);
        enemy->behavioursPaused = true;
        enemy->timeFactor = entry.factor;
        arena.StepFrames(1);
        Trace("%s: ready after %.1f s", entry.what, static_cast<double>(SecondsUntilReady(arena, timed)));
        enemy->get_gameObject()->SetActive(false);
    }

    // No first wait: ready at once; the end of the behaviour starts a full one.
    ProbeBehaviour* eager = nullptr;
    EnemyCharacter* enemy = Spawn("Eager", [&](EnemyCharacter* spawned) {
        auto* eagerTimer = Variant<TimerCondition>("Timer", [](TimerCondition* t) { t->startFactor = 0.0f; });
        eager = AddGated(spawned, "eager", {eagerTimer});
    });
    enemy->behavioursPaused = true;
    arena.StepFrames(1);
    Trace("start factor 0: ready %d", Ask(eager));
    eager->End(true);
    Trace("after its end: ready after %.1f s", static_cast<double>(SecondsUntilReady(arena, eager)));
    enemy->get_gameObject()->SetActive(false);

    // Drawn delays over [2, 4]: the first one from the upper half only.
    float firstLow = 10.0f, firstHigh = 0.0f, laterLow = 10.0f, laterHigh = 0.0f;
    for (int draw = 0; draw < 200; ++draw)
    {
        auto* timer = NuvraEngine::CheckedCastTo<TimerCondition>(Object::Instantiate(Asset("Timer random")));
        timer->Init(enemy);
        const float first = timer->readyTime - timer->lastCheckTime;
        timer->OnBehaviourEnded(enemy);
        const float later = timer->readyTime - timer->lastCheckTime;
        firstLow = std::min(firstLow, first);
        firstHigh = std::max(firstHigh, first);
        laterLow = std::min(laterLow, later);
        laterHigh = std::max(laterHigh, later);
    }
    Trace("first waits within [3, 4]: %d, later waits within [2, 4] and some below 3: %d",
          firstLow >= 3.0f && firstHigh <= 4.0f, laterLow >= 2.0f && laterHigh <= 4.0f && laterLow < 3.0f);
}

TEST_F(CoreArenaTest, TimerConditionWaitsInTheEnemysTimeFromStartUpAndAgainAfterEachEnd)
{
    const ArenaRun run = Run(&TimerWaits, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "62 full speed: ready after 1.0 s",
        "185 half speed: ready after 2.0 s",
        "277 drawn start delay 0.5: ready after 1.5 s",
        "278 start factor 0: ready 1",
        "339 after its end: ready after 1.0 s",
        "339 first waits within [3, 4]: 1, later waits within [2, 4] and some below 3: 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------
// The chance waits out its interval, then holds until its behaviour ends.

void ChanceOverTime(GameArena& arena)
{
    FakeServices fakes;
    SetUpCore();
    ProbeBehaviour* lucky = nullptr;
    ProbeBehaviour* second = nullptr;
    EnemyCharacter* enemy = Spawn("Lucky", [&](EnemyCharacter* spawned) {
        lucky = AddGated(spawned, "lucky", {Asset("Chance")});
        second = AddGated(spawned, "second", {Asset("Chance")});
    });
    enemy->behavioursPaused = true;
    const int32_t keysBefore = enemy->drawTable->slots->get_Count();
    arena.StepFrames(1);
    // One private key per clone.
    auto* chance = Clone<ChanceCondition>(lucky);
    Trace("keys made %d, distinct %d", enemy->drawTable->slots->get_Count() - keysBefore,
          Utf8(chance->key) != Utf8(Clone<ChanceCondition>(second)->key));
    // The answer each frame, traced where it changes; the behaviour ends
    // once, 60 frames after it first passed.
    int answer = -1;
    int passedAt = -1;
    bool waitingReadsOutOfRange = true;
    for (int frame = 0; frame < 160; ++frame)
    {
        const bool now = Ask(lucky);
        if (!now)
            waitingReadsOutOfRange = waitingReadsOutOfRange && enemy->drawTable->GetRoll(chance->key) == 1000.0f;
        if (static_cast<int>(now) != answer)
            Trace("passes %d", now);
        answer = now;
        if (now && passedAt < 0)
            passedAt = frame;
        if (passedAt >= 0 && frame == passedAt + 60)
        {
            lucky->End(true);
            Trace("behaviour ended");
        }
        arena.StepFrames(1);
    }
    Trace("the draw reads 1000 whenever it fails: %d", waitingReadsOutOfRange);
}

TEST_F(CoreArenaTest, ChanceConditionFailsItsFirstIntervalThenHoldsUntilItsBehaviourEnds)
{
    const ArenaRun run = Run(&ChanceOverTime, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 0.5 s of game time at 0.0165 s a frame: 31 frames from the draw at
    // start-up, and from the draw at the end.
    const std::vector<std::string> expected = {
        "1 keys made 2, distinct 1", "1 passes 0", "32 passes 1", "92 behaviour ended",
        "93 passes 0", "123 passes 1", "161 the draw reads 1000 whenever it fails: 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------
// Shared choices: weighted turns of one enemy's behaviours on one key.

SharedChoiceCondition* Choice(float weight, bool avoidRepeat, const char* key = "turns")
{
    auto* choice = NuvraEngine::CheckedCastTo<SharedChoiceCondition>(Object::Instantiate(Asset("Shared choice")));
    choice->weight = weight;
    choice->avoidRepeat = avoidRepeat;
    choice->key = NewString(key);
    return choice;
}

// An enemy whose behaviours each hold one shared choice of these weights.
std::vector<ProbeBehaviour*> Group(GameArena& arena, const char* name, std::initializer_list<float> weights,
                                   bool avoidRepeat = false, const char* key = "turns")
{
    std::vector<ProbeBehaviour*> group;
    EnemyCharacter* enemy = Spawn(name, [&](EnemyCharacter* spawned) {
        for (const float weight : weights)
            group.push_back(AddGated(spawned, "member", {Choice(weight, avoidRepeat, key)}));
    });
    enemy->behavioursPaused = true;
    arena.StepFrames(1);
    return group;
}

void SharedDraws(GameArena& arena)
{
    FakeServices fakes;
    SetUpCore();
    // Bands side by side in behaviour order.
    std::string starts;
    for (ProbeBehaviour* member : Group(arena, "Bands", {1.0f, 2.0f, 1.0f}))
        starts += " " + std::to_string(static_cast<int>(Clone<SharedChoiceCondition>(member)->bandStart));
    Trace("band starts%s", starts.c_str());

    // 4,000 seeded draws, each readable at once: one member passes each
    // time, in proportion to its weight.
    NuvraEngine::Random::set_seed(160);
    std::vector<ProbeBehaviour*> group = Group(arena, "Weighted", {1.0f, 1.0f, 2.0f});
    int passes[3] = {};
    int notExactlyOne = 0;
    constexpr int kDraws = 4000;
    for (int draw = 0; draw < kDraws; ++draw)
    {
        Clone<SharedChoiceCondition>(group[0])->OnBehaviourEnded(group[0]->get_Owner());
        int passing = 0;
        for (int at = 0; at < 3; ++at)
        {
            const bool passed = Ask(group[static_cast<size_t>(at)]);
            passes[at] += passed;
            passing += passed;
        }
        notExactlyOne += passing != 1;
    }
    const auto near = [](int count, double share) { return std::abs(count * 100.0 / kDraws - share) < 2.0; };
    Trace("shares near 25, 25, 50 %%: %d %d %d; draws passed by other than one: %d", near(passes[0], 25.0),
          near(passes[1], 25.0), near(passes[2], 50.0), notExactlyOne);

    // An end with a delay: nobody passes until the rest is over.
    auto* ender = Clone<SharedChoiceCondition>(group[1]);
    ender->redrawDelayMin = ender->redrawDelayMax = 1.0f;
    ender->OnBehaviourEnded(group[1]->get_Owner());
    int resting = 0;
    for (ProbeBehaviour* member : group)
        resting += Ask(member);
    Trace("passing during the rest: %d, the draw reads %g", resting,
          static_cast<double>(group[0]->get_Owner()->drawTable->GetRoll(NewString("turns"))));

    // Avoiding a repeat: the ending member never takes the next turn itself.
    std::vector<ProbeBehaviour*> pair = Group(arena, "Pair", {1.0f, 1.0f}, true);
    int repeats = 0;
    for (int end = 0; end < 200; ++end)
    {
        ProbeBehaviour* member = pair[static_cast<size_t>(end % 2)];
        Clone<SharedChoiceCondition>(member)->OnBehaviourEnded(member->get_Owner());
        repeats += Ask(member);
    }
    Trace("an ending member passed again: %d of 200", repeats);

    // A member alone in its key can only repeat: the delay's draw, the end's
    // draw and 25 more, then it gives up.
    ProbeBehaviour* solo = Group(arena, "Solo", {1.0f}, true, "solo")[0];
    NuvraEngine::Random::set_seed(7);
    Clone<SharedChoiceCondition>(solo)->OnBehaviourEnded(solo->get_Owner());
    const float afterEnd = NuvraEngine::Random::get_value();
    NuvraEngine::Random::set_seed(7);
    for (int draw = 0; draw < 27; ++draw)
        NuvraEngine::Random::Range(0.0f, 1.0f);
    Trace("draws at a lone member's end: 27 %d, still its turn %d", NuvraEngine::Random::get_value() == afterEnd,
          Ask(solo));

    // A key the table does not know: an error naming it, the other keys as they were.
    Nuvra::LogCapture log;
    RandomSlotTable* table = group[0]->get_Owner()->drawTable;
    const float before = table->GetRoll(NewString("turns"));
    ender->key = NewString("missing");
    ender->OnBehaviourEnded(group[1]->get_Owner());
    const std::vector<std::string> lines = LogLines(log);
    Trace("lines %zu naming the key %d; other key unchanged %d", lines.size(),
          !lines.empty() && lines[0].find("\"missing\"") != std::string::npos,
          table->GetRoll(NewString("turns")) == before);
}

TEST_F(CoreArenaTest, SharedChoicesTakeWeightedTurnsOneAtATimeRestAndAvoidRepeats)
{
    const ArenaRun run = Run(&SharedDraws, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 band starts 0 1 3",
        "2 shares near 25, 25, 50 %: 1 1 1; draws passed by other than one: 0",
        "2 passing during the rest: 0, the draw reads 1000",
        "3 an ending member passed again: 0 of 200",
        "4 draws at a lone member's end: 27 1, still its turn 1",
        "4 lines 1 naming the key 1; other key unchanged 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------
// Two behaviours whose conditions ask each other, and clones kept apart.

void AskingLoop(GameArena& arena)
{
    FakeServices fakes;
    SetUpCore();
    ProbeBehaviour* first = nullptr;
    ProbeBehaviour* second = nullptr;
    EnemyCharacter* enemy = Spawn("Looped", [&](EnemyCharacter* spawned) {
        first = AddGated(spawned, "first", {Asset("Other behaviour")});
        second = AddGated(spawned, "second", {Asset("Other behaviour")});
    });
    enemy->behavioursPaused = true;
    arena.StepFrames(1);
    Clone<OtherBehaviourCondition>(first)->other = second;
    Clone<OtherBehaviourCondition>(second)->other = first;
    Nuvra::LogCapture log;
    const bool answer = first->CanStart();
    const std::vector<std::string> lines = LogLines(log);
    Trace("first can start %d; warnings %zu naming both %d", answer, lines.size(),
          lines.size() == 1 && lines[0].find("first") != std::string::npos &&
              lines[0].find("second") != std::string::npos);
    first->CanStart();
    Trace("asked again: more warnings %zu", LogLines(log).size());

    // Without a timer on the other behaviour, the other-timer condition fails.
    ProbeBehaviour* watcher = nullptr;
    ProbeBehaviour* untimed = nullptr;
    Spawn("Watcher", [&](EnemyCharacter* spawned) {
        untimed = AddGated(spawned, "untimed", {Asset("Owner can act")});
        watcher = AddGated(spawned, "watcher", {Asset("Other timer")});
    })->behavioursPaused = true;
    arena.StepFrames(1);
    Clone<OtherTimerCondition>(watcher)->other = untimed;
    Trace("other timer without a timer: %d", Ask(watcher));
}

TEST_F(CoreArenaTest, BehavioursWhoseConditionsAskEachOtherGetFalseAndOneWarning)
{
    const ArenaRun run = Run(&AskingLoop, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 first can start 0; warnings 1 naming both 1",
        "1 asked again: more warnings 0",
        "2 other timer without a timer: 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void ClonesApart(GameArena& arena)
{
    FakeServices fakes;
    SetUpCore();
    BehaviourCondition* asset = Asset("Target distance random");
    GameObject* target = Box("Target", Vector3(0.0f, 0.0f, 10.0f), Vector3(1.0f, 1.0f, 1.0f));
    std::vector<ProbeBehaviour*> reachers;
    for (const char* name : {"Reacher A", "Reacher B"})
    {
        Spawn(name, [&](EnemyCharacter* spawned) {
            spawned->assignedTarget = target;
            reachers.push_back(AddGated(spawned, "reach", {asset}));
        })->behavioursPaused = true;
    }
    arena.StepFrames(1);
    auto* a = Clone<TargetDistanceCondition>(reachers[0]);
    auto* b = Clone<TargetDistanceCondition>(reachers[1]);
    Trace("clones of their own %d; radii drawn in [2, 6] %d", a != b && a != asset && b != asset,
          a->radius >= 2.0f && a->radius <= 6.0f && b->radius >= 2.0f && b->radius <= 6.0f);
    // A change on one enemy's clone reaches neither the other nor the asset.
    a->radius = 20.0f;
    Trace("target 10 away: A %d, B %d; asset radius %g", Ask(reachers[0]), Ask(reachers[1]),
          static_cast<double>(static_cast<TargetDistanceCondition*>(asset)->radius));
}

TEST_F(CoreArenaTest, EachBehaviourOfEachEnemyHoldsClonesOfItsOwn)
{
    const ArenaRun run = Run(&ClonesApart, &RegisterBehaviourProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 clones of their own 1; radii drawn in [2, 6] 1",
        "1 target 10 away: A 1, B 0; asset radius 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
