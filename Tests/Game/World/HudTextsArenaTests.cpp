// The HUD's counting resource label and the status button in the running
// engine: a gain counts up in accelerating steps and ends on the amount
// with its highlight shown; a loss counts down quietly; an instant label
// jumps; a changing amount is followed; a gated label waits for its
// permission; a text that is no number counts as 0. The game's HUD coin
// counter counts a pickup up on its delta label and lands it. The button's
// states show and hide its parts.

#include "Game/Run/DataTableLoader.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/Boss/ArenaParts.h"
#include "Game/World/Boss/DeviceClock.h"
#include "Game/Run/Widgets/ResourceCounter.h"
#include "Game/World/Display/ResourceCounterLabel.h"
#include "Game/World/Display/StatusButton.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "Tests/Game/Core/CoreArena.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Object;

// Stands in for the run's resource store. It ignores the resource kind and returns one number, so
// a test causes a gain or a loss just by writing `amount` between frames; the counter is never
// told and has to notice the difference itself.
struct Amounts : RunServices
{
    int32_t amount = 0;
    int32_t GetResourceAmount(int32_t) override { return amount; }
};

// Returns the label's text as a UTF-8 copy. The copy matters because the converted string is a
// temporary that is gone once the statement ends.
std::string Text(UILabel* label) { return Nuvra::Vorpex::StringToUtf8(label->get_text()).c_str(); }

// Borrowed pointers to one counter's pieces. The counter and its label share a game object, while
// the highlight is an object of its own, so its active flag can be read separately.
struct Counter
{
    ResourceCounterLabel* counter;
    UILabel* label;
    GameObject* highlight;
};

// Builds a counter with values the trace can tell apart: a resting font of 30 against 40 and 34
// for the pop and the count. The step interval of 0.01 s is shorter than a frame of 1/60 s, so
// more than one step may fall between two reads of the label.
Counter MakeCounter(const char* name)
{
    GameObject* object = GameObject::New(NewString(name));
    UILabel* label = object->AddComponent<UILabel>();
    GameObject* highlight = GameObject::New(NewString("Highlight"));
    // Hidden at the start, so seeing it active later can only come from the counter's own work.
    highlight->SetActive(false);
    ResourceCounterLabel* counter = object->AddComponent<ResourceCounterLabel>();
    counter->stepInterval = 0.01f;
    counter->normalFontSize = 30;
    counter->popFontSize = 40;
    counter->countingFontSize = 34;
    counter->highlight = highlight;
    counter->highlightCheckInterval = 0.1f;
    return {counter, label, highlight};
}

// Runs frames until the counter rests, tracing each new text; at most
// `limit` frames.
std::vector<int32_t> CountFrames(GameArena& arena, Counter& c, int limit, bool& highlightSeen)
{
    std::vector<int32_t> texts;
    for (int frame = 0; frame < limit; ++frame)
    {
        arena.StepFrames(1);
        // Only ever turns true. A caller that wants to know about one count alone has to clear its
        // flag before the call.
        highlightSeen = highlightSeen || c.highlight->get_activeSelf();
        const int32_t value = ResourceCounterLabel::ParseShown(Text(c.label).c_str());
        // Records a value only when it differs from the one before, so the size of the result is
        // the number of texts shown, not the number of frames. The first entry is what the label
        // shows after the first frame, which can still be the old amount.
        if (texts.empty() || texts.back() != value)
            texts.push_back(value);
        // A counter that has not yet picked up the new amount is not busy either, so the first
        // three frames never end the loop. The earliest exit is after the fourth frame, and a
        // count that never rests ends at the limit.
        if (!c.counter->get_Busy() && frame > 2)
            break;
    }
    return texts;
}

// Takes one counter through its cases in sequence. Each case starts from the text the previous one
// left: 0, 100, 40, 260, then 5, 77 and 80. Moving or dropping a step changes the starting value
// and the frame numbers of those after it.
void Counting(GameArena& arena)
{
    Amounts amounts;
    RunServices* previous = SetRunServices(&amounts);
    Counter c = MakeCounter("Coins");
    arena.StepFrames(2);
    Trace("at rest: '%s'", Text(c.label).c_str());

    // The stepped sums a gain of 100 may show: 1..7, then 10, 13, ... 100.
    std::set<int32_t> sums;
    // Adds up the step sizes until the sum reaches 100. The last step is cut to fit, so 100 itself
    // is in the set and the loop ends there.
    for (int32_t n = 1, total = 0; total < 100; ++n)
        sums.insert(total = std::min(100, total + ResourceCounterLabel::StepSize(n)));
    Trace("steps 1-9: %d %d %d %d %d %d %d %d %d, 16th %d, 32nd %d", ResourceCounterLabel::StepSize(1),
          ResourceCounterLabel::StepSize(2), ResourceCounterLabel::StepSize(3), ResourceCounterLabel::StepSize(4),
          ResourceCounterLabel::StepSize(5), ResourceCounterLabel::StepSize(6), ResourceCounterLabel::StepSize(7),
          ResourceCounterLabel::StepSize(8), ResourceCounterLabel::StepSize(9), ResourceCounterLabel::StepSize(16),
          ResourceCounterLabel::StepSize(32));

    amounts.amount = 100;
    bool highlight = false;
    std::vector<int32_t> texts = CountFrames(arena, c, 400, highlight);
    int offPath = 0;
    // Checks membership, not the exact sequence, since a frame may pass over some sums. The
    // resting 0 is left out because the sums start at 1.
    for (int32_t value : texts)
        offPath += value != 0 && sums.count(value) == 0 ? 1 : 0;
    // What is traced as first is the second entry, the first change seen after the opening read;
    // -1 would mean that the text never changed.
    Trace("gain: %zu texts, first %d, off the step path %d, last %d, highlight seen %d, pops %d", texts.size(),
          texts.size() > 1 ? texts[1] : -1, offPath, texts.back(), highlight ? 1 : 0, c.counter->pendingPops);
    // Thirty frames are half a second, well past the highlight check interval of 0.1 s, so the
    // counter has had time to hide the highlight again.
    arena.StepFrames(30);
    Trace("after the check: highlight %d", c.highlight->get_activeSelf() ? 1 : 0);

    // A loss counts down without a pop or the highlight.
    amounts.amount = 40;
    // Cleared because the gain before has left it true; otherwise the loss would seem to have
    // shown the highlight.
    highlight = false;
    texts = CountFrames(arena, c, 400, highlight);
    Trace("loss: last %d, highlight seen %d, pops %d, font %d", texts.back(), highlight ? 1 : 0,
          c.counter->pendingPops, c.label->get_fontSize());

    // An amount that keeps changing during the count is followed.
    amounts.amount = 200;
    // Three frames are enough to start the count from 40 towards 200 but not to finish it, so the
    // new amount of 260 arrives while the count is under way.
    arena.StepFrames(3);
    amounts.amount = 260;
    texts = CountFrames(arena, c, 600, highlight);
    Trace("moving amount: last %d, busy %d", texts.back(), c.counter->get_Busy() ? 1 : 0);

    // A text other code replaced with no number counts from 0.
    c.label->SetText(NewString("n/a"));
    // The last amount shown was 260, so a count starting there would go down to 5. The trace has 2
    // as an early value and 5 as the last, which shows the count starts from what the label's text
    // parses to.
    amounts.amount = 5;
    texts = CountFrames(arena, c, 200, highlight);
    Trace("from a text that is no number: first %d, last %d", texts.size() > 1 ? texts[1] : texts[0], texts.back());

    // Instant: the same frame, no routine.
    c.counter->instant = true;
    amounts.amount = 77;
    // A single frame is enough here, where a stepped count from 5 to 77 would still be running.
    arena.StepFrames(1);
    Trace("instant: '%s', busy %d", Text(c.label).c_str(), c.counter->get_Busy() ? 1 : 0);

    // Gated: nothing until allowed, then one count that takes the permission back.
    c.counter->instant = false;
    c.counter->gated = true;
    amounts.amount = 80;
    // The amount is already 80 during these ten frames, yet the label must stay at 77. This wait
    // is what tells a closed gate from a count that is merely slow to start.
    arena.StepFrames(10);
    Trace("gated: '%s'", Text(c.label).c_str());
    c.counter->set_AllowUpdate(true);
    texts = CountFrames(arena, c, 200, highlight);
    Trace("allowed: last %d, allow %d", texts.back(), c.counter->get_AllowUpdate() ? 1 : 0);
    SetRunServices(previous);
}

// Each trace line begins with the frame it was written on, so the expected list fixes the timing
// as well as the values. The gain of 100, for example, runs from frame 2 to frame 22. A change to
// the step sizes, the step interval or the loop's early exit moves every later number.
TEST_F(CoreArenaTest, TheCounterCountsInAcceleratingStepsFollowsItsAmountAndHighlightsOnlyGains)
{
    const ArenaRun run = Run(&Counting);
    // Checked first and with the run's log attached, so a run that failed is reported with its log
    // instead of as a puzzling difference between traces.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 at rest: '0'",
        "2 steps 1-9: 1 1 1 1 1 1 1 3 3, 16th 5, 32nd 63",
        "22 gain: 18 texts, first 2, off the step path 0, last 100, highlight seen 1, pops 0",
        "52 after the check: highlight 0",
        "67 loss: last 40, highlight seen 0, pops 0, font 30",
        "90 moving amount: last 260, busy 0",
        "96 from a text that is no number: first 2, last 5",
        "97 instant: '77', busy 0",
        "107 gated: '77'",
        "112 allowed: last 80, allow 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
// Walks a hand-built button through its states. The note, the extra object and the face are
// separate objects, not children of the button, so each flag in the trace is that object's own and
// not a result of the button being hidden.
void StatusStates(GameArena& arena)
{
    GameObject* object = GameObject::New(NewString("Status Button"));
    object->AddComponent<Kite::KiteButton>();
    StatusButton* status = object->AddComponent<StatusButton>();
    GameObject* holder = GameObject::New(NewString("Holder"));
    status->label = GameObject::New(NewString("Note"))->AddComponent<UILabel>();
    status->extraObject = GameObject::New(NewString("Extra"));
    status->widgetA = GameObject::New(NewString("Face"))->AddComponent<Kite::KiteSprite>();
    status->textKeyA = NewString("note.a");
    status->textKeyB = NewString("note.b");
    status->defaultTextKey = NewString("note.default");
    (void)holder;
    // The keys are set before this frame runs, and the label already shows the default key's text
    // after it, before any state has been set.
    arena.StepFrames(1);
    Trace("start: label '%s'", Text(status->label).c_str());
    // State 4 comes before 3, 7 and -1 on purpose for the trace: those three still show the face
    // at 0.5 and the button disabled, as 4 left them. The last two values give the same line as
    // state 3.
    for (int32_t state : {0, 1, 2, 4, 3, 7, -1})
    {
        status->SetState(state);
        Trace("state %d: button %d, extra %d, label %d '%s', face %.1f, enabled %d", state,
              object->get_activeSelf() ? 1 : 0, status->extraObject->get_activeSelf() ? 1 : 0,
              status->label->get_gameObject()->get_activeSelf() ? 1 : 0, Text(status->label).c_str(),
              status->widgetA->get_Color().r, status->button->get_IsEnabled() ? 1 : 0);
    }
}

// All the expected lines carry frame 1, since no frame is stepped between the states: each change
// must be visible as soon as SetState returns. The notes appear as their bare keys.
TEST_F(CoreArenaTest, TheStatusButtonShowsAndHidesItsPartsPerState)
{
    const ArenaRun run = Run(&StatusStates);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 start: label 'note.default'",
        "1 state 0: button 0, extra 0, label 1 'note.a', face 1.0, enabled 1",
        "1 state 1: button 1, extra 1, label 0 'note.default', face 1.0, enabled 1",
        "1 state 2: button 1, extra 1, label 0 'note.default', face 1.0, enabled 1",
        "1 state 4: button 1, extra 0, label 0 'note.default', face 0.5, enabled 0",
        "1 state 3: button 0, extra 0, label 1 'note.b', face 0.5, enabled 0",
        "1 state 7: button 0, extra 0, label 1 'note.b', face 0.5, enabled 0",
        "1 state -1: button 0, extra 0, label 1 'note.b', face 0.5, enabled 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The placed prefab: its button, badge and note, wired to its own keys.
void StatusPrefab(GameArena& arena)
{
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("UI/StatusButton"));
    arena.Expect(prefab != nullptr, "the status button prefab loads");
    if (prefab == nullptr)
        return;
    // Works on an instance and leaves the loaded prefab as it was. The component is searched for
    // among the children too, so it need not sit on the prefab's root.
    StatusButton* status = Object::Instantiate<GameObject>(prefab)->GetComponentInChildren<StatusButton>();
    arena.StepFrames(1);
    // Nothing is wired by hand here, so the texts traced are those the prefab's own keys lead to.
    // The note for state 1 is read although its label is hidden, which is why 'Take' appears
    // beside a note flag of 0.
    for (int32_t state : {1, 0, 4, 3})
    {
        status->SetState(state);
        Trace("state %d: button %d, badge %d, note %d '%s', face %.1f", state,
              status->get_gameObject()->get_activeSelf() ? 1 : 0, status->extraObject->get_activeSelf() ? 1 : 0,
              status->label->get_gameObject()->get_activeSelf() ? 1 : 0, Text(status->label).c_str(),
              status->widgetA->get_Color().r);
    }
}

// On the game's own content, where the prefabs and their texts live.
class GameContentHudTest : public GameContentArenaTest<GameContentHudTest>
{
public:
    // Public and static so that the base template, which receives this class as its argument, can
    // read the name from it.
    static constexpr const char* kBundleName = "hud-content";
};

TEST_F(GameContentHudTest, TheStatusButtonPrefabShowsItsOwnNotesPerState)
{
    const ArenaRun run = Run(&StatusPrefab);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 state 1: button 1, badge 1, note 0 'Take', face 1.0",
        "1 state 0: button 0, badge 0, note 1 'Locked', face 1.0",
        "1 state 4: button 1, badge 0, note 0 'Take', face 0.5",
        // Hiding leaves the look as it was.
        "1 state 3: button 0, badge 0, note 1 'Sold out', face 1.0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The game's HUD over the main scene: a pickup of 100 coins first counts
// up on the coin counter's delta label beside the unchanged number, then
// flies in and lands on the number.
ResourceCounter* s_Coins = nullptr;

// Plays one coin pickup on the real HUD and reads it twice: while the gain is still on the delta
// label, and after it has landed on the number.
void CoinPickupFrame(GameArena& arena)
{
    arena.StepFrames(3);
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Prefabs/Panel_Hud"));
    GameObject* uiRoot = GameObject::Find(NewString("UI Root"));
    arena.Expect(prefab != nullptr && uiRoot != nullptr, "the HUD prefab and the main scene's UI root are there");
    if (prefab == nullptr || uiRoot == nullptr)
        return;
    GameObject* hud = Object::Instantiate<GameObject>(prefab);
    // The parent comes first, because the position and scale set next are measured from it.
    hud->get_transform()->set_parent(uiRoot->get_transform());
    hud->get_transform()->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    hud->get_transform()->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    auto* counters = hud->GetComponentsInChildren<ResourceCounter>();
    for (int32_t index = 0; index < counters->GetLength(); ++index)
    {
        ResourceCounter* counter = (*counters)[index];
        // The loop does not stop at a match, so if the HUD held several money counters the last
        // one would be used.
        if (counter->Kind == LevelDatabase::kMoney)
            s_Coins = counter;
    }
    arena.Expect(s_Coins != nullptr && s_Coins->ValueLabel != nullptr && s_Coins->DeltaLabel != nullptr &&
                     s_Coins->DeltaIndicator != nullptr,
                 "the HUD holds the coin counter with its value and delta labels");
    if (s_Coins == nullptr || s_Coins->ValueLabel == nullptr || s_Coins->DeltaLabel == nullptr ||
        s_Coins->DeltaIndicator == nullptr)
        return;
    arena.StepFrames(10);
    const int32_t before = LevelDatabase::GetResourceAmount(LevelDatabase::kMoney);
    // The stored amount rises at once while the label lags behind: the first trace has the
    // resource at 100 and the counter still showing 0 with '+100' beside it.
    LevelDatabase::AddResource(LevelDatabase::kMoney, 100, false, 0.0f, 0.0f);
    arena.StepFrames(30);
    Trace("coins %d to %d; half a second later the counter shows %s with the delta '%s' up %d", before,
          LevelDatabase::GetResourceAmount(LevelDatabase::kMoney), Text(s_Coins->ValueLabel).c_str(),
          Text(s_Coins->DeltaLabel).c_str(), s_Coins->DeltaIndicator->get_activeSelf() ? 1 : 0);
    arena.CaptureFrame("HudCoinCount.png");
    // Four more seconds for the gain to land. The trace moves from frame 43 to 284, which is 241
    // frames: these 240 and one taken by the capture.
    arena.StepFrames(240);
    Trace("later: %s, delta up %d", Text(s_Coins->ValueLabel).c_str(),
          s_Coins->DeltaIndicator->get_activeSelf() ? 1 : 0);
}

TEST_F(GameContentHudTest, ACoinPickupCountsUpOnTheGamesHudCounterAndLandsOnIt)
{
    // Removes a picture left by an earlier run, so a file found afterwards comes from this one.
    std::remove("HudCoinCount.png");
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &CoinPickupFrame, 960, 540);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // One step a frame: 1 to 7, 3 at a time to 31, 5 at a time to 71, then
    // 7 at a time; the whole gain is up in 28 frames and holds, unlanded.
    const std::vector<std::string> expected = {
        "43 coins 0 to 100; half a second later the counter shows 0 with the delta '+100' up 1",
        "284 later: 100, delta up 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Drives the arena display through its clock, its timer format, the core's health bar and the
// decoding of the coordinates, in one run. The parts build on one another: the core must be there
// before the display wakes, and must be unlocked before the bar shows.
void Display(GameArena& arena)
{
    FixedDeviceClock at(13, 5, 0);
    DeviceClock* previousClock = SetDeviceClock(&at);
    // The core is never handed to the display; this object name is the only link between them in
    // the test.
    GameObject* coreObject = GameObject::New(NewString(ArenaDisplay::kCoreObjectName));
    ArenaCore* core = coreObject->AddComponent<ArenaCore>();
    core->health = 4;
    GameObject* object = GameObject::New(NewString("Arena Hud"));
    // Kept inactive while its fields are filled, so that the display wakes with its labels, bar
    // and markers in place when it is activated below.
    object->SetActive(false);
    ArenaDisplay* display = object->AddComponent<ArenaDisplay>();
    auto makeLabel = [](const char* name) { return GameObject::New(NewString(name))->AddComponent<UILabel>(); };
    display->clockLabel = makeLabel("Clock");
    display->fightTimerLabel = makeLabel("Timer");
    display->coordinatesLabel = makeLabel("Coordinates");
    display->coordinatesPanel = GameObject::New(NewString("Coordinates Panel"));
    display->coordinatesPanel->SetActive(false);
    display->healthBarRoot = GameObject::New(NewString("Bar"));
    display->healthBar = display->healthBarRoot->AddComponent<Kite::KiteProgressBar>();
    Kite::KiteSprite* fill = GameObject::New(NewString("Fill"))->AddComponent<Kite::KiteSprite>();
    // The bar's colour is read back from this sprite, since it is the widget that the display
    // tints.
    display->healthBar->foregroundWidget = fill;
    display->statusSprite = GameObject::New(NewString("Status"))->AddComponent<Kite::KiteSprite>();
    display->halfMarker = GameObject::New(NewString("Half"))->get_transform();
    display->quarterMarker = GameObject::New(NewString("Quarter"))->get_transform();
    display->colourAboveHalf = NuvraEngine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    display->colourAtHalf = NuvraEngine::Color(1.0f, 1.0f, 0.0f, 1.0f);
    display->colourAtQuarter = NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    display->decodeDuration = 3.5f;
    object->SetActive(true);
    arena.StepFrames(2);
    // Only the first two characters are compared. The hour 13 is shown as 01, so the clock runs on
    // twelve hours.
    Trace("clock at 13:05:00 shows hour %s", Text(display->clockLabel).substr(0, 2).c_str());
    // The fields are hours, minutes, seconds and hundredths: 3725.5 s is 1 hour, 2 minutes, 5
    // seconds and 50 hundredths, written 01:02:05:50.
    Trace("timer texts: %s %s", ArenaDisplay::TimerText(65.37f).c_str(), ArenaDisplay::TimerText(3725.5f).c_str());
    Trace("locked core: bar shown %d", display->healthBarRoot->get_activeSelf() ? 1 : 0);
    core->isLocked = false;
    // Health 4 of 4, 3, exactly half, exactly a quarter, none.
    for (int32_t health : {4, 3, 2, 1, 0})
    {
        core->health = health;
        // The display picks up the new health during a frame, so the bar must not be read before
        // one has run.
        arena.StepFrames(1);
        const NuvraEngine::Color c = fill->get_Color();
        Trace("health %d: value %.2f colour %.0f %.0f %.0f, half marker %d, quarter marker %d, bar %d, sprite '%s'",
              health, display->healthBar->get_Value(), c.r, c.g, c.b,
              display->halfMarker->get_gameObject()->get_activeSelf() ? 1 : 0,
              display->quarterMarker->get_gameObject()->get_activeSelf() ? 1 : 0,
              display->healthBarRoot->get_activeSelf() ? 1 : 0,
              Nuvra::Vorpex::StringToUtf8(display->statusSprite->get_SpriteName()).c_str());
    }

    // Nine digits split as 2, 2, 2 and 3: 45 degrees, 31 minutes, 20 seconds and 160 thousandths.
    Trace("format: %s", Nuvra::Vorpex::StringToUtf8(ArenaDisplay::FormatCoordinate(NewString("453120160"))).c_str());
    // The readout keeps its full length of nine however few digits are settled, so for 4 only the
    // leading 4531 is compared. The number passes through single precision unharmed: floats of
    // this size are 32 apart, and 453120160 is 14160005 times 32.
    Trace("readout of 0 digits is 9 digits: %zu, of 4: %s", ArenaDisplay::Readout(453120160.0f, 0).size(),
          ArenaDisplay::Readout(453120160.0f, 4).substr(0, 4).c_str());
    display->decodeActive = true;
    int frames = 0;
    // Takes 61 frames, from 7 to 68: after 60 steps of 1/60 s the summed time is still just under
    // 1, so the trace reads 1.02 s.
    while (display->decodeTime < 1.0f)
    {
        arena.StepFrames(1);
        ++frames;
    }
    Trace("after %.2f s: %d digits, panel %d", display->decodeTime, display->digits,
          display->coordinatesPanel->get_activeSelf() ? 1 : 0);
    // By 3 s all nine digits are settled, up from three at the first stop. The duration of 3.5 s
    // then leaves the finished text on show for another 30 frames before the panel closes.
    while (display->decodeTime < 3.0f)
        arena.StepFrames(1);
    Trace("after 3 s: %d digits, text '%s'", display->digits, Text(display->coordinatesLabel).c_str());
    // The count carries over from the first loop, so with 61 already used at most 939 more frames
    // are run if decoding never ends.
    while (display->decodeActive && frames++ < 1000)
        arena.StepFrames(1);
    Trace("after %.1f s: decoding %d, panel %d", display->decodeTime, display->decodeActive ? 1 : 0,
          display->coordinatesPanel->get_activeSelf() ? 1 : 0);
    // The fixed clock is a local object, so the earlier one is put back before it goes away.
    SetDeviceClock(previousClock);
}

TEST_F(CoreArenaTest, TheArenaDisplayShowsItsClocksTheCoresBarAndDecodesItsReadout)
{
    const ArenaRun run = Run(&Display);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 clock at 13:05:00 shows hour 01",
        "2 timer texts: 00:01:05:37 01:02:05:50",
        "2 locked core: bar shown 0",
        "3 health 4: value 1.00 colour 0 1 0, half marker 1, quarter marker 1, bar 1, sprite ''",
        "4 health 3: value 0.75 colour 0 1 0, half marker 1, quarter marker 1, bar 1, sprite ''",
        "5 health 2: value 0.50 colour 1 1 0, half marker 0, quarter marker 1, bar 1, sprite ''",
        "6 health 1: value 0.25 colour 1 0 0, half marker 0, quarter marker 0, bar 1, sprite ''",
        "7 health 0: value 0.00 colour 1 0 0, half marker 0, quarter marker 0, bar 0, sprite 'Badge'",
        "7 format: 45°31'20.160\"",
        "7 readout of 0 digits is 9 digits: 9, of 4: 4531",
        "68 after 1.02 s: 3 digits, panel 1",
        "188 after 3 s: 9 digits, text '45°31'20.160\" N  73°34'04.544\" E'",
        "218 after 3.5 s: decoding 0, panel 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
