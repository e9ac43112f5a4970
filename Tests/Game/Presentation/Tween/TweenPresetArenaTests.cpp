// Tween presets in the running arena: stored arguments restored and stored
// again, plays that replace the preset's last tween, the camera fade that
// takes the table only, stored paths and path names, and the errors of
// finding, storing and playing; the one-shot sound timed by its clip; and
// the main scene's named presets.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/Tween/TweenArenaSupport.h"

#include "Game/Core/Support/TextEquality.h"
#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"
#include "Game/Presentation/Tween/TweenPreset.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "Tests/Support/ConsoleCapture.h"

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
using NuvraEngine::BoxFloat;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

// Returns the clone, not the loaded prefab, so a scenario can move and change it without touching
// the asset. The clone's name ends in "(Clone)", which is why the expected traces show that
// suffix.
GameObject* Placed(const char* prefab)
{
    GameObject* loaded = NuvraEngine::Resources::Load<GameObject>(NewString(prefab));
    return NuvraEngine::Object::Instantiate<GameObject>(loaded);
}

// The match is by exact letter case, and a missing preset raises a managed exception instead of
// giving null, as the Errors scenario shows. The other scenarios therefore use the result
// unchecked.
TweenPreset* Preset(GameObject* holder, const char* name)
{
    return TweenPreset::Find(holder, NewString(name));
}

// The message of the managed exception the action raises, "nothing" when
// it raises none.
template <class Action> std::string RaisedMessage(Action action)
{
    // Just managed exceptions become text, as class name, colon and message; a C++ exception of
    // another type passes through to the caller.
    try
    {
        action();
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        return RaisedClassName(raised) + ": " + Utf8(raised.GetException()->GetMessage());
    }
    return "nothing";
}

template <class T, class Show> std::string Listed(System::ArrayOf<T>* array, Show show)
{
    std::string text = "[";
    // The null test sits in the loop condition, so a null array prints as "[]", the same as an
    // empty one. Traces and comparisons built on this text cannot tell the two apart.
    for (int32_t i = 0; array != nullptr && i < array->GetLength(); ++i)
        text += (i > 0 ? " " : "") + show((*array)[i]);
    return text + "]";
}

std::string Number(float value)
{
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 0.25f gives "0.25" and 1.0f
    // gives "1". Floats that differ beyond the sixth digit read as equal in StoredArrays.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Every stored array of the preset, in field order.
std::string StoredArrays(TweenPreset* preset)
{
    // Null is printed bare and strings in quotes, so a null entry stays distinct from an empty
    // one, which shows as ''.
    const auto text = [](System::String* s)
    { return s == nullptr ? std::string("null") : "'" + Utf8(s) + "'"; };
    // Generic because it serves integers, bools and the ease and loop enums alike; each is printed
    // as its number.
    const auto whole = [](auto v) { return std::to_string(static_cast<int>(v)); };
    const auto vector = [](Vector3 v)
    { return "(" + Number(v.x) + "," + Number(v.y) + "," + Number(v.z) + ")"; };
    const auto name = [](NuvraEngine::Transform* t)
    { return t == nullptr ? std::string("null") : Utf8(t->get_name()); };
    // A path holds indices, not transforms, so it prints as an inner list such as [0 1] inside the
    // list of paths.
    const auto path = [&whole](TweenPresetPath* p) { return Listed(p->indices, whole); };
    // Everything goes into one string so that a single == in the scenario compares the whole
    // stored state. An array added to the preset must be added here too, or a change in it goes
    // unnoticed.
    return "keys " + Listed(preset->keys, text) + " index " + Listed(preset->valueIndex, whole) + " tags " +
           Listed(preset->valueTags, text) + " floats " + Listed(preset->floatValues, Number) + " bools " +
           Listed(preset->boolValues, whole) + " texts " + Listed(preset->textValues, text) + " vectors " +
           Listed(preset->vectorValues, vector) + " eases " + Listed(preset->easeValues, whole) + " loops " +
           Listed(preset->loopValues, whole) + " transforms " + Listed(preset->transformValues, name) +
           " transform paths " + Listed(preset->transformPaths, path);
}

// The restored dictionary, "key=value" in its order.
std::string RestoredValues(TweenPreset* preset)
{
    TweenPreset::ValueTable* values = preset->get_Values();
    std::string text;
    for (int32_t i = 0; i < values->get_Count(); ++i)
    {
        System::Object* value = values->GetEntryAt(i).value;
        // Describe's text is the default; an array of transforms replaces it with the members'
        // names, because their order is what the route preset is checked for.
        std::string shown = Describe(value);
        if (auto* members = TweenArgRead::ExactReference<System::ArrayOf<NuvraEngine::Transform*>>(value))
            shown = Listed(members, [](NuvraEngine::Transform* t) { return Utf8(t->get_name()); });
        text += (i > 0 ? " " : "") + Utf8(values->GetEntryAt(i).key) + "=" + shown;
    }
    return text;
}

std::vector<std::string> ErrorLines(const Nuvra::LogCapture& log)
{
    std::vector<std::string> lines;
    // Warnings and plain messages are left out. Each kept message is cut at its first line break;
    // without one, find gives npos and substr keeps the whole text.
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        if (entry.m_LogType == Nuvra::kLogTypeError || entry.m_LogType == Nuvra::kLogTypeException)
            lines.push_back(entry.m_Message.substr(0, entry.m_Message.find('\n')));
    return lines;
}

std::string Position(GameObject* object)
{
    const Vector3 at = object->get_transform()->get_position();
    char text[64];
    // Two decimals hide the small rounding a finished tween may leave, so the text can be compared
    // literally.
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(at.x),
                  static_cast<double>(at.y), static_cast<double>(at.z));
    return text;
}

class TweenPresetTest : public CoreArenaTest
{
protected:
    // Hands the probe registration to each run, so that scenarios can add a TweenProbe, as OneShot
    // does. Scenarios check little themselves: they write trace lines, and the test compares those
    // afterwards.
    static ArenaRun RunTween(GameArena::Scenario scenario) { return Run(scenario, &RegisterTweenProbes); }
};

// ---------------------------------------------------------------------------

void StoredArguments(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* holder = Placed("Tween/Presets");
    arena.StepFrames(1);
    // Restored in the stored key order, then stored again from the
    // dictionary: the same arrays.
    TweenPreset* slide = Preset(holder, "Slide");
    // Taken before anything is stored back, as the reference for the comparison after set_Values.
    const std::string before = StoredArrays(slide);
    Trace("slide restored: %s", RestoredValues(slide).c_str());
    // The getter builds the dictionary from the arrays and the setter turns it back into arrays,
    // so this line passes through both directions.
    slide->set_Values(slide->get_Values());
    Trace("slide stored again: same arrays %d", StoredArrays(slide) == before);
    // A transform path comes back in the order of its stored indices, not
    // of the value array; stored again, the array takes that order.
    TweenPreset* route = Preset(holder, "Route");
    Trace("route restored: %s", RestoredValues(route).c_str());
    route->set_Values(route->get_Values());
    // The full arrays are traced instead of a comparison with the earlier state, because the
    // transforms are expected to change places.
    Trace("route stored again: %s", StoredArrays(route).c_str());
    // A key the kind does not list is refused and nothing changes.
    TweenPreset::ValueTable* stray = Nuvra::Vorpex::New<TweenPreset::ValueTable>();
    stray->Add(NewString("time"), BoxFloat(1.0f));
    stray->Add(NewString("clip"), nullptr);
    Trace("stray key: %s; arrays kept %d", RaisedMessage([&] { slide->set_Values(stray); }).c_str(),
          StoredArrays(slide) == before);
}

TEST_F(TweenPresetTest, StoredArgumentsComeBackInOrderAndStoreAgainTheSame)
{
    const ArenaRun run = RunTween(&StoredArguments);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number at the start of a trace line is the frame: one step before the holder is placed
    // and one after make 2. In the route's arrays each index counts within the array of its own
    // type: path has 0 for the first transform path, [0 1], which in turn points at Stop A and
    // Stop B, while time has 0 for the first float, 0.25.
    const std::vector<std::string> expected = {
        "2 slide restored: position=(1.000, 0.000, 2.000) time=0.2500 easing=Game.EaseKind "
        "islocal=System.Boolean "
        "oncomplete='Arrived' loop=Game.LoopKind",
        "2 slide stored again: same arrays 1",
        "2 route restored: path=[Stop A Stop B] time=0.2500",
        "2 route stored again: keys ['path' 'time'] index [0 0] tags ['transform' ''] floats [0.25] bools [] "
        "texts [] vectors [] eases [] loops [] transforms [Stop A Stop B] transform paths [[0 1]]",
        "2 stray key: System.Collections.Generic.KeyNotFoundException: The given key was not present in the "
        "dictionary.; arrays kept 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Plays(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* holder = Placed("Tween/Presets");
    arena.StepFrames(1);
    // Opened after the holder is in place, so the error counts below leave out whatever was logged
    // while loading.
    Nuvra::LogCapture log;
    // Two plays in a row: the second stops the first by its name.
    TweenPreset* slide = Preset(holder, "Slide");
    slide->Play();
    // Kept before the second Play, which overwrites tweenName with a new one.
    System::String* first = slide->tweenName;
    slide->Play();
    System::String* second = slide->tweenName;
    // The count is read a frame after the two plays, and the expected 1 shows that they did not
    // add up to two tweens.
    arena.StepFrames(1);
    const std::string prefix = std::string(TweenPreset::kTweenNamePrefix) + "Slide";
    // rfind with position 0 can match only at the start, so it tests for the prefix. What follows
    // the prefix is 36 characters long and differs from play to play, which lets a stop by name
    // hit one tween and not its successor.
    Trace("two plays: names differ %d, both start '%s' %d, lengths %d, tweens %d", !TextEquals(first, second),
          prefix.c_str(), Utf8(first).rfind(prefix, 0) == 0 && Utf8(second).rfind(prefix, 0) == 0,
          static_cast<int>(Utf8(second).size() - prefix.size()), TweenEngine::CountTweens(holder));
    // The slide takes 0.25 s, 15 frames at the 60 per second the arena runs, so 20 frames see it
    // finish.
    arena.StepFrames(20);
    Trace("slide: at %s, tweens %d", Position(holder).c_str(), TweenEngine::CountTweens(holder));
    // Stop ends the tween under the current name and forgets the name.
    slide->Play();
    // Two of the 15 frames, so Stop meets a tween that is still running and not one that has ended
    // by itself.
    arena.StepFrames(2);
    slide->Stop();
    arena.StepFrames(1);
    Trace("stopped: tweens %d, name '%s'", TweenEngine::CountTweens(holder), Utf8(slide->tweenName).c_str());

    // A camera fade preset passes the table alone: without the overlay the
    // request's error, with it the overlay fades and the holder does not.
    TweenPreset* fade = Preset(holder, "Fade");
    fade->Play();
    // The capture has been open since before the slide plays, so a count of 1 also says that those
    // logged no error. CountTweens without an argument is not limited to the holder.
    Trace("fade without overlay: %d error, tweens %d", static_cast<int>(ErrorLines(log).size()),
          TweenEngine::CountTweens());
    // Has to come before the second Play: the same preset failed above just because there was no
    // overlay.
    GameObject* overlay = TweenEngine::AddFadeOverlay();
    fade->Play();
    arena.StepFrames(20);
    // Alpha 1.00 on the overlay shows the fade ran to its end, and 0 on the holder that the tween
    // was not put on the preset's own object.
    Trace("fade: overlay alpha %.2f, holder tweens %d",
          static_cast<double>(overlay->GetComponent<NuvraEngine::GUITexture>()->get_color().a),
          TweenEngine::CountTweens(holder));

    // A path name no path registered: a null path, the request's own error.
    log.Clear();
    // The log is cleared first because the loop below prints each entry it finds, and the fade's
    // error would otherwise appear among the lost lines.
    Preset(holder, "Lost")->Play();
    arena.StepFrames(2);
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        Trace("lost: %s", entry.m_Message.substr(0, entry.m_Message.find('\n')).c_str());
    TweenEngine::StopTweens();
}

TEST_F(TweenPresetTest, PlaysReplaceTheLastTweenAndCameraFadesTakeTheTableOnly)
{
    const ArenaRun run = RunTween(&Plays);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The frames add up along the scenario: 3 after the two plays, 20 more make 23, 2 and 1 around
    // the stop make 26, then 46 and 48. Changing a StepFrames call shifts the numbers of the lines
    // after it.
    const std::vector<std::string> expected = {
        "3 two plays: names differ 1, both start 'TweenPreset Slide' 1, lengths 36, tweens 1",
        "23 slide: at (1.00, 0.00, 2.00), tweens 0",
        "26 stopped: tweens 0, name ''",
        "26 fade without overlay: 1 error, tweens 0",
        "46 fade: overlay alpha 1.00, holder tweens 0",
        "48 lost: Tween path not found: no path has that name.",
        "48 lost: NullReferenceException: Object reference not set to an instance of an object",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Errors(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* holder = Placed("Tween/Presets");
    GameObject* bare = GameObject::New(NewString("Bare"));
    arena.StepFrames(1);
    // The preset is called Slide, so this differs from a valid name in one letter's case.
    Trace("find by another letter case: %s", RaisedMessage([&] { Preset(holder, "slide"); }).c_str());
    Trace("find on an object without presets: %s", RaisedMessage([&] { Preset(bare, "Slide"); }).c_str());
    // A kind outside the table is refused when the request is made.
    TweenPreset* odd = bare->AddComponent<TweenPreset>();
    // Keeps the component from playing by itself in the frame stepped below, so the one error
    // comes from the explicit Play.
    odd->playOnStart = false;
    // The cast is needed because no enumerator has this value; 36 must stay outside the handled
    // kinds, so a longer table calls for another number.
    odd->kind = static_cast<TweenPresetKind>(36);
    Nuvra::LogCapture log;
    // Not wrapped in RaisedMessage, unlike the lookups above: this failure is read from the log,
    // not caught from the call.
    odd->Play();
    arena.StepFrames(1);
    for (const std::string& line : ErrorLines(log))
        Trace("kind 36: %s", line.c_str());
}

TEST_F(TweenPresetTest, FindingAMissingPresetAndPlayingAnUnknownKindAreErrors)
{
    const ArenaRun run = RunTween(&Errors);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The two lookups show the full class name, System.Exception, because RaisedMessage adds it;
    // the last line is the log's own wording and starts with Exception.
    const std::vector<std::string> expected = {
        "2 find by another letter case: System.Exception: No tween preset named 'slide' on the object "
        "'Preset "
        "Holder(Clone)': give a preset of that object this name.",
        "2 find on an object without presets: System.Exception: No tween preset named 'Slide' on the object "
        "'Bare': "
        "give a preset of that object this name.",
        "3 kind 36: Exception: Tween preset kind not handled: 36",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void OneShot(GameArena& arena)
{
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    GameObject* speaker = Placed("Tween/Speaker");
    // The probe has to be on the speaker before the sound is played: the oncomplete message goes
    // there and gives the "ended" lines of the trace.
    speaker->AddComponent<TweenProbe>();
    NuvraEngine::AudioClip* clip = speaker->GetComponent<NuvraEngine::AudioSource>()->get_clip();
    Trace("clip: %.2f s", static_cast<double>(clip->get_length()));
    // At pitch 2 the clip lasts half its length: 30 frames.
    TweenEngine::PlayOneShotSound(
        speaker, Table({{"clip", clip}, {"pitch", BoxFloat(2.0f)}, {"oncomplete", Text("Ended")}}));
    // Ten frames more than the sound needs, so the first one has ended before the second starts in
    // frame 41.
    arena.StepFrames(40);
    // At pitch 0 it would never end: no duration and one warning.
    TweenEngine::PlayOneShotSound(
        speaker, Table({{"clip", clip}, {"pitch", BoxFloat(0.0f)}, {"oncomplete", Text("Ended")}}));
    arena.StepFrames(4);
    int warnings = 0;
    // Counts over both sounds, so the expected 1 also means that the play at pitch 2 gave no
    // warning.
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        warnings += entry.m_LogType == Nuvra::kLogTypeWarning ? 1 : 0;
    Trace("warnings %d, errors %d", warnings, static_cast<int>(ErrorLines(log).size()));
}

TEST_F(TweenPresetTest, AOneShotSoundLastsTheClipOverThePitch)
{
    const ArenaRun run = RunTween(&OneShot);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // Looks at the run's own log, which reaches beyond the capture inside the scenario: that one
    // opens after the first frame and closes with the scenario.
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 clip: 1.00 s",
        "31 Speaker(Clone) ended",
        "42 Speaker(Clone) ended",
        "45 warnings 1, errors 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// The main scene's centre post carries the two named presets the
// developer tools' tween buttons play: a hop and a full turn.
class TweenPresetContentTest : public GameContentArenaTest<TweenPresetContentTest>
{
public:
    // The base template takes this class as its argument, which puts a constant declared here
    // within its reach.
    static constexpr const char* kBundleName = "tween-presets-main";
};

void CentrePostPresets(GameArena& arena)
{
    arena.StepFrames(2);
    GameObject* post = GameObject::Find(NewString("Centre Post"));
    // Expect records the failure but does not end the scenario, so the return below is what keeps
    // a null post from being used.
    arena.Expect(post != nullptr, "the main scene has its centre post");
    if (post == nullptr)
        return;
    // Read before the hop starts; both the height of the hop and the return to rest are measured
    // against it.
    const float restY = post->get_transform()->get_position().y;
    Nuvra::LogCapture log;
    TweenPreset* hop = Preset(post, "Post Hop");
    TweenPreset* spin = Preset(post, "Post Spin");
    // Both must be 0: a preset that had already played by itself would spoil the rest height and
    // the tween count taken here.
    Trace("presets: hop plays on start %d, spin plays on start %d", hop->playOnStart, spin->playOnStart);
    // The post's own pulse is a tween too.
    const int32_t pulse = TweenEngine::CountTweens(post);
    // The two presets play side by side. Play stops the tween of its own preset by name, so the
    // spin leaves the hop running and two preset tweens are expected.
    hop->Play();
    spin->Play();
    float highest = restY;
    for (int frame = 0; frame < 60; ++frame)
    {
        // Single steps, because the hop rises and falls again within the window; reading the
        // height just at the end could miss it.
        arena.StepFrames(1);
        highest = std::max(highest, post->get_transform()->get_position().y);
    }
    // Subtracting the pulse count taken before the plays leaves the presets' own tweens. A rise of
    // more than 0.1 counts as a hop, so the trace does not depend on the exact peak.
    Trace("half the turn: hopped %d, turned %.0f degrees, preset tweens %d", highest > restY + 0.1f,
          static_cast<double>(post->get_transform()->get_eulerAngles().y),
          TweenEngine::CountTweens(post) - pulse);
    // Brings the total to 130 frames after the plays, past the end of both tweens.
    arena.StepFrames(70);
    // A full turn of 360 degrees is the same orientation as 0, which is what the angle reads at
    // the end. The height is compared within 0.001 because a float need not come back bit for bit.
    Trace("after: back %d, turned %.0f degrees, preset tweens %d, errors %d",
          std::fabs(post->get_transform()->get_position().y - restY) < 1e-3f,
          static_cast<double>(post->get_transform()->get_eulerAngles().y),
          TweenEngine::CountTweens(post) - pulse, static_cast<int>(ErrorLines(log).size()));
}

TEST_F(TweenPresetContentTest, TheCentrePostsNamedPresetsHopAndTurnIt)
{
    const ArenaRun run = Run(&CentrePostPresets);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 175 degrees at frame 62 is just short of half a turn. It tells a spin in progress from one
    // that has not begun or has finished, since both of those read 0.
    const std::vector<std::string> expected = {
        "2 presets: hop plays on start 0, spin plays on start 0",
        "62 half the turn: hopped 1, turned 175 degrees, preset tweens 2",
        "132 after: back 1, turned 0 degrees, preset tweens 0, errors 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
