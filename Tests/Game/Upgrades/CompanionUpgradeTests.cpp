// The spawning and companion upgrades in the running arena, on the dash
// course's player: the pulse field's routines, the cycling aura's rhythm
// with and without its companion, the boost, the toggle companion, the
// placed objects' limit, the followers' respawn, the form's layers and the
// tables by character kind. Hooks are called by hand after each frame, as
// the collections' tick does, so every step has exactly the frame time it
// names.

#include "Tests/Game/Enemies/EnemySpawn.h"
#include "Tests/Game/Player/DashCourse.h"
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/World/AuraCompanion.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/CharacterKindUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/CyclingAuraUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/DeployableUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/FollowerUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/PlacedObjectUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/PulseFieldUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/ToggleCompanionUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/TransformUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/UpgradePlayerHooks.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/PlacedObjectScript.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using NuvraEngine::Vector3;

// A quarter of a second is exact in binary, so frame * kFrame gives exact times and the loops
// below can compare them with ==. A step such as 0.1 would not allow that.
constexpr double kFrame = 0.25;

// The engine's own test for a living object. It turns false once the object is destroyed, even
// though the pointer kept by the test is still non-null, which is how the cases below notice that
// something has gone.
bool Alive(Object* object) { return Object::op_Implicit(object); }

// The course with a kind-3 collection on its upgrade manager, the player
// on steady time and its kind-2 collection as its tuning record.
DashCourse MakeStage(FakeServices& fakes)
{
    DashCourse course = MakeCourse(fakes);
    // The collection starts out with no upgrades from the tests, so each test puts the records it
    // needs into the slots itself. Code that looks an upgrade up through the manager finds just
    // those.
    UpgradeManager::get_Instance()->kind3Upgrades = New<Kind3UpgradeCollection>();
    PlayerCharacter* player = course.m_Player;
    player->characterTuning = course.m_Dash;
    // Target, current and factor are all set to 1 together with the engine's time scale, so a
    // second of frame time is also a second of player time unless a case changes the factor.
    player->targetTimeScale = 1.0f;
    player->currentTimeScale = 1.0f;
    player->timeFactor = 1.0f;
    NuvraEngine::Time::set_timeScale(1.0f);
    return course;
}

// Returns the names of the sounds played since the last call and moves seen to the end of the
// record, so two calls in a row never report the same sound twice. Other presentation calls are
// skipped but still counted as seen.
std::string Sounds(FakeServices& fakes, size_t& seen)
{
    std::string played;
    // rfind with position 0 can only match at the start, so this is a prefix test. The prefix has
    // six characters, hence substr(6): "sound auraOff" becomes "auraOff".
    for (; seen < fakes.m_Presentation.m_Calls.size(); ++seen)
        if (fakes.m_Presentation.m_Calls[seen].rfind("sound ", 0) == 0)
            played += (played.empty() ? "" : " ") + fakes.m_Presentation.m_Calls[seen].substr(6);
    return played.empty() ? "none" : played;
}

// --- Pulse field -------------------------------------------------------------

struct PulseCase
{
    const char* label;
    // Seconds after the first activation; negative: never.
    double secondActivation;
    // Seconds after the first activation at which the player is reinitialised; negative means
    // never, because the loop's times run from 0.25 to 3.5 and cannot equal it.
    double stateReset;
    bool enemyInRange;
};

// Each case gets its own enemy and its own field record, while the player and the arena are
// shared. The pulses are not observed directly: the loop compares the enemy's health after each
// frame with the last value seen and notes every drop with its time.
void PulseFields(GameArena& arena)
{
    FakeServices fakes;
    FakeUpgradeNeighbours neighbours;
    DashCourse course = MakeStage(fakes);
    arena.StepFrames(2);
    PlayerCharacter* player = course.m_Player;
    const PulseCase cases[] = {
        {"one activation", -1.0, -1.0, true},
        {"activated again after 1 s", 1.0, -1.0, true},
        {"nobody in range", -1.0, -1.0, false},
        {"state reset after 0.75 s", -1.0, 0.75, true},
    };
    for (const PulseCase& entry : cases)
    {
        // The enemy stands 1 unit from the body or 8 units from it, against a field radius of 3,
        // so the two distances are clearly inside and clearly outside.
        const Vector3 body = player->get_BodyTransform()->get_position();
        EnemyCharacter* enemy =
            PlaceInRegistry("Target", body + Vector3(entry.enemyInRange ? 1.0f : 8.0f, 0.0f, 0.0f), 0.5f);
        // The busiest case takes eight pulses of 2, or 16 points, so with 1000 the enemy outlives
        // every case and no loss is cut short by its death.
        enemy->health->current = 1000.0f;
        enemy->isEnabled = true;
        auto* field = Owned<PulseFieldUpgrade>();
        field->id = NewString("pulseField");
        field->fieldPrefab = GameObject::New(NewString("Field"));
        field->radius = 3.0f;
        field->pulseInterval = 0.5f;
        field->damage = 2;
        size_t seen = fakes.m_Presentation.m_Calls.size();

        arena.StepFramesOf(1, kFrame);
        // With an interval of 0.5 s, a duration of 2 s leaves room for four pulses, at 0.5, 1.0,
        // 1.5 and 2.0 s. At 2 points each they make the 8 in the expected usage line.
        field->Activate(player, 2.0f);
        // The instance pointer is copied because a second activation puts a new object in
        // fieldInstance. Without the copy the end of the first object could not be watched.
        GameObject* fields[2] = {field->fieldInstance, nullptr};
        std::string gone[2] = {"never", "never"};
        std::string losses;
        float health = enemy->health->current;
        // Fourteen frames are 3.5 s, which leaves time after the last pulse of the second routine
        // at 2.75 s to show that no further one follows.
        for (int32_t frame = 1; frame <= 14; ++frame)
        {
            const double at = frame * kFrame;
            // The call comes before this frame is stepped, so at 1.0 three frames, or 0.75 s, have
            // run since the first activation. The second routine therefore pulses at 1.25, 1.75,
            // 2.25 and 2.75, between and after the pulses of the first.
            if (at == entry.secondActivation)
            {
                field->Activate(player, 2.0f);
                fields[1] = field->fieldInstance;
            }
            // Also called before its frame is stepped. The pulse at 0.50 has landed by then, and
            // the one due at 1.00 must not come any more.
            if (at == entry.stateReset)
                player->Reinitialize();
            arena.StepFramesOf(1, kFrame);
            char text[32];
            if (enemy->health->current != health)
            {
                std::snprintf(text, sizeof text, "%s%.2f:%.0f", losses.empty() ? "" : " ", at,
                              health - enemy->health->current);
                losses += text;
                health = enemy->health->current;
            }
            // The time is written once, at the first frame after which the object is no longer
            // alive. A case with a single activation leaves the second pointer null, and the trace
            // then shows "-" instead of a time.
            for (int32_t which = 0; which < 2; ++which)
                if (fields[which] != nullptr && gone[which] == "never" && !Alive(fields[which]))
                {
                    std::snprintf(text, sizeof text, "%.2f", at);
                    gone[which] = text;
                }
        }
        Trace("%s: losses %s; first field gone %s, second field gone %s; sounds %s", entry.label,
              losses.empty() ? "none" : losses.c_str(), gone[0].c_str(), fields[1] != nullptr ? gone[1].c_str() : "-",
              Sounds(fakes, seen).c_str());
        if (!entry.enemyInRange)
        {
            // Pulse is called in a statement of its own because C++ leaves the order of function
            // arguments open. Inside the Trace call, Sounds could run first and miss a sound made
            // by this pulse.
            const int32_t total = field->Pulse(player);
            Trace("one more pulse with nobody in range: %d, sounds %s", total, Sounds(fakes, seen).c_str());
        }
        // The enemy is removed and a frame is run before the next case, so that the next field
        // cannot hit a target left over from this one.
        Object::Destroy(enemy->get_gameObject());
        arena.StepFrames(1);
    }
}

TEST_F(CoreArenaTest, PulseFieldRoutinesPulseToTheirEndsReplaceTheFieldAndStopAtAStateReset)
{
    const ArenaRun run = Run(&PulseFields, &RegisterUpgradeTestClasses);
    // A run that failed is stopped here with its log printed, since comparing its trace would only
    // hide the real cause behind a long list of differences.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number at the start of each line counts the frames run so far: 17 is 2 at the start, 1
    // before the activation and 14 in the loop. Adding or removing a step anywhere shifts all the
    // later numbers.
    const std::vector<std::string> expected = {
        // Each routine pulses at +0.5 .. +2.0 s after its start and sends its tally at its end, which
        // also takes the field object of the newer activation; a reset sends nothing and leaves the field.
        "11 usage pulseField level 0 value 8 kind 1",
        "17 one activation: losses 0.50:2 1.00:2 1.50:2 2.00:2; first field gone 2.50, second field gone "
        "-; sounds pulseFieldPulse pulseFieldPulse pulseFieldPulse pulseFieldPulse",
        "27 usage pulseField level 0 value 8 kind 1",
        "30 usage pulseField level 0 value 8 kind 1",
        "33 activated again after 1 s: losses 0.50:2 1.00:2 1.25:2 1.50:2 1.75:2 2.00:2 2.25:2 2.75:2; "
        "first field gone 1.00, second field gone 2.50; sounds pulseFieldPulse pulseFieldPulse "
        "pulseFieldPulse pulseFieldPulse pulseFieldPulse pulseFieldPulse pulseFieldPulse pulseFieldPulse",
        "49 nobody in range: losses none; first field gone 2.50, second field gone -; sounds none",
        "49 one more pulse with nobody in range: 0, sounds none",
        "65 state reset after 0.75 s: losses 0.50:2; first field gone never, second field gone -; sounds "
        "pulseFieldPulse",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Cycling aura and its companion ------------------------------------------

struct AuraCase
{
    const char* label;
    bool aura;
    bool companion;
    // Player time per second of frame time. At 0.5 the off time of 3 s takes 6 s of frames, so the
    // aura is expected at 6.00 instead of 3.00.
    float timeFactor;
};

// Runs the aura and its companion through the same 32 frames, together and apart, and records only
// the moments when one of them appears or goes. Equal times in the different cases show that both
// keep the same rhythm.
void AuraCycles(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeStage(fakes);
    arena.StepFrames(2);
    PlayerCharacter* player = course.m_Player;
    // The player's own update would set its time factor again.
    player->set_enabled(false);
    Kind3UpgradeCollection* kind3 = UpgradeManager::get_Instance()->kind3Upgrades;
    const AuraCase cases[] = {
        {"aura", true, false, 1.0f},
        {"aura at half time", true, false, 0.5f},
        {"companion alone", false, true, 1.0f},
        {"aura and companion", true, true, 1.0f},
    };
    for (const AuraCase& entry : cases)
    {
        auto* aura = New<CyclingAuraUpgrade>();
        aura->offTime = 3.0f;
        aura->onTime = 2.0f;
        aura->auraPrefab0 = GameObject::New(NewString("Aura"));
        auto* companion = New<AuraCompanionUpgrade>();
        companion->companionPrefab = GameObject::New(NewString("Companion"));
        // The component sits on the prefab so that the spawned copy has one too; the loop asks
        // that copy which upgrade it belongs to.
        companion->companionPrefab->AddComponent<AuraCompanion>();
        // An upgrade the case owns gets state 3 and the other gets 1, the state in which the form
        // test below also finds an upgrade after its removal.
        aura->state = entry.aura ? 3 : 1;
        companion->state = entry.companion ? 3 : 1;
        // Both records go into the collection even when the case owns only one of them, so the
        // slots are never empty and only the state tells the two situations apart.
        kind3->upgrade06 = aura;
        kind3->upgrade07 = companion;
        player->timeFactor = entry.timeFactor;
        size_t seen = fakes.m_Presentation.m_Calls.size();
        if (entry.aura)
            aura->OnAcquired(player);
        if (entry.companion)
            companion->OnAcquired(player);

        std::string changes;
        bool auraShown = false;
        bool companionShown = false;
        bool linked = false;
        // 32 frames are 8 s, just enough for off 3 s, on 2 s and off 3 s again, so the second
        // appearance falls on the last frame. At half time the same frames hold 4 s of player
        // time, and the aura comes but does not yet go.
        for (int32_t frame = 1; frame <= 32; ++frame)
        {
            arena.StepFramesOf(1, kFrame);
            // The hooks run after the frame and only for upgrades the case owns. An update of the
            // other record would blur what the owned one does alone.
            if (entry.aura)
                aura->OnUpdate(player);
            if (entry.companion)
                companion->OnUpdate(player);
            const bool auraNow = Alive(aura->auraInstance);
            const bool companionNow = Alive(companion->companionInstance);
            // The link is read in the frame in which the companion appears, while the instance is
            // known to be alive. After it has gone there would be no component to ask.
            if (companionNow && !companionShown)
                linked = companion->companionInstance->GetComponent<AuraCompanion>()->get_Upgrade() == companion;
            if (auraNow != auraShown || companionNow != companionShown)
            {
                char text[64];
                std::snprintf(text, sizeof text, "%s%.2f aura %d companion %d", changes.empty() ? "" : ", ",
                              frame * kFrame, auraNow, companionNow);
                changes += text;
                auraShown = auraNow;
                companionShown = companionNow;
            }
        }
        Trace("%s: %s; companion linked %d; sounds %s", entry.label, changes.c_str(), linked,
              Sounds(fakes, seen).c_str());
        if (entry.aura)
            kind3->upgrade06->OnRemoved(player);
        if (entry.companion)
            kind3->upgrade07->OnRemoved(player);
        // The removal is judged one frame later, so that objects destroyed by the hooks have
        // really gone when Alive looks at them.
        arena.StepFrames(1);
        Trace("%s removed: aura %d companion %d; sounds %s", entry.label, Alive(aura->auraInstance),
              Alive(companion->companionInstance), Sounds(fakes, seen).c_str());
    }
}

TEST_F(CoreArenaTest, CyclingAuraComesAfterItsOffTimeAndGoesAfterItsOnTimeAndDrivesItsCompanionAlone)
{
    const ArenaRun run = Run(&AuraCycles);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The sound auraOff belongs to the end of an on time at 5.00, and auraEnd to a removal with
    // the aura owned. At half time no on time ends within the 8 s, so there is no auraOff; the
    // companion alone gives auraOff but no auraEnd.
    const std::vector<std::string> expected = {
        // Off 3 s, on 2 s, in player time; a companion owned alone keeps the same rhythm.
        "34 aura: 3.00 aura 1 companion 0, 5.00 aura 0 companion 0, 8.00 aura 1 companion 0; companion "
        "linked 0; sounds auraOff",
        "35 aura removed: aura 0 companion 0; sounds auraEnd",
        "67 aura at half time: 6.00 aura 1 companion 0; companion linked 0; sounds none",
        "68 aura at half time removed: aura 0 companion 0; sounds auraEnd",
        "100 companion alone: 3.00 aura 0 companion 1, 5.00 aura 0 companion 0, 8.00 aura 0 companion 1; "
        "companion linked 1; sounds auraOff",
        "101 companion alone removed: aura 0 companion 0; sounds none",
        "133 aura and companion: 3.00 aura 1 companion 1, 5.00 aura 0 companion 0, 8.00 aura 1 companion "
        "1; companion linked 1; sounds auraOff",
        "134 aura and companion removed: aura 0 companion 0; sounds auraEnd",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void Boosts(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeStage(fakes);
    arena.StepFrames(2);
    auto* aura = Owned<CyclingAuraUpgrade>();
    aura->auraPrefab0 = GameObject::New(NewString("Aura"));
    // SpawnObjects is static and is given only the player, so the aura has to be in the manager's
    // collection before the call. Otherwise auraInstance would not be there for the scale readings
    // below.
    UpgradeManager::get_Instance()->kind3Upgrades->upgrade06 = aura;
    CyclingAuraUpgrade::SpawnObjects(course.m_Player);
    arena.StepFramesOf(1, 0.1);
    aura->Boost(1.5f);
    std::string scales;
    for (int32_t frame = 1; frame <= 10; ++frame)
    {
        arena.StepFramesOf(1, 0.1);
        // A second boost 0.3 s into the first.
        if (frame == 3)
            aura->Boost(1.5f);
        char text[48];
        // The letter b marks the frames in which the boosting flag is set, so the trace shows that
        // flag and scale end together. A second boost that multiplied the enlarged scale would
        // read about 2.25 instead of 1.5.
        std::snprintf(text, sizeof text, "%s%.1f:%.1f%s", scales.empty() ? "" : " ", frame * 0.1,
                      aura->auraInstance->get_transform()->get_localScale().x, aura->boosting ? "b" : "");
        scales += text;
    }
    Trace("scale by time: %s", scales.c_str());
}

TEST_F(CoreArenaTest, ABoostDuringABoostRestartsTheHalfSecondAndRestoresTheScaleOnce)
{
    const ArenaRun run = Run(&Boosts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // The second boost at 0.3 s holds the scale until 0.5 s after it.
        "13 scale by time: 0.1:1.5b 0.2:1.5b 0.3:1.5b 0.4:1.5b 0.5:1.5b 0.6:1.5b 0.7:1.5b 0.8:1.5b "
        "0.9:1.0 1.0:1.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- Toggle companion, placed objects, followers -------------------------------

int32_t ChildrenNamed(NuvraEngine::Transform* parent, const char* name)
{
    // Counts direct children only and compares the whole name. Callers therefore pass the name
    // with "(Clone)", which a spawned copy carries and the prefab does not.
    int32_t count = 0;
    for (int32_t at = 0; at < parent->get_childCount(); ++at)
        if (Utf8(parent->GetChild(at)->get_gameObject()->get_name()) == name)
            ++count;
    return count;
}

void ToggleCompanion(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeStage(fakes);
    arena.StepFrames(2);
    auto* toggle = Owned<ToggleCompanionUpgrade>();
    toggle->companionPrefab = GameObject::New(NewString("Rider"));
    toggle->durationBonus = 1.5f;
    NuvraEngine::Transform* holder = course.m_Player->get_transform();
    // Each switch is made twice in a row to show that a repeated call changes nothing: no second
    // rider on the way up, no trouble on the way down. The list ends with on, so the removal after
    // the loop has a rider to take away.
    for (const bool on : {true, true, false, false, true})
    {
        toggle->SetOn(on);
        // The frame lets a destroyed rider leave the holder's children before they are counted.
        arena.StepFrames(1);
        Trace("SetOn(%d): on %d, riders %d, duration bonus %.1f", on, toggle->IsOn(),
              ChildrenNamed(holder, "Rider(Clone)"), toggle->GetDurationBonus());
    }
    // Removal alone must switch the upgrade off; SetOn(false) is deliberately absent here, and the
    // bonus has to fall from 1.5 to 0.0 with the rider.
    toggle->OnRemoved(course.m_Player);
    arena.StepFrames(1);
    Trace("removed: on %d, riders %d, duration bonus %.1f", toggle->IsOn(), ChildrenNamed(holder, "Rider(Clone)"),
          toggle->GetDurationBonus());
}

TEST_F(CoreArenaTest, ToggleCompanionSpawnsOneRiderHoweverOftenItIsSwitchedOn)
{
    const ArenaRun run = Run(&ToggleCompanion);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 SetOn(1): on 1, riders 1, duration bonus 1.5",
        "4 SetOn(1): on 1, riders 1, duration bonus 1.5",
        "5 SetOn(0): on 0, riders 0, duration bonus 0.0",
        "6 SetOn(0): on 0, riders 0, duration bonus 0.0",
        "7 SetOn(1): on 1, riders 1, duration bonus 1.5",
        "8 removed: on 0, riders 0, duration bonus 0.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Places one object more than the limit and follows the length of the upgrade's list. The limit
// and the minimum age are not set here; the trace shows them at work as 4 objects and 4 s.
void PlacedObjects(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeStage(fakes);
    arena.StepFrames(2);
    GameObject* prefab = GameObject::New(NewString("Placed"));
    prefab->AddComponent<PlacedObjectScript>();
    for (const bool oldestDestroyed : {false, true})
    {
        auto* upgrade = Owned<PlacedObjectUpgrade>();
        upgrade->placedPrefab = prefab;
        std::vector<PlacedObjectScript*> placed;
        for (int32_t count = 0; count < 5; ++count)
            placed.push_back(upgrade->Place(Vector3(kCourseX + count, 0.0f, 3.0f)));
        // The oldest is destroyed before the first update, so the list still holds its entry. That
        // update has to drop the dead entry at once, at 0.25, and the four objects left are then
        // within the limit and stay, although they too pass 4 s.
        if (oldestDestroyed)
            Object::Destroy(placed[0]->get_gameObject());
        std::string steps;
        // Twenty frames are 5 s, past the minimum age. At 4.00, frame 16, the oldest is exactly 4
        // s old and still stays; it goes at 4.25, frame 17.
        for (int32_t frame = 1; frame <= 20; ++frame)
        {
            // Taken before the frame as well as the update, so a change made by either of them is
            // seen.
            const int32_t before = upgrade->placed->GetCount();
            arena.StepFramesOf(1, kFrame);
            upgrade->OnUpdate(course.m_Player);
            if (upgrade->placed->GetCount() != before)
            {
                char text[48];
                std::snprintf(text, sizeof text, "%s%.2f: %d listed", steps.empty() ? "" : ", ", frame * kFrame,
                              upgrade->placed->GetCount());
                steps += text;
            }
        }
        arena.StepFrames(1);
        Trace("%s: %s; first alive %d, second alive %d", oldestDestroyed ? "oldest destroyed" : "five placed",
              steps.c_str(), Alive(placed[0]), Alive(placed[1]));
        upgrade->OnRemoved(course.m_Player);
        arena.StepFrames(1);
        // The survivors are counted from the test's own pointers, because the upgrade's list is
        // empty after the removal and could not reveal an object left behind in the scene.
        int32_t alive = 0;
        for (PlacedObjectScript* script : placed)
            alive += Alive(script) ? 1 : 0;
        Trace("removed: listed %d, alive %d", upgrade->placed->GetCount(), alive);
    }
}

TEST_F(CoreArenaTest, TheFifthPlacedObjectTakesTheOldestOnlyPastTheMinimumAgeAndADestroyedOldestIsDropped)
{
    const ArenaRun run = Run(&PlacedObjects);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Ages of 0.25 s a frame: the fifth waits until the oldest passes 4 s.
        "23 five placed: 4.25: 4 listed; first alive 0, second alive 1",
        "24 removed: listed 0, alive 0",
        "45 oldest destroyed: 0.25: 4 listed; first alive 0, second alive 1",
        "46 removed: listed 0, alive 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

struct FollowerCase
{
    const char* label;
    bool guarded;
    bool hold;
    // Written to the game state's runTag. With 1 the side follower spawns, with 0 it does not.
    int32_t stateTag;
};

void Followers(GameArena& arena)
{
    FakeServices fakes;
    DashCourse course = MakeStage(fakes);
    arena.StepFrames(2);
    PlayerCharacter* player = course.m_Player;
    GameState* state = New<GameState>();
    GameFlowController::get_Instance()->currentState = state;
    const FollowerCase cases[] = {
        {"side", false, false, 1},
        {"guarded", true, false, 1},
        {"guarded while held", true, true, 1},
        {"side between levels", false, false, 0},
    };
    for (const FollowerCase& entry : cases)
    {
        // The two branches yield pointers to different classes, so one is cast to the common base
        // and the other converts to it. The rest of the loop then works through that base for both
        // kinds.
        FollowerUpgrade* follower =
            entry.guarded ? static_cast<FollowerUpgrade*>(Owned<GuardedFollowerUpgrade>()) : Owned<SideFollowerUpgrade>();
        follower->followerPrefab = GameObject::New(NewString("Follower"));
        follower->sideOffset = 1.5f;
        GameFlowController::SetStaticFlag(entry.hold);
        state->runTag = entry.stateTag;
        // No frame is run between this update and the check, so the follower has to be there as
        // soon as the hook returns.
        follower->OnUpdate(player);
        GameObject* first = follower->followerInstance;
        const bool spawned = Alive(first);
        const float offset = Alive(first) ? first->get_transform()->get_position().x -
                                                player->get_BodyTransform()->get_position().x
                                          : 0.0f;
        follower->OnUpdate(player);
        // In the cases that spawn nothing, both pointers stay null and compare equal, so "kept 1"
        // there means only that the second update spawned nothing either.
        const bool kept = follower->followerInstance == first;
        if (Alive(first))
            Object::Destroy(first);
        arena.StepFrames(1);
        follower->OnUpdate(player);
        // Being alive is not enough: the instance must also differ from the first, which rules out
        // that the destroyed one was simply still there.
        const bool respawned = Alive(follower->followerInstance) && follower->followerInstance != first;
        follower->OnRemoved(player);
        arena.StepFrames(1);
        Trace("%s: spawned %d at +%.1f, kept %d, respawned %d, gone after removal %d", entry.label, spawned, offset,
              kept, respawned, !Alive(follower->followerInstance));
    }
    GameFlowController::SetStaticFlag(false);

    // The player's reset takes the side follower of the kind-3 collection away.
    state->runTag = 1;
    auto* side = Owned<SideFollowerUpgrade>();
    side->followerPrefab = GameObject::New(NewString("Follower"));
    // Reinitialize is given no upgrade, so it has to find the follower through this slot. The
    // followers of the loop above were never put into the collection.
    UpgradeManager::get_Instance()->kind3Upgrades->upgrade10 = side;
    side->OnUpdate(player);
    GameObject* before = side->followerInstance;
    player->Reinitialize();
    arena.StepFrames(1);
    const bool gone = !Alive(before);
    side->OnUpdate(player);
    Trace("after the player's reset: follower gone %d, back at the next update %d", gone,
          Alive(side->followerInstance) && side->followerInstance != before);
}

TEST_F(CoreArenaTest, AFollowerComesBackAtTheNextUpdateAfterItWasDestroyed)
{
    const ArenaRun run = Run(&Followers);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "4 side: spawned 1 at +1.5, kept 1, respawned 1, gone after removal 1",
        "6 guarded: spawned 1 at +1.5, kept 1, respawned 1, gone after removal 1",
        "8 guarded while held: spawned 0 at +0.0, kept 1, respawned 0, gone after removal 1",
        "10 side between levels: spawned 0 at +0.0, kept 1, respawned 0, gone after removal 1",
        "11 after the player's reset: follower gone 1, back at the next update 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// --- The form and the tables by character kind --------------------------------

struct RecordingPlayerHooks : UpgradePlayerHooks
{
    // Installs itself on construction and keeps the hooks that were there before, and the
    // destructor puts those back. Objects of this type must therefore end in the reverse order of
    // their creation, as local variables do.
    RecordingPlayerHooks() { m_Previous = SetUpgradePlayerHooks(this); }
    ~RecordingPlayerHooks() override { SetUpgradePlayerHooks(m_Previous); }
    void SetAttachmentsShown(PlayerCharacter*, bool shown) override { Trace("attachments shown %d", shown); }
    void ReleaseReadyState(PlayerCharacter*, bool value) override { Trace("ready released %d", value); }
    // The initialiser runs before the constructor's body, so it does not overwrite the hooks
    // stored there.
    UpgradePlayerHooks* m_Previous = nullptr;
};

void FormAndKinds(GameArena& arena)
{
    FakeServices fakes;
    // Declared before the course, so it is destroyed after it, and calls made while the course is
    // taken down still reach a living object.
    RecordingPlayerHooks hooks;
    DashCourse course = MakeStage(fakes);
    arena.StepFrames(2);
    PlayerCharacter* player = course.m_Player;
    // Asks the physics manager anew at each call, since the same question is put once in the form
    // and once after leaving it.
    auto layersIgnored = [] {
        return Nuvra::GetPhysicsManagerPtr()->GetIgnoreLayerCollision(GameUtil::get_Layer16(), GameUtil::get_Layer5());
    };
    auto* form = Owned<TransformUpgrade>();
    form->usePrefab = true;
    form->formPrefab = GameObject::New(NewString("Form"));
    form->Refresh(player);
    // The second refresh must reuse the existing form; the child count of 1 below would otherwise
    // be 2.
    form->Refresh(player);
    arena.StepFrames(1);
    NuvraEngine::Transform* body = player->get_BodyTransform();
    Trace("in form: layers ignored %d, forms on the body %d, height %.1f", layersIgnored(),
          ChildrenNamed(body, "Form(Clone)"), form->formInstance->get_transform()->get_position().y - body->get_position().y);
    form->OnRemoved(player);
    arena.StepFrames(1);
    Trace("out of form: layers ignored %d, forms on the body %d, state %d", layersIgnored(),
          ChildrenNamed(body, "Form(Clone)"), form->state);

    auto* ready = Owned<ReadyEffectUpgrade>();
    // The release hook is expected only in the round that was ready. The round with false leaves
    // no "ready released" line, while the flag reads 0 after both.
    for (const bool wasReady : {false, true})
    {
        // Set again in each round, because the record has already been through a removal when the
        // second round begins.
        ready->state = 3;
        ready->set_Ready(wasReady);
        ready->OnRemoved(player);
        Trace("ready %d removed: ready now %d", wasReady, ready->get_Ready());
    }

    auto* attachment = New<CharacterAttachmentUpgrade>();
    GameObject* objects[] = {GameObject::New(NewString("A0")), GameObject::New(NewString("A1")),
                             GameObject::New(NewString("A2")), GameObject::New(NewString("A3"))};
    attachment->attachment0 = objects[0];
    attachment->attachment1 = objects[1];
    attachment->attachment2 = objects[2];
    attachment->attachment3 = objects[3];
    std::string kinds;
    // The values -1 and 4 lie just outside the four entries 0 to 3, and both must give the first
    // one, A0.
    for (const int32_t kind : {-1, 0, 1, 2, 3, 4})
        kinds += (kinds.empty() ? "" : " ") + std::to_string(kind) + ":" +
                 Utf8(attachment->GetAttachmentForKind(kind)->get_name());
    // No extra objects were assigned, so kind 1 has none to return, and the lookup gives null here
    // instead of an attachment.
    Trace("attachments by kind %s; extra of kind 1 set %d", kinds.c_str(), attachment->GetExtraForKind(1) != nullptr);
}

TEST_F(CoreArenaTest, TheFormSwitchesTheLayersAndItsObjectAndKindTablesFallBackToTheirFirstEntry)
{
    const ArenaRun run = Run(&FormAndKinds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Two refreshes keep one form; the removal's own refresh comes before the form is undone.
        "2 attachments shown 1",
        "2 attachments shown 1",
        "3 in form: layers ignored 1, forms on the body 1, height 0.2",
        "3 attachments shown 1",
        "3 attachments shown 0",
        "4 out of form: layers ignored 0, forms on the body 0, state 1",
        "4 ready 0 removed: ready now 0",
        "4 ready released 0",
        "4 ready 1 removed: ready now 0",
        "4 attachments by kind -1:A0 0:A0 1:A1 2:A2 3:A3 4:A0; extra of kind 1 set 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
// --- The game's own upgrade manager ---------------------------------------------

class CompanionContentTest : public GameContentArenaTest<CompanionContentTest>
{
public:
    static constexpr const char* kBundleName = "companion-main";
};

// A missing or destroyed object gives "none", so an unset prefab shows up as a difference in the
// trace and get_name is not called on it.
std::string NameOf(GameObject* object) { return Alive(object) ? Utf8(object->get_name()) : "none"; }

// Reads the records from the manager that comes with the loaded content, with no course and no
// hand-made collections. Besides the tuning it uses two of them, placing one object and deploying
// another, to show that their prefabs work.
void ContentRecords(GameArena& arena)
{
    arena.StepFrames(1);
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind2UpgradeCollection* kind2 = manager->kind2Upgrades;
    Kind3UpgradeCollection* kind3 = manager->kind3Upgrades;
    PulseFieldUpgrade* field = kind2->upgrade22;
    Trace("pulse field %s: radius %.1f, interval %.1f, damage %d, field %s", Utf8(field->id).c_str(), field->radius,
          field->pulseInterval, field->damage, NameOf(field->fieldPrefab).c_str());
    CyclingAuraUpgrade* aura = kind3->upgrade06;
    Trace("aura %s: off %.1f, on %.1f, auras %s %s; companion %s", Utf8(aura->id).c_str(), aura->offTime, aura->onTime,
          NameOf(aura->auraPrefab0).c_str(), NameOf(aura->auraPrefab3).c_str(),
          NameOf(kind3->upgrade07->companionPrefab).c_str());
    PlacedObjectUpgrade* placed = kind2->upgrade08;
    PlacedObjectScript* script = placed->Place(Vector3(0.0f, 0.0f, 0.0f));
    // The null check comes first, so a failed placement is reported as 0 without calling
    // get_Upgrade on nothing.
    Trace("placed %s: damage %d, at most %d, minimum age %.1f, settings %.1f %.1f, placed script %d",
          Utf8(placed->id).c_str(), placed->damage, placed->maximumAlive, placed->minimumAge, placed->placedSettingA,
          placed->placedSettingB, script != nullptr && script->get_Upgrade() == placed);
    DeployableUpgrade* deployable = kind2->upgrade24;
    const bool deployed = deployable->Deploy(Vector3(1.0f, 0.0f, 0.0f)) != nullptr;
    // Read before the recall and kept, because by the time of the trace the object has been called
    // back and would report 0.
    const bool outWhileDeployed = deployable->get_Out();
    deployable->Recall();
    arena.StepFrames(1);
    Trace("deployable %s: deployed %d, out %d, out after the recall %d", Utf8(deployable->id).c_str(), deployed,
          outWhileDeployed, deployable->get_Out());
    Trace("rider %s, follower %s at %.1f, ready effects %s, attachment %s", NameOf(kind2->upgrade20->companionPrefab).c_str(),
          NameOf(kind3->upgrade10->followerPrefab).c_str(), kind3->upgrade10->sideOffset,
          NameOf(kind3->upgrade09->GetForKind(2)).c_str(), NameOf(kind2->upgrade01->GetAttachmentForKind(1)).c_str());
}

TEST_F(CompanionContentTest, TheUpgradeManagerHoldsTheSpawningUpgradesWithTheirTuningAndObjects)
{
    const ArenaRun run = Run(&ContentRecords);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The radius, interval and damage of the pulse field, the aura's off and on times and the
    // follower's offset equal the values set by hand in the tests above. If the content is
    // retuned, only this list fails, and those tests keep their own numbers.
    const std::vector<std::string> expected = {
        "1 pulse field ability22: radius 3.0, interval 0.5, damage 2, field Pulse Field",
        "1 aura relic06: off 3.0, on 2.0, auras Cycling Aura Cycling Aura; companion Aura Companion",
        "1 placed ability08: damage 5, at most 4, minimum age 4.0, settings 0.2 30.0, placed script 1",
        "2 deployable ability24: deployed 1, out 1, out after the recall 0",
        "2 rider Toggle Companion, follower Side Follower at 1.5, ready effects Ready Effect, attachment "
        "Character Attachment",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
