// The pieces around the results on the game's own content: the reward
// track's stick steps and slot selection, the reward card's closing, a
// missing reward's placeholder, the statistic lines of the records screen,
// the light flicker and the tether beam.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Panels/Results/CharacterTrackPanel.h"
#include "Game/UI/Panels/Results/CharacterTrackSlot.h"
#include "Game/UI/Panels/Results/IntroLoader.h"
#include "Game/UI/Panels/Results/LightFlicker.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Game/UI/Panels/Results/RewardCard.h"
#include "Game/UI/Panels/Results/TetherBeam.h"
#include "Game/UI/Panels/Stats/StatLine.h"
#include "Game/UI/Panels/Stats/SummedStatLabel.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Time.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector2;

class ResultsPiecesTest : public GameContentArenaTest<ResultsPiecesTest>
{
public:
    static constexpr const char* kBundleName = "results-pieces-main";

    // In a save folder of its own: ranks and statistics start fresh
    // whatever other runs stored.
    static ArenaRun RunFresh(GameArena::Scenario scenario)
    {
        // mkdtemp replaces the six X's in place, which is why the path is held in a string that
        // can be written to. Afterwards root holds the real folder name.
        std::string root = (std::filesystem::temp_directory_path() / "nuvra-results-pieces-XXXXXX").string();
        // Without a folder the scenario still runs, though on the ordinary save folder and
        // whatever it holds.
        if (mkdtemp(root.data()) == nullptr)
            return Run(scenario);
        // The old value is copied before setenv, since the pointer from getenv need not stay valid
        // after the variable changes. Whether it was set at all is kept in the pointer itself, so
        // an unset variable is unset again and not left empty.
        const char* previousRoot = std::getenv("NUVRA_APPLICATION_ROOT");
        const std::string savedRoot = previousRoot != nullptr ? previousRoot : "";
        setenv("NUVRA_APPLICATION_ROOT", root.c_str(), 1);
        // The variable has to be in place before the run starts and stay there until it ends; just
        // then is the old value put back and the folder removed.
        ArenaRun run = Run(scenario);
        if (previousRoot != nullptr)
            setenv("NUVRA_APPLICATION_ROOT", savedRoot.c_str(), 1);
        else
            unsetenv("NUVRA_APPLICATION_ROOT");
        std::error_code ignored;
        // This overload reports through the error code instead of throwing, so a folder that
        // cannot be removed does not fail the test.
        std::filesystem::remove_all(root, ignored);
        return run;
    }
};

TEST(TrackNavigationTest, TheStickStepsAlongTheRingAndWrapsPastTheShownSlots)
{
    // Angles count counter-clockwise from the left.
    struct Case
    {
        // The slot that has the focus, the stick's angle in degrees and the expected step: 1
        // onward, -1 back, 0 to stay.
        int32_t focus;
        float h;
        int32_t step;
    };
    // The same angle means different steps at different slots, because the ring bends. Stick up
    // (90) goes onward from slot 0 but does nothing at slot 3, which goes on with the stick to the
    // right (180). Pairs such as slot 1 at 220 and 230 sit on either side of a boundary where the
    // direction flips.
    const Case cases[] = {
        {0, 90.0f, 1},    {0, 270.0f, -1},  {0, 0.0f, 0},     {0, 320.0f, 0},  {1, 220.0f, 1}, {1, 230.0f, -1},
        {3, 90.0f, 0},    {3, 180.0f, 1},   {3, 300.0f, 0},   {7, 360.0f, -1}, {7, 200.0f, 1}, {9, 0.0f, 0},
        {9, 300.0f, 1},   {10, 45.0f, 1},   {10, 250.0f, 0},  {12, 200.0f, -1}, {13, 90.0f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharacterTrackPanel::StepDirection(c.focus, c.h), c.step) << c.focus << " at " << c.h;
    // A character that is not available shows no bonus slots: 0 and 9 wrap.
    EXPECT_EQ(CharacterTrackPanel::WrapTarget(0, -1, false), 9);
    EXPECT_EQ(CharacterTrackPanel::WrapTarget(9, 1, false), 0);
    // An available character's ring runs on through the bonus slots 10 to 12, so a step onward
    // from 9 is an ordinary one and the wrap moves to 12.
    EXPECT_EQ(CharacterTrackPanel::WrapTarget(9, 1, true), 10);
    EXPECT_EQ(CharacterTrackPanel::WrapTarget(12, 1, true), 0);
    EXPECT_EQ(CharacterTrackPanel::WrapTarget(0, -1, true), 12);
}

TEST(StatLineTest, PlayTimesAndRecordsReadAsHoursMinutesAndSeconds)
{
    // 5,400,000 ms are 90 minutes. The hours are not padded; the minutes and seconds are.
    EXPECT_EQ(StatLine::FormatPlayTime(5400000, ":"), "1:30:00");
    // 0.9999 hours: 59 minutes and seconds just under 60, never the next hour.
    EXPECT_EQ(StatLine::FormatPlayTime(static_cast<int64_t>(std::floor(0.9999 * 3600000.0)), ":"), "0:59:59");
    // The sentinel stands for a record that was never set and gives the caller's placeholder
    // instead of a time.
    EXPECT_EQ(StatLine::RecordText(StatLine::kNoRecordMs, ":", "--"), "--");
    // 61.5 seconds read as 62. Together with the 754.5 seconds further down, which read as 12:34,
    // this fits rounding a half to the even second. The play time above cuts the fraction off
    // instead: 3599.64 seconds read as 59:59.
    EXPECT_EQ(StatLine::RecordText(61500, ":", "--"), "0:01:02");
}

// A missing label and a label without text both read as empty, so a trace line can be built
// without checking either.
std::string Text(UILabel* label) { return label != nullptr && label->get_text() != nullptr ? Utf8(label->get_text()) : ""; }

UILabel* NewLabel(const char* name)
{
    return GameObject::New(NewString(name))->AddComponent<UILabel>();
}

// Counts up over the whole scenario and is not reset; Track takes a difference when it wants the
// logs of one call.
int s_MissingLogs = 0;

// A log callback that counts lines starting with the slot's message. Searching backwards from
// position 0 can match just at the start, which makes rfind a test of the prefix.
void CountMissing(const char* message, const char*, Nuvra::LogType, bool)
{
    if (message != nullptr && std::string(message).rfind(CharacterTrackSlot::kMissingRewardLog, 0) == 0)
        ++s_MissingLogs;
}

// A bare track of 13 slots outside the results screen.
CharacterTrackPanel* MakeTrack()
{
    // The slots are added in index order, so a position in the list is the slot's number on the
    // ring. The track's own object is their parent. No character is shown yet; the caller does
    // that.
    GameObject* root = GameObject::New(NewString("Track"));
    CharacterTrackPanel* track = root->AddComponent<CharacterTrackPanel>();
    for (int32_t i = 0; i < CharacterTrackPanel::kSlotCount; ++i)
    {
        GameObject* slotObject = GameObject::New(NewString(("Slot " + std::to_string(i)).c_str()));
        slotObject->get_transform()->set_parent(root->get_transform());
        track->slots->Add(slotObject->AddComponent<CharacterTrackSlot>());
    }
    return track;
}

// The stick at angle h (degrees counter-clockwise from the left).
Vector2 Stick(float h)
{
    // The minus on the cosine puts angle 0 on the left: 0 gives (-1, 0), 90 gives (0, 1), which is
    // up, and 180 gives (1, 0).
    const float radians = h * 3.14159265f / 180.0f;
    return Vector2(-std::cos(radians), std::sin(radians));
}

// One long pass over a single track: missing rewards, a held stick, small and large turns,
// selection while the screen is busy, a tap and a reveal. The parts share the track, so each one
// first puts focus, selection and stick where it needs them.
void Track(GameArena& arena)
{
    arena.StepFrames(2);
    // Registered before the first ShowCharacter, as that call already logs the missing rewards.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&CountMissing);
    CharacterTrackPanel* track = MakeTrack();
    track->ShowCharacter(0, false, false);
    arena.StepFrames(1);
    // Every reward this track lacks is logged once and shows the
    // placeholder (the content lists four for the first character).
    CharacterTrackSlot* last = (*track->slots)[12];
    Trace("missing rewards logged %d, last slot placeholder %d, icon '%s'", s_MissingLogs, last->placeholder,
          last->IconName().c_str());
    // The count so far is taken off afterwards, so the trace shows what the second call added:
    // nothing, because a missing reward is not logged again.
    const int logged = s_MissingLogs;
    track->ShowCharacter(0, false, false);
    Trace("the same character again: logged again %d", s_MissingLogs - logged);

    // Held still: a step at once, then one every 0.2 s (frames of 1/60 s).
    // The test's stick stands in for the first player's: the panel's own
    // reading of the idle pad is off.
    track->set_enabled(false);
    // Starts from a known place: nothing selected, the focus on slot 0.
    track->DeselectAll();
    track->set_FocusIndex(0);
    std::string steps;
    for (int frame = 0; frame < 30; ++frame)
    {
        // A step is noted as frame and new slot. The time is passed in, so the repeat depends on
        // the clock and not on the number of calls. The expected text is 0>1 13>2 26>3: one step
        // at once, then one every thirteen frames.
        if (track->NavigateWith(Stick(90.0f), NuvraEngine::Time::get_unscaledTime()))
            steps += std::to_string(frame) + ">" + std::to_string(track->get_FocusIndex()) + " ";
        arena.StepFrames(1);
    }
    Trace("held up from slot 0: %s", steps.c_str());
    // A centred stick ends the hold; the next push then counts as a new one and steps at once.
    track->NavigateWith(Vector2(0.0f, 0.0f), NuvraEngine::Time::get_unscaledTime());

    // A turn of 8 degrees across a boundary does not reverse; 20 does.
    arena.StepFrames(30);
    track->set_FocusIndex(1);
    // From slot 1 an angle of 220 steps onward to slot 2, and this angle is the one the later
    // turns are measured from.
    const bool stepped = track->NavigateWith(Stick(220.0f), NuvraEngine::Time::get_unscaledTime());
    const int32_t afterFirst = track->get_FocusIndex();
    // Fifteen frames are 0.25 s, longer than the repeat time of 0.2 s. If the next call does not
    // step, the small turn is the reason and not the wait.
    arena.StepFrames(15);
    const bool small = track->NavigateWith(Stick(228.0f), NuvraEngine::Time::get_unscaledTime());
    arena.StepFrames(15);
    // 240 is 20 degrees from the 220 that made the last step, enough to count as a change of
    // direction, so the focus goes back from slot 2 to slot 1.
    const bool large = track->NavigateWith(Stick(240.0f), NuvraEngine::Time::get_unscaledTime());
    Trace("turns: first %d to %d, 8 degrees back %d, 20 degrees back %d to %d", stepped, afterFirst, small, large,
          track->get_FocusIndex());
    track->NavigateWith(Vector2(0.0f, 0.0f), NuvraEngine::Time::get_unscaledTime());
    arena.StepFrames(15);

    // Selecting while a transition or a fade runs does nothing.
    UiManager* ui = UiManager::get_Instance();
    CharacterTrackSlot* fifth = (*track->slots)[5];
    track->DeselectAll();
    // The selection is tried and read back before any frame passes, so the transition is surely
    // still running.
    ui->TryStartScreenTransition(0.5f);
    fifth->Select();
    const bool duringTransition = fifth->get_IsSelected();
    // Forty frames outlast the half-second transition of thirty, so the refusal that follows can
    // be put down to the fade alone.
    arena.StepFrames(40);
    ui->FadeScreenTimed(true, 1.0f);
    fifth->Select();
    const bool duringFade = fifth->get_IsSelected();
    arena.StepFrames(90);
    ui->FadeScreenTimed(false, 10.0f);
    arena.StepFrames(30);
    // The same call on the same slot now works, which shows that the two earlier ones were refused
    // for the busy screen and not for the slot.
    fifth->Select();
    Trace("select during a transition %d, during a fade %d, after them %d", duringTransition, duringFade,
          fifth->get_IsSelected());

    // A tap on a slot outside the results screen selects it.
    CharacterTrackSlot* tapped = (*track->slots)[7];
    Kite::KiteButton* button = tapped->get_gameObject()->AddComponent<Kite::KiteButton>();
    // The button calls the slot's method by name, the same way the toolkit wires a click, so the
    // OnClick below goes the whole way from button to slot.
    Kite::EventDelegate::Add(button->onClick, tapped, NewString("Select"));
    // Slot 5 is still selected from the part above; clearing it means that the selection and the
    // focus on 7 can come from the tap alone.
    track->DeselectAll();
    arena.StepFrames(30);
    button->OnClick();
    Trace("tapped slot 7: selected %d, focus %d", tapped->get_IsSelected(), track->get_FocusIndex());

    // A reveal on a reached slot changes nothing.
    CharacterTrackSlot* slot = (*track->slots)[3];
    slot->SetReached(false);
    // Kept in a variable because the order in which the arguments of one call are worked out is
    // not fixed. With both reveals inside the Trace, either could have run first.
    const bool firstReveal = slot->RevealReward();
    Trace("reveals %d %d", firstReveal, slot->RevealReward());
}

// The info box of the content's character unlock (the first character's
// fifth slot unlocks the second): the name in the sentence, and the whole
// sentence of its own in the language that words it apart.
void CharacterInfo(GameArena& arena)
{
    arena.StepFrames(2);
    CharacterTrackPanel* track = MakeTrack();
    // Shows the first character, so that the slot at index 4, the fifth, holds the reward that
    // unlocks the second.
    track->ShowCharacter(0, false, false);
    CharacterTrackSlot* slot = (*track->slots)[4];
    // Publishes the info anew on each call, so the text is read after the language was set and not
    // left over from the one before. GetInfo fills four strings, of which just the sentence is
    // traced; its result tells whether the box is shown.
    auto info = [&] {
        slot->PublishInfo();
        System::String* title = nullptr;
        System::String* text = nullptr;
        System::String* header = nullptr;
        System::String* remaining = nullptr;
        const bool shown = track->GetInfo(title, text, header, remaining);
        return std::string(shown ? "shown " : "hidden ") + (text != nullptr ? Utf8(text) : "");
    };
    Localization::SetLanguage(NewString("en"));
    const std::string english = info();
    Localization::SetLanguage(NewString("de"));
    const std::string german = info();
    // Puts English back once both sentences are stored as plain strings, which a language change
    // no longer touches.
    Localization::SetLanguage(NewString("en"));
    Trace("character unlock: placeholder card %d; en '%s'; de '%s'", slot->placeholder, english.c_str(),
          german.c_str());
}

void Card(GameArena& arena)
{
    arena.StepFrames(2);
    GameObject* cardObject = GameObject::New(NewString("Card"));
    RewardCard* card = cardObject->AddComponent<RewardCard>();
    GameObject* root = GameObject::New(NewString("Card Root"));
    // The root is a separate object, so resetting the card can switch it off while the card itself
    // stays active and can be asked for its state.
    card->root = root;
    arena.StepFrames(1);
    // Hidden before it ever played: closing, so the reset puts it away.
    card->Hide();
    // Read before the reset, which clears the flag. The trace needs both values, 1 before and 0
    // after.
    const bool closing = card->get_Closing();
    card->ResetCard();
    Trace("unplayed card hidden: closing %d, after reset root active %d, closing %d", closing, root->get_activeSelf(),
          card->get_Closing());
    // Played after the reset, to show that a card put away this way can still come back.
    card->Play();
    Trace("played: root active %d, duration %.2f", root->get_activeSelf(), card->get_DisplayDuration());
}

void Labels(GameArena& arena)
{
    arena.StepFrames(2);
    // The run start comes before the statistics are touched, so the kills below are added with a
    // run under way.
    arena.PlayRunStart();
    arena.StepFrames(10);
    // Three kills make the total differ from zero; without them, the empty label's 0 below could
    // not be told from a real sum.
    ProgressTracker::AddToStat(NewString("kills"), 3);
    // Works for both kinds of line because it asks for nothing but the two label fields. It
    // returns the component, so making one and keeping it fit in one statement.
    auto make = [](auto* component) {
        component->titleLabel = NewLabel("Title");
        component->valueLabel = NewLabel("Value");
        return component;
    };
    // With no statistic ids the sum is 0, but the title still comes from its key and reads
    // 'Enemies defeated'.
    SummedStatLabel* empty = make(GameObject::New(NewString("Empty"))->AddComponent<SummedStatLabel>());
    empty->titleKey = NewString("kills");
    empty->Refresh();
    Trace("no statistics with a title key: '%s' %s", Text(empty->titleLabel).c_str(), Text(empty->valueLabel).c_str());
    SummedStatLabel* all = make(GameObject::New(NewString("All"))->AddComponent<SummedStatLabel>());
    all->statIds->Add(NewString("kills"));
    all->titleKey = NewString("kills");
    all->Refresh();
    // The label is set beside the tracker's own total rather than a fixed number, so kills that
    // were counted before the three added here do not matter.
    Trace("kills of every character: %s, the tracker's %d", Text(all->valueLabel).c_str(),
          ProgressTracker::GetStatValue(NewString("kills"), 0, -1));
    ProgressTracker* tracker = ProgressTracker::get_Instance();
    StatLine* play = make(GameObject::New(NewString("Play"))->AddComponent<StatLine>());
    play->showPlayTime = true;
    // The tracker keeps hours, as the floor state adds them: a line that
    // read seconds showed 1.5 hours as 0:00:01.
    tracker->totalPlayTime = 1.5f;
    play->Refresh();
    // The text is copied out before the second Refresh overwrites the same label.
    const std::string hourAndHalf = Text(play->valueLabel);
    // 0.9999 hours are 3599.64 seconds. The seconds are cut and not rounded, so the line reads
    // 0:59:59.
    tracker->totalPlayTime = 0.9999f;
    play->Refresh();
    Trace("play time '%s': 1.5 h %s, 0.9999 h %s", Text(play->titleLabel).c_str(), hourAndHalf.c_str(),
          Text(play->valueLabel).c_str());
    StatLine* record = make(GameObject::New(NewString("Record"))->AddComponent<StatLine>());
    record->showFirstRecord = true;
    // Stores the sentinel as an ordinary value; the line must show '--' for it and not format it
    // as a time.
    ProgressTracker::SetStat(NewString(StatLine::kFirstRecordStat), static_cast<int32_t>(StatLine::kNoRecordMs), 0);
    record->Refresh();
    const std::string none = Text(record->valueLabel);
    // 754,500 ms are 12 minutes and 34.5 seconds, and the half goes down to the even 34.
    ProgressTracker::SetStat(NewString(StatLine::kFirstRecordStat), 754500, 0);
    record->Refresh();
    Trace("best run '%s': no record %s, 754.5 s %s", Text(record->titleLabel).c_str(), none.c_str(),
          Text(record->valueLabel).c_str());
}

void Flicker(GameArena& arena)
{
    arena.StepFrames(2);
    GameObject* lit = GameObject::New(NewString("Lamp"));
    NuvraEngine::Light* light = lit->AddComponent<NuvraEngine::Light>();
    // Set before the flicker is added, because the flicker takes its base intensity from the
    // light; the trace expects 2.0.
    light->set_intensity(2.0f);
    LightFlicker* flicker = lit->AddComponent<LightFlicker>();
    flicker->basePeriod = 0.25f;
    // A variation v spreads the period between base / v and base * v. At 1 both ends are the base
    // itself, so no draw can move it.
    flicker->variation = 1.0f;
    bool kept = true;
    float lowest = 10.0f;
    for (int frame = 0; frame < 90; ++frame)
    {
        arena.StepFrames(1);
        // An exact comparison works here: 0.25 has an exact float value, and a factor of 1 does
        // not change it.
        kept = kept && flicker->currentPeriod == 0.25f;
        lowest = std::min(lowest, light->get_intensity());
    }
    Trace("variation 1: the period stays 0.25 %d, base intensity %.1f", kept, flicker->baseIntensity);
    // Its draws come from its own generator: the shared seeded sequence
    // does not move, and a wider variation stays inside its bounds.
    flicker->variation = 1.5f;
    // The seed is set now and read back after forty new periods. Had one of them drawn from the
    // shared generator, its seed would have moved and seeded play would come out differently.
    NuvraEngine::Random::set_seed(4321);
    bool inside = true;
    bool varied = false;
    for (int i = 0; i < 40; ++i)
    {
        flicker->NewPeriod();
        // With a variation of 1.5 the bounds are 0.25 / 1.5, about 0.1667, and 0.25 * 1.5 = 0.375.
        // The small margin takes up float rounding at the two ends.
        inside = inside && flicker->currentPeriod >= 0.25f / 1.5f - 1e-5f && flicker->currentPeriod <= 0.375f + 1e-5f;
        // Guards against a period that never changes, which would also stay inside the bounds.
        varied = varied || flicker->currentPeriod != 0.25f;
    }
    Trace("variation 1.5: inside %d, varied %d, shared seed kept %d", inside, varied,
          NuvraEngine::Random::get_seed() == 4321);
    // An object without a light: the component switches itself off within the three frames and
    // logs one error, which the test expects by its text.
    GameObject* dark = GameObject::New(NewString("No Lamp"));
    LightFlicker* lost = dark->AddComponent<LightFlicker>();
    arena.StepFrames(3);
    Trace("without a light: enabled %d", lost->get_enabled());
}

// Two counters for the second loader: how often it stood down, and how often a cut-scene was asked
// for.
int s_StoodDown = 0;
int s_CutsceneAsked = 0;

// Sorts log lines by how they begin. A null message is treated as empty text and matches neither.
void CountIntroLines(const char* message, const char*, Nuvra::LogType, bool)
{
    const std::string text = message != nullptr ? message : "";
    if (text.rfind("Intro: already played", 0) == 0)
        ++s_StoodDown;
    if (text.rfind("Cut-scene", 0) == 0)
        ++s_CutsceneAsked;
}

void Intro(GameArena& arena)
{
    arena.StepFrames(2);
    GameObject* parent = GameObject::New(NewString("Intro Parent"));
    // The parent is moved and scaled on purpose. With a parent at the origin, a prefab that merely
    // inherited its place would pass as well.
    parent->get_transform()->set_position(NuvraEngine::Vector3(5.0f, 2.0f, 0.0f));
    parent->get_transform()->set_localScale(NuvraEngine::Vector3(2.0f, 2.0f, 2.0f));
    IntroLoader* loader = GameObject::New(NewString("Intro"))->AddComponent<IntroLoader>();
    loader->prefabParent = parent;
    // Its own sequence would load the next scene over the arena's.
    loader->set_enabled(false);
    // A prefab lands under the parent at the world origin with unit scale;
    // a path without a game object gives nothing.
    GameObject* placed = loader->LoadPrefab("Prefabs/RewardCard");
    // A prefab that failed to load gives zero vectors, so the trace can still be written and says
    // placed 0.
    const NuvraEngine::Vector3 at = placed != nullptr ? placed->get_transform()->get_position() : NuvraEngine::Vector3();
    const NuvraEngine::Vector3 scale =
        placed != nullptr ? placed->get_transform()->get_localScale() : NuvraEngine::Vector3();
    // The position is the one in the world and the scale is the local one, so (0, 0, 0) and 1.0
    // hold in spite of the parent's offset and its scale of 2.
    Trace("placed %d under the parent %d at (%.1f %.1f %.1f) scale %.1f; nothing from a missing path %d",
          placed != nullptr, placed != nullptr && placed->get_transform()->get_parent() == parent->get_transform(),
          at.x, at.y, at.z, scale.x, loader->LoadPrefab("Prefabs/NoSuchIntro") == nullptr);
    // Once the intro played, a loader in the next scene stands down instead
    // of playing it and loading that scene again.
    Nuvra::GetGlobalCallbacks().m_LogMessage.Register(&CountIntroLines);
    // Set by hand instead of playing the sequence, and before the second loader exists, so the
    // loader finds it when it starts.
    IntroLoader::set_SequenceRan(true);
    // This loader stays enabled, unlike the first. The five frames give it time to start, and it
    // must log that it stood down without asking for a cut-scene.
    GameObject::New(NewString("Second Intro"))->AddComponent<IntroLoader>();
    arena.StepFrames(5);
    Trace("a second loader: stood down %d, cut-scene asked %d", s_StoodDown, s_CutsceneAsked);
    // The flag belongs to the class and not to one loader, so it is taken back before the scenario
    // ends.
    IntroLoader::set_SequenceRan(false);
}

void Tether(GameArena& arena)
{
    arena.StepFrames(2);
    GameObject* source = GameObject::New(NewString("Source"));
    GameObject* target = GameObject::New(NewString("Target"));
    // Four units along z from the source at the origin, so the distance to be covered is exactly
    // 4.
    target->get_transform()->set_position(NuvraEngine::Vector3(0.0f, 0.0f, 4.0f));
    GameObject* beamObject = GameObject::New(NewString("Beam"));
    TetherBeam* beam = beamObject->AddComponent<TetherBeam>();
    beam->set_Source(source);
    beam->set_TargetHolder(source->get_transform(), target);
    arena.StepFrames(2);
    // The beam reaches its target by scaling its own z, so the length can be read from the local
    // scale.
    Trace("stretched: length %.2f", beamObject->get_transform()->get_localScale().z);
    // Destroy takes effect later and not inside the call. The beam is checked once before a frame
    // runs and once after: it is still there at first and gone one frame later, so code holding it
    // must expect it to vanish between frames.
    NuvraEngine::Object::Destroy(target);
    const bool before = NuvraEngine::Object::op_Implicit(beamObject);
    arena.StepFrames(1);
    Trace("target gone: beam there before the next frame %d, after it %d", before,
          NuvraEngine::Object::op_Implicit(beamObject));
}

// Cuts the leading frame number off each line, so these tests compare what happened and not when.
// A wait can then be made longer without touching the expected text. A line without a space stays
// whole, because npos + 1 wraps to 0.
std::vector<std::string> Lines(const ArenaRun& run)
{
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

TEST_F(ResultsPiecesTest, TheTrackStepsOnAHeldStickOnlyOutsideTransitionsAndMissingRewardsShowThePlaceholder)
{
    const ArenaRun run = RunFresh(&Track);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> lines = Lines(run);
    // The count is asserted before any line is read by index. A scenario that stopped early then
    // fails here, with the lines it did write.
    ASSERT_EQ(lines.size(), 7u) << ::testing::PrintToString(lines);
    // Nine of the 13 rewards are missing, as the content lists four for this character.
    EXPECT_EQ(lines[0], "missing rewards logged 9, last slot placeholder 1, icon 'SlotWaiting_bonus'");
    EXPECT_EQ(lines[1], "the same character again: logged again 0");
    // Slot 3 turns at 90 degrees: the ring stops there.
    EXPECT_EQ(lines[2], "held up from slot 0: 0>1 13>2 26>3 ");
    EXPECT_EQ(lines[3], "turns: first 1 to 2, 8 degrees back 0, 20 degrees back 1 to 1");
    EXPECT_EQ(lines[4], "select during a transition 0, during a fade 0, after them 1");
    EXPECT_EQ(lines[5], "tapped slot 7: selected 1, focus 7");
    EXPECT_EQ(lines[6], "reveals 1 0");
}

TEST_F(ResultsPiecesTest, ACharacterUnlocksInfoNamesTheCharacterItUnlocks)
{
    const ArenaRun run = RunFresh(&CharacterInfo);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> lines = Lines(run);
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    // The German sentence is not the English pattern with the name put in; it has its own word
    // order around the name, which is why both languages are compared in full.
    EXPECT_EQ(lines[0], "character unlock: placeholder card 1; en 'shown Overcharge can now be played'; "
                        "de 'shown Ab jetzt kannst du mit Overcharge spielen'");
}

TEST_F(ResultsPiecesTest, ACardHiddenBeforeItPlayedIsPutAwayByItsReset)
{
    const ArenaRun run = RunFresh(&Card);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> lines = Lines(run);
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "unplayed card hidden: closing 1, after reset root active 0, closing 0");
    EXPECT_EQ(lines[1], "played: root active 1, duration 1.80");
}

TEST_F(ResultsPiecesTest, StatisticLinesSumTitleAndFormatTheirTimes)
{
    const ArenaRun run = RunFresh(&Labels);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> lines = Lines(run);
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "no statistics with a title key: 'Enemies defeated' 0");
    // The sum is the tracker's value for character -1 (all of them).
    const std::string& all = lines[1];
    // Compares the two numbers in the line with each other: the text between the first ': ' and
    // the first comma, and the last word. The total itself is left open, so this holds for any
    // number of kills.
    EXPECT_EQ(all.substr(all.find(": ") + 2, all.find(',') - all.find(": ") - 2), all.substr(all.rfind(' ') + 1)) << all;
    // Makes sure the line really has the form that the cutting above relies on.
    EXPECT_NE(all.find("kills of every character: "), std::string::npos) << all;
    EXPECT_EQ(lines[2], "play time 'Play time': 1.5 h 1:30:00, 0.9999 h 0:59:59");
    EXPECT_EQ(lines[3], "best run 'Best run': no record --, 754.5 s 0:12:34");
}

TEST_F(ResultsPiecesTest, AFlickerOfVariationOneKeepsItsPeriodAndOneWithoutALightStopsWithOneError)
{
    const ArenaRun run = RunFresh(&Flicker);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    // Exactly one error: none would mean the missing light went unnoticed, and more would mean the
    // component went on complaining after it was switched off.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(LightFlicker::kNoLightError), std::string::npos) << errors[0];
    const std::vector<std::string> lines = Lines(run);
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "variation 1: the period stays 0.25 1, base intensity 2.0");
    EXPECT_EQ(lines[1], "variation 1.5: inside 1, varied 1, shared seed kept 1");
    EXPECT_EQ(lines[2], "without a light: enabled 0");
}

TEST_F(ResultsPiecesTest, TheIntroPlacesItsPrefabsAtTheOriginAndPlaysOncePerProcess)
{
    const ArenaRun run = RunFresh(&Intro);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> lines = Lines(run);
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "placed 1 under the parent 1 at (0.0 0.0 0.0) scale 1.0; nothing from a missing path 1");
    // Both halves matter: standing down is logged once, and no cut-scene was requested before or
    // after it.
    EXPECT_EQ(lines[1], "a second loader: stood down 1, cut-scene asked 0");
}

TEST_F(ResultsPiecesTest, ATetherStretchesToItsTargetAndGoesTheFrameAfterTheTarget)
{
    const ArenaRun run = RunFresh(&Tether);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
    const std::vector<std::string> lines = Lines(run);
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "stretched: length 4.00");
    EXPECT_EQ(lines[1], "target gone: beam there before the next frame 1, after it 0");
}
} // namespace
} // namespace Game::Testing
