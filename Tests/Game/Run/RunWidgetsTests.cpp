// The run's periphery on the game's content: the link beam's stretch, its
// segments and its touches; the resource counter's count-up, hold and fly,
// its losses and its settling frames; the sliding banner on unscaled time;
// the prop spinner's speeds and detachment; the level-select button.

#include "Tests/Game/Combat/ShotVariantFixtures.h"
#include "Tests/Support/Game/FakeServices.h"

#include "Game/Combat/Effects/PeriodicHitEffect.h"
#include "Game/Combat/Effects/TimedEffect.h"
#include "Game/Enemies/Character/TimedEffectHolder.h"
#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Run/DevTools/LevelSelectButton.h"
#include "Game/Run/Widgets/ResourceCounter.h"
#include "Game/Run/Widgets/SlidingBanner.h"
#include "Game/Run/World/LinkBeam.h"
#include "Game/Run/World/PropSpinner.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/UI/Toolkit/UILabel.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/Time.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;

// Drives the run's widgets and scene components through scripted scenarios and compares what they
// did with fixed text. A scenario function receives the arena, steps frames, calls the components
// directly and writes Trace lines; its paired test passes it to Run, requires exit code 0 and
// matches the trace, with frame numbers stripped, against an ordered list. Changing a Trace format
// or the order of steps therefore means changing the matching expected list too. The small
// builders return objects that are already active. Time scale, UI services, difficulty and the dev
// console are shared state, so the scenarios set them before building the objects that depend on
// them. The step-size test alone needs no arena.
class RunWidgetsTest : public GameContentArenaTest<RunWidgetsTest>
{
public:
    static constexpr const char* kBundleName = "run-widgets";
};

// Counts by name instead of testing for presence, so an effect registered twice would trace as 2.
// The enemy needs its effect holder and list in place, since neither is checked for null.
int Effects(EnemyCharacter* enemy, const char* name)
{
    int count = 0;
    for (int32_t at = 0; at < enemy->effects->list->GetCount(); ++at)
        if (Utf8((*enemy->effects->list)[at]->name) == name)
            ++count;
    return count;
}

// ---------------------------------------------------------------------------
// Link beam

LinkBeam* MakeBeam(Vector3 at, bool capsule)
{
    GameObject* object = GameObject::New(NewString("Beam"));
    // The object stays inactive until its position and collider are set, so the beam first becomes
    // active with everything it needs on the same object.
    object->SetActive(false);
    object->get_transform()->set_position(at);
    // The collider's shape matters to Stretch: a beam that deals damage raises a cast error on
    // anything but a capsule, while a harmless beam accepts the box.
    if (capsule)
        object->AddComponent<NuvraEngine::CapsuleCollider>()->set_isTrigger(true);
    else
        object->AddComponent<NuvraEngine::BoxCollider>()->set_isTrigger(true);
    LinkBeam* beam = object->AddComponent<LinkBeam>();
    object->SetActive(true);
    return beam;
}

// Segments also holds the hidden ones, so this count is compared with GetCount to tell hiding and
// reusing a segment from destroying and recreating it.
int ActiveSegments(LinkBeam* beam)
{
    int count = 0;
    for (int32_t at = 0; at < beam->Segments->GetCount(); ++at)
        if ((*beam->Segments)[at]->get_activeSelf())
            ++count;
    return count;
}

// The use count against the threshold decides whether the beam hurts: 2 of 3 leaves DealsDamage
// off, 3 of 3 turns it on. The other values are round so that results can be read straight off the
// trace.
LinkAttack* Attack(GameObject* segment, int32_t uses, int32_t threshold)
{
    auto* attack = New<LinkAttack>();
    attack->damage = 4.0f;
    attack->flag1 = 1;
    attack->useCounter = uses;
    attack->useThreshold = threshold;
    attack->interval = 1.0f;
    attack->segmentSpacing = 1.0f;
    attack->segmentPrefab = segment;
    return attack;
}

void Beams(GameArena& arena)
{
    arena.StepFrames(2);
    PlayerCharacter* player = ArenaPlayer(kArenaCentre);
    const Vector3 body = player->get_BodyTransform()->get_position();
    // The segment prefab: a sleeping template (its copies wake when shown).
    GameObject* segment = GameObject::New(NewString("Link Segment"));
    segment->SetActive(false);
    EnemyCharacter* owner = StandInEnemy("Owner", body + Vector3(0, 0, 5), 100.0f);

    LinkBeam* beam = MakeBeam(body + Vector3(0, 0, 5), true);
    // Below the threshold the damage figure is still worked out, 4 x 1 = 4, and flag1 still
    // arrives as the hit's knockback; only DealsDamage stays 0.
    beam->SetupFromAttack(Attack(segment, 2, 3), owner);
    Trace("below the threshold: deals damage %d, damage %g (record 4 x multiplier %g), flag %d", beam->DealsDamage,
          beam->Hit.damage, player->GetAttackMultiplier(), beam->Hit.knockback);
    // Setting up the same beam again replaces its earlier setup, so from here on it deals damage.
    beam->SetupFromAttack(Attack(segment, 3, 3), owner);
    // The beam has to face the player before it is measured, because Stretch lengthens it along
    // its own z axis.
    beam->get_transform()->LookAt(body);
    beam->Stretch();
    // Length 5, spacing 1: floor(4.75) = 4 segments, 1 apart from the start.
    const Vector3 second = (*beam->Segments)[1]->get_transform()->get_position();
    Trace("length 5: scale z %g, segments %d shown %d, second at %.2f from the start",
          beam->get_transform()->get_localScale().z, beam->Segments->GetCount(),
          ActiveSegments(beam), (second - beam->get_transform()->get_position()).get_magnitude());
    // floor(2.5 - 0.25) = 2, so two of the four segments are hidden but stay in the list.
    beam->get_transform()->set_position(body + Vector3(0, 0, 2.5f));
    beam->Stretch();
    Trace("length 2.5: segments %d shown %d", beam->Segments->GetCount(), ActiveSegments(beam));
    // 1.24 lies just under the 1.25 needed for a first segment: floor(0.99) = 0. The list still
    // holds four.
    beam->get_transform()->set_position(body + Vector3(0, 0, 1.24f));
    beam->Stretch();
    Trace("length 1.24: segments %d shown %d", beam->Segments->GetCount(), ActiveSegments(beam));
    // Growing back to the first length shows the four existing segments again. A total above 4
    // here would mean that Stretch had created new ones instead of reusing the hidden.
    beam->get_transform()->set_position(body + Vector3(0, 0, 5));
    beam->Stretch();
    Trace("length 5 again: segments %d shown %d", beam->Segments->GetCount(), ActiveSegments(beam));

    // Touches: the owner never; another enemy on and off; a shielded one never.
    EnemyCharacter* passer = StandInEnemy("Passer", body + Vector3(3, 0, 3), 100.0f);
    EnemyCharacter* shielded = StandInEnemy("Shielded", body + Vector3(-3, 0, 3), 100.0f);
    // It is the effect's name that makes the beam pass this enemy over. The effect carries empty
    // hit data, so the enemy is otherwise like the passer.
    shielded->RegisterHitEffect(PeriodicHitEffect::New(NewString("LinkShield"), HitData{}, 1.0f, 0.0f), false, false);
    // The touches are called by hand and this scenario steps no frames after its opening two, so
    // the counts below come from exactly these calls.
    beam->OnTouch(owner->GetComponent<NuvraEngine::Collider>());
    beam->OnTouch(passer->GetComponent<NuvraEngine::Collider>());
    beam->OnTouch(shielded->GetComponent<NuvraEngine::Collider>());
    // The passer's health is already 100 - 4 = 96 without a frame in between: the first hit lands
    // as the effect is registered, not one interval later.
    Trace("first touches: owner %d, passer %d health %.0f, shielded %d", Effects(owner, "LinkBeam"),
          Effects(passer, "LinkBeam"), passer->health->current, Effects(shielded, "LinkBeam"));
    // Touching works as a switch: the same collider a second time takes the effect off again, 1 to
    // 0. The shot beam's check below relies on the passer being back at 0.
    beam->OnTouch(passer->GetComponent<NuvraEngine::Collider>());
    Trace("second touch: passer %d", Effects(passer, "LinkBeam"));

    // A shot's beam never hurts.
    auto* shot = New<LinkShotRecord>();
    shot->damage = 6.0f;
    shot->interval = 0.5f;
    LinkBeam* harmless = MakeBeam(body + Vector3(4, 0, 0), true);
    // A shot's record fills in the hit's damage of 6 as well, so DealsDamage, not a zero damage
    // value, is what keeps this beam harmless.
    harmless->SetupFromShot(shot);
    harmless->OnTouch(passer->GetComponent<NuvraEngine::Collider>());
    Trace("shot beam: deals damage %d, damage %g, passer %d", harmless->DealsDamage, harmless->Hit.damage,
          Effects(passer, "LinkBeam"));

    // A damaging beam must be a capsule; a harmless one may be anything.
    LinkBeam* boxed = MakeBeam(body + Vector3(-4, 0, 0), false);
    boxed->SetupFromShot(shot);
    Trace("box, harmless: %s", Raised([&] { boxed->Stretch(); }).c_str());
    // The setup sits outside Raised, so it must succeed on a box; the cast error belongs to the
    // Stretch that follows.
    boxed->SetupFromAttack(Attack(segment, 3, 3), owner);
    Trace("box, damaging: %s", Raised([&] { boxed->Stretch(); }).c_str());

    // No spacing: no segments, and one report however often it stretches.
    LinkAttack* flat = Attack(segment, 3, 3);
    flat->segmentSpacing = 0.0f;
    LinkBeam* spaced = MakeBeam(body + Vector3(0, 0, -6), true);
    spaced->SetupFromAttack(flat, owner);
    spaced->Stretch();
    spaced->Stretch();
    Trace("spacing 0: segments %d", spaced->Segments->GetCount());
}

TEST_F(RunWidgetsTest, ALinkBeamStretchesToThePlayerKeepsItsSegmentsAndHurtsEveryEnemyButItsOwnerOnAndOff)
{
    const ArenaRun run = Run(&Beams);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "below the threshold: deals damage 0, damage 4 (record 4 x multiplier 1), flag 1",
        "length 5: scale z 5, segments 4 shown 4, second at 2.00 from the start",
        "length 2.5: segments 4 shown 2",
        "length 1.24: segments 4 shown 0",
        "length 5 again: segments 4 shown 4",
        "first touches: owner 0, passer 1 health 96, shielded 0",
        "second touch: passer 0",
        "shot beam: deals damage 0, damage 6, passer 0",
        "box, harmless: nothing",
        "box, damaging: System.InvalidCastException",
        "spacing 0: segments 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
    // The spacing report goes to the run's log, not the trace, so it is counted separately. The
    // count covers the whole run: two Stretch calls on the flat beam must add one line, and the
    // beams with a spacing of 1 none.
    int reports = 0;
    for (const std::string& line : run.m_Log)
        reports += line.find("needs a positive segment spacing") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

// ---------------------------------------------------------------------------
// Resource counter

struct Counter
{
    ResourceCounter* m_Counter;
    UILabel* m_Value;
    UILabel* m_Delta;
};

UILabel* Label(GameObject* parent, const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_parent(parent->get_transform());
    return object->AddComponent<UILabel>();
}

Counter MakeCounter(bool twoPart)
{
    GameObject* object = GameObject::New(NewString("Counter"));
    // Inactive until every field is wired, because enabling the counter also starts its settling
    // period.
    object->SetActive(false);
    Counter made{};
    made.m_Value = Label(object, "Value");
    GameObject* indicator = GameObject::New(NewString("Delta"));
    indicator->get_transform()->set_parent(object->get_transform());
    // The height of 40 is the indicator's resting place. Counts watches for y to leave exactly
    // this value as the sign that the flight has begun, so the two numbers must change together.
    indicator->get_transform()->set_localPosition(Vector3(0, 40, 0));
    // The label hangs under the indicator, so it is hidden and moved along with it.
    made.m_Delta = Label(indicator, "Delta Label");
    made.m_Counter = object->AddComponent<ResourceCounter>();
    made.m_Counter->Kind = ResourceCounter::kExternalKind;
    made.m_Counter->ValueLabel = made.m_Value;
    made.m_Counter->DeltaIndicator = indicator;
    made.m_Counter->DeltaLabel = made.m_Delta;
    made.m_Counter->TwoPart = twoPart;
    // Activation opens the window of five frames in which changes show without animation; the
    // first step in Counts falls inside it.
    object->SetActive(true);
    return made;
}

// A label that was never given text yields an empty string, so the result can be compared and
// printed without a null check at the call.
std::string Text(UILabel* label) { return label->get_text() != nullptr ? Utf8(label->get_text()) : ""; }

bool DeltaShown(const Counter& counter) { return counter.m_Counter->DeltaIndicator->get_activeSelf(); }

// Frames until the shown value reaches `value` (at most `limit`).
int FramesUntilShown(GameArena& arena, const Counter& counter, int32_t value, int limit)
{
    int frames = 0;
    // The limit keeps a counter that never arrives from looping forever; the caller then gets the
    // limit itself back. A value that is already shown gives 0.
    while (counter.m_Counter->Shown != value && frames < limit)
    {
        arena.StepFrames(1);
        ++frames;
    }
    return frames;
}

void Counts(GameArena& arena)
{
    arena.StepFrames(2);
    Counter counter = MakeCounter(false);
    counter.m_Counter->SetValue(10);
    // Within five frames after enabling a change shows at once.
    counter.m_Counter->SetTarget(12);
    arena.StepFrames(1);
    Trace("settling: shown %d '%s', delta shown %d", counter.m_Counter->Shown, Text(counter.m_Value).c_str(),
          DeltaShown(counter));
    // Together with the frame above this makes seven frames since enabling, past the settling
    // window, so the next gain animates.
    arena.StepFrames(6);

    // A gain of 1: the prefix and 1 on the second frame, then about 0.83 s
    // of hold and 0.17 s of flight before it is added.
    counter.m_Counter->SetTarget(13);
    // While the delta reads +1 the value label must still read 12: the gain is added on landing,
    // not when the target is set.
    arena.StepFrames(2);
    Trace("gain 1, second frame: delta '%s' shown %d, value '%s'", Text(counter.m_Delta).c_str(), DeltaShown(counter),
          Text(counter.m_Value).c_str());
    int held = 0;
    // Exact comparison of floats works here because y keeps the very value it was given until the
    // flight moves it. The frame on which it first moves is counted as held, not as flown.
    while (counter.m_Counter->DeltaIndicator->get_transform()->get_localPosition().y == 40.0f && held < 200)
    {
        arena.StepFrames(1);
        ++held;
    }
    const int flown = FramesUntilShown(arena, counter, 13, 200);
    // Integer division rounds the hold down to a multiple of five, so anything from 50 to 54
    // frames prints 50. The flight is printed unrounded.
    Trace("gain 1: held about %d frames, flew about %d, value '%s', delta shown %d", held / 5 * 5, flown,
          Text(counter.m_Value).c_str(), DeltaShown(counter));

    // A gain of 200 counts in accelerating steps: far fewer than 200 frames.
    counter.m_Counter->SetTarget(213);
    // Worked through, the first 31 steps add 7 x 1 + 8 x 3 + 8 x 5 + 8 x 7 = 127, the next adds 63
    // for 190, and the last is cut to the remaining 10 so that the delta stops at exactly 200.
    int counting = 0;
    while (Text(counter.m_Delta) != "+200" && counting < 400)
    {
        arena.StepFrames(1);
        ++counting;
    }
    Trace("gain 200: full delta after %d frames", counting);
    // The gain has to land first, so that the loss below starts from a shown value of 213.
    FramesUntilShown(arena, counter, 213, 200);

    // A loss shows at once and shows no delta.
    counter.m_Counter->SetTarget(200);
    // No frame is stepped between setting the target and this trace, so a loss must reach the
    // label inside SetTarget itself.
    Trace("loss of 13: value '%s', delta shown %d", Text(counter.m_Value).c_str(), DeltaShown(counter));
    arena.StepFrames(3);

    // Gains while animating: the delta follows the moving difference and no
    // second animation starts until the first has landed.
    counter.m_Counter->SetTarget(201);
    arena.StepFrames(10);
    // Only ten frames into the hold, the difference grows to 205 - 200 = 5. The delta must follow
    // it while the shown value stays at 200.
    counter.m_Counter->SetTarget(205);
    arena.StepFrames(10);
    Trace("gain 1 then 4 more: delta '%s', shown %d", Text(counter.m_Delta).c_str(), counter.m_Counter->Shown);
    // Both gains land together: the value goes to 205 in one flight, and IsAnimating is already
    // off by the frame on which it arrives.
    FramesUntilShown(arena, counter, 205, 200);
    Trace("landed: value '%s', animating %d", Text(counter.m_Value).c_str(), counter.m_Counter->IsAnimating);
}

TEST_F(RunWidgetsTest, ACounterCountsGainsUpHoldsAndFliesThemInButShowsLossesAndSettlingChangesAtOnce)
{
    const ArenaRun run = Run(&Counts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "settling: shown 12 '12', delta shown 0",
        "gain 1, second frame: delta '+1' shown 1, value '12'",
        "gain 1: held about 50 frames, flew about 9, value '13', delta shown 0",
        // 33 steps of 1 (x7), 3 (x8), 5 (x8), 7 (x8), then 63 and the rest,
        // after the frame that starts the routine.
        "gain 200: full delta after 34 frames",
        "loss of 13: value '200', delta shown 0",
        "gain 1 then 4 more: delta '+5', shown 200",
        "landed: value '205', animating 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

TEST(ResourceCounterSteps, StepSizesGrowWithTheCounter)
{
    const struct
    {
        // The pairs 7 and 8, 15 and 16, 31 and 32 stand on either side of a change of step; the
        // jump from 7 to 63 at 32 is what keeps large gains short.
        int32_t m_Counter;
        int32_t m_Step;
    } cases[] = {{1, 1}, {7, 1}, {8, 3}, {15, 3}, {16, 5}, {24, 7}, {31, 7}, {32, 63}, {39, 63}};
    for (const auto& each : cases)
        EXPECT_EQ(ResourceCounter::StepFor(each.m_Counter), each.m_Step) << each.m_Counter;
}

void TwoParts(GameArena& arena)
{
    arena.StepFrames(2);
    Counter counter = MakeCounter(true);
    // The value splits into hundreds and a remainder padded to two digits: 1234 gives 12 and 34,
    // and 5 gives 0 and 05. Anything negative is shown as zero, not with a minus sign.
    for (const int32_t value : {1234, 5, -40})
    {
        counter.m_Counter->SetValue(value);
        Trace("two-part %d: '%s'", value, Text(counter.m_Value).c_str());
    }
    // Called directly, without a target or any frames, so this checks the delta's text alone: the
    // same split with a plus sign in front.
    counter.m_Counter->ShowDelta(250);
    Trace("two-part delta 250: '%s'", Text(counter.m_Delta).c_str());
}

TEST_F(RunWidgetsTest, TheTwoPartCounterShowsHundredsAndTheRestAndNothingBelowZero)
{
    const ArenaRun run = Run(&TwoParts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "two-part 1234: '12.34'",
        "two-part 5: '0.05'",
        "two-part -40: '0.00'",
        "two-part delta 250: '+2.50'",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------
// Sliding banner

struct UiRecorded
{
    // SetUiServices installs the fake and hands back what was there before. The fake is declared
    // ahead of the saved pointer, so it is fully built by the time it is installed.
    UiRecorded() : m_Previous(SetUiServices(&m_Fake)) {}
    // The destructor's body runs before the members are destroyed, so the fake is uninstalled
    // while it still exists.
    ~UiRecorded() { SetUiServices(m_Previous); }
    bool Closed() const
    {
        // Looks for the exact recorded text. The list is not cleared here, so once closed it stays
        // closed, and a new banner needs a new recorder.
        return std::find(m_Fake.m_Calls.begin(), m_Fake.m_Calls.end(), "close FloorBanner 1") != m_Fake.m_Calls.end();
    }
    FakeUi m_Fake;
    UiServices* m_Previous;
};

GameObject* Part(GameObject* parent, const char* name)
{
    GameObject* part = GameObject::New(NewString(name));
    part->get_transform()->set_parent(parent->get_transform());
    // The non-zero y and z let the scenario notice a slide that overwrites the whole position
    // instead of x alone.
    part->get_transform()->set_localPosition(Vector3(0, 50, 3));
    return part;
}

SlidingBanner* MakeBanner(float enter, float hold, float leave)
{
    GameObject* panel = GameObject::New(NewString("Banner"));
    panel->SetActive(false);
    SlidingBanner* banner = panel->AddComponent<SlidingBanner>();
    banner->EnterTime = enter;
    banner->HoldTime = hold;
    banner->LeaveTime = leave;
    banner->FirstPart = Part(panel, "First");
    banner->SecondPart = Part(panel, "Second");
    // During the hold the parts drift from their rest x to their hold-end x, here 20 units each,
    // between sliding in and sliding out.
    banner->FirstRestX = -10.0f;
    banner->FirstHoldEndX = 10.0f;
    banner->SecondRestX = 0.0f;
    banner->SecondHoldEndX = 20.0f;
    banner->MovingObject = Part(panel, "Moving");
    banner->HoldObject = Part(panel, "Holding");
    panel->SetActive(true);
    return banner;
}

float X(GameObject* part) { return part->get_transform()->get_localPosition().x; }

void Banners(GameArena& arena)
{
    arena.StepFrames(2);
    // Paused: the banner runs on unscaled time all the same.
    NuvraEngine::Time::set_timeScale(0.0f);
    {
        // The recorder must be in place before the banner can close, and its scope ends with the
        // block, so the next banner starts with an empty record.
        UiRecorded ui;
        SlidingBanner* banner = MakeBanner(0.5f, 2.0f, 0.5f);
        arena.StepFrames(3);
        const float entering = X(banner->SecondPart);
        // Taken during the entry, when the moving object is shown and the hold object is not.
        const bool moving = banner->MovingObject->get_activeSelf() && !banner->HoldObject->get_activeSelf();
        // Starts at 3 to include the frames already stepped, so the traced total runs from the
        // banner's activation.
        int frames = 3;
        bool holdSeen = false;
        while (!ui.Closed() && frames < 400)
        {
            arena.StepFrames(1);
            ++frames;
            // Remembered across frames, because the loop ends only after the hold and the way out
            // are both over.
            holdSeen = holdSeen || banner->HoldObject->get_activeSelf();
        }
        const Vector3 end = banner->SecondPart->get_transform()->get_localPosition();
        // Strictly between -1024 and 0 means that the part has left its starting edge on the left
        // but has not yet reached its rest at 0.
        Trace("total %g s; entering from the left %d, moving shown %d, hold shown %d; closed after %d frames; "
              "both leave right %d %d, y z kept %d",
              banner->GetTotalDuration(), entering < 0.0f && entering > -1024.0f, moving, holdSeen, frames,
              X(banner->FirstPart) == 1024.0f, end.x == 1024.0f, end.y == 50.0f && end.z == 3.0f);
    }
    NuvraEngine::Time::set_timeScale(1.0f);
    {
        // From the right: the second part enters from the right and leaves left.
        UiRecorded ui;
        SlidingBanner* banner = MakeBanner(0.5f, 0.1f, 0.5f);
        // Set after the panel was activated but before any frame has run, which is early enough
        // for the entry to follow it.
        banner->EnterFromRight = true;
        arena.StepFrames(3);
        const float entering = X(banner->SecondPart);
        for (int frame = 0; frame < 200 && !ui.Closed(); ++frame)
            arena.StepFrames(1);
        // With the flag set the two parts end on opposite sides, the second at -1024 and the first
        // at 1024; without it both end at 1024.
        Trace("from the right: entering %d, left at %g, first at %g", entering > 0.0f, X(banner->SecondPart),
              X(banner->FirstPart));
    }
    {
        // The fields' default times of 0: each slide lands on its end at once.
        UiRecorded ui;
        SlidingBanner* banner = MakeBanner(0.0f, 0.0f, 0.0f);
        int frames = 0;
        while (!ui.Closed() && frames < 20)
        {
            arena.StepFrames(1);
            ++frames;
        }
        // A slide's progress is time over duration, and zero over zero would give a position that
        // is not a number; the finite check and the exact 1024 rule that out.
        Trace("no times: closed after %d frames at %g, finite %d", frames, X(banner->SecondPart),
              std::isfinite(X(banner->FirstPart)));
    }
}

TEST_F(RunWidgetsTest, TheBannerSlidesInDriftsAndLeavesOnUnscaledTimeAndThenClosesItsPanel)
{
    const ArenaRun run = Run(&Banners);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 3 s is 180 frames; the close comes two frames after that (the slides'
    // first frames only take their start).
    const std::vector<std::string> expected = {
        "total 3 s; entering from the left 1, moving shown 1, hold shown 1; closed after 182 frames; both leave "
        "right 1 1, y z kept 1",
        "from the right: entering 1, left at -1024, first at 1024",
        "no times: closed after 4 frames at 1024, finite 1",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

// ---------------------------------------------------------------------------
// Prop spinner and level-select button

PropSpinner* Spinner(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    PropSpinner* spinner = object->AddComponent<PropSpinner>();
    object->SetActive(true);
    return spinner;
}

// The world angle, not the local one, so a turn inherited from a parent would show. The turns
// traced here stay well below a full circle, so no wrap-around has to be considered.
float Yaw(PropSpinner* spinner) { return spinner->get_transform()->get_eulerAngles().y; }

void Spinners(GameArena& arena)
{
    arena.StepFrames(2);
    GameFlowController* flow = GameFlowController::get_Instance();
    // Selects the difficulty at which the hard speed applies, before any spinner exists.
    flow->set_Difficulty(2);
    PropSpinner* keeps = Spinner("Keeps");
    PropSpinner* stops = Spinner("Stops");
    // Zero counts as a real hard speed and stops the spinner, whereas the untouched -1 falls back
    // to the ordinary speed: 40 degrees a second, 20 after the 30 frames.
    stops->HardDegreesPerSecond = 0.0f;
    PropSpinner* hard = Spinner("Hard");
    hard->HardDegreesPerSecond = 90.0f;
    arena.StepFrames(30);
    Trace("difficulty %d, half a second: hard -1 %.0f, hard 0 %.0f, hard 90 %.0f", flow->get_Difficulty(), Yaw(keeps),
          Yaw(stops), Yaw(hard));
    flow->set_Difficulty(1);

    NuvraEngine::Time::set_timeScale(0.0f);
    PropSpinner* unscaled = Spinner("Unscaled");
    PropSpinner* scaled = Spinner("Scaled");
    // Only this spinner follows the game's clock, so at a time scale of 0 it stays at 0 degrees
    // while the other still turns its 20.
    scaled->UseGameTime = true;
    arena.StepFrames(30);
    Trace("paused, half a second: unscaled %.0f, game time %.0f", Yaw(unscaled), Yaw(scaled));
    NuvraEngine::Time::set_timeScale(1.0f);

    // Detached: the spinner follows its former parent's position, never its turn.
    GameObject* parent = GameObject::New(NewString("Parent"));
    GameObject* child = GameObject::New(NewString("Detached"));
    child->SetActive(false);
    child->get_transform()->set_parent(parent->get_transform());
    PropSpinner* detached = child->AddComponent<PropSpinner>();
    detached->FollowParentOnly = true;
    // With no spin of its own, any yaw on the child could only come from the parent's 90 degree
    // turn.
    detached->DegreesPerSecond = 0.0f;
    // Both fields are set while the child is inactive, so they are in place when the spinner first
    // wakes.
    child->SetActive(true);
    arena.StepFrames(1);
    parent->get_transform()->set_position(Vector3(3, 0, 4));
    parent->get_transform()->set_rotation(NuvraEngine::Quaternion::Euler(0, 90, 0));
    // The parent was moved between frames; the child takes over the new position during this step,
    // so it has to come before the reading.
    arena.StepFrames(1);
    const Vector3 at = child->get_transform()->get_position();
    Trace("detached: parented %d, at (%.0f %.0f %.0f), yaw %.0f", child->get_transform()->get_parent() ==
          parent->get_transform(), at.x, at.y, at.z, Yaw(detached));
}

TEST_F(RunWidgetsTest, ASpinnerTakesItsHardSpeedOnlyWhenSetRunsUnscaledUnlessToldAndFollowsOnlyItsParentsPosition)
{
    const ArenaRun run = Run(&Spinners);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "difficulty 2, half a second: hard -1 20, hard 0 0, hard 90 45",
        "paused, half a second: unscaled 20, game time 0",
        "detached: parented 0, at (3 0 4), yaw 0",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}

void LevelButtons(GameArena& arena)
{
    arena.StepFrames(2);
    DevConsole* console = DevConsole::get_Instance();
    console->ForceLevel = false;
    console->ForcedLevel = 0;
    // A kind other than 0 beforehand, so the category 0 in the last trace proves that the click
    // wrote it and did not merely leave it alone.
    console->ForcedRoomKind = 5;
    auto* button = GameObject::New(NewString("Level Button"))->AddComponent<LevelSelectButton>();
    // The refused names come before the accepted one, because a successful click leaves its
    // overrides set in the console. With x_arena there is no digit in front to take a level from,
    // and the click changes nothing.
    for (const char* layout : {"", "x_arena"})
    {
        button->Setup(NewString(layout), NewString("b"), 1);
        button->OnClick();
        Trace("layout '%s': force level %d, level %d, force room %d", layout, console->ForceLevel, console->ForcedLevel,
              console->ForceRoom);
    }
    // The leading 3 becomes the forced level while the whole layout name is forced as the room.
    // The third argument, 2, is only the button's own number and does not affect the level.
    button->Setup(NewString("3_arena"), NewString("b"), 2);
    button->OnClick();
    Trace("layout '3_arena': force level %d, level %d, force room %d '%s' variant '%s' category %d, number %d",
          console->ForceLevel, console->ForcedLevel, console->ForceRoom, Utf8(console->ForcedRoomName).c_str(),
          Utf8(console->ForcedRoomTag).c_str(), console->ForcedRoomKind, button->Number);
}

TEST_F(RunWidgetsTest, ALevelButtonSetsTheConsolesOverridesFromItsLayoutsDigitAndRefusesANameWithoutOne)
{
    const ArenaRun run = Run(&LevelButtons);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "layout '': force level 0, level 0, force room 0",
        "layout 'x_arena': force level 0, level 0, force room 0",
        "layout '3_arena': force level 1, level 3, force room 1 '3_arena' variant 'b' category 0, number 2",
    };
    EXPECT_EQ(WithoutFrames(run), expected);
}
} // namespace
} // namespace Game::Testing
