// The colour, audio and one-shot tweens in the running arena: their
// builders and steps, their requests, the camera fade overlay, the colour
// and audio one-frame steps and the debug drawing of paths.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/Tween/TweenArenaSupport.h"

#include "Game/Presentation/Tween/TweenEngine.h"
#include "Platform/Vorpex/ManagedArrayList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Audio/AudioClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/WavLoudness.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Box;
using NuvraEngine::BoxFloat;
using NuvraEngine::Color;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using System::Collections::Hashtable;

// Makes a fresh instance on each call, so two scenarios steps can place the same prefab and change
// one without the other. The path must name a prefab among the arena's resources, as the loaded
// object is passed on unchecked.
GameObject* Placed(const char* prefab)
{
    GameObject* loaded = NuvraEngine::Resources::Load<GameObject>(NewString(prefab));
    return NuvraEngine::Object::Instantiate<GameObject>(loaded);
}

// Two decimals hide differences below 0.005, so an equal text means equal to that precision only.
// Describe is the finer form, with three decimals for a boxed colour.
std::string C(Color c)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f, %.2f)", static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b), static_cast<double>(c.a));
    return text;
}

// The object must have a Renderer itself, as children are not searched, and the index must lie
// within its materials.
Color MaterialColor(GameObject* object, int32_t index = 0)
{
    return (*object->GetComponent<NuvraEngine::Renderer>()->get_materials())[index]->get_color();
}

// Index 0 is the newest request, so a call without an index has to come directly after the request
// it is about. The entry is cast without a check.
Hashtable* Queued(int32_t index = 0)
{
    return static_cast<Hashtable*>(TweenEngine::GetRegistry()->get_Item(index));
}

// Boxes the flag for entries such as includechildren, with bool named as the class of the value.
System::Object* BoxBool(bool value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<bool>(), &value);
}

// Counts since the capture was made or last cleared. Warnings are left out, so a tween that only
// warns still traces 0.
int Errors(const Nuvra::LogCapture& log)
{
    int count = 0;
    for (const Nuvra::LogCapture::Entry& entry : log.Entries())
        count += entry.m_LogType == Nuvra::kLogTypeError ? 1 : 0;
    return count;
}

class TweenColourTest : public CoreArenaTest
{
protected:
    // The probes are registered here as well, although these scenarios read materials, lights and
    // sources directly and take no lines from a TweenProbe.
    static ArenaRun RunTween(GameArena::Scenario scenario) { return Run(scenario, &RegisterTweenProbes); }
};

// ---------------------------------------------------------------------------

void ColourAndAudioTweens(GameArena& arena)
{
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    // Three materials fade each from its own colour to one colour, the
    // alpha entry over the colour's alpha.
    GameObject* three = Placed("Tween/ThreeMaterials");
    // The colour brings an alpha of 1 and the alpha entry says 0.5; all three materials end on
    // 0.50, so the separate entry wins. With includechildren off, only this object gets a tween.
    TweenEngine::ColorTo(three, Table({{"color", Box(Color(1, 1, 0, 1))}, {"alpha", BoxFloat(0.5f)},
                                       {"time", BoxFloat(0.25f)}, {"includechildren", BoxBool(false)}}));
    // Only red: green, blue and alpha stay.
    GameObject* lit = Placed("Tween/RendererAndLight");
    TweenEngine::ColorTo(lit, Table({{"red", BoxFloat(1.0f)}, {"time", BoxFloat(0.25f)}}));
    // Only pitch: the volume stays.
    GameObject* speaker = GameObject::New(NewString("Speaker"));
    NuvraEngine::AudioSource* source = speaker->AddComponent<NuvraEngine::AudioSource>();
    // Set away from the default so that the trace can tell an untouched volume from one that was
    // reset.
    source->set_volume(0.4f);
    TweenEngine::AudioTo(speaker, Table({{"pitch", BoxFloat(2.0f)}, {"time", BoxFloat(0.25f)}}));
    // No source: an error and the tween goes.
    GameObject* mute = GameObject::New(NewString("Mute"));
    TweenEngine::AudioTo(mute, Table({{"volume", BoxFloat(0.0f)}}));
    arena.StepFrames(8);
    // Read 8 frames into a tween of 15, so that a volume which drifts on the way and comes back at
    // the end does not go unnoticed.
    const float midVolume = source->get_volume();
    // Together 38 frames, more than twice the 0.25 s of the tweens, so the values below are read
    // after they have ended.
    arena.StepFrames(30);
    Trace("three: %s %s %s", C(MaterialColor(three, 0)).c_str(), C(MaterialColor(three, 1)).c_str(),
          C(MaterialColor(three, 2)).c_str());
    // The material keeps its green and blue of 0.50 and only red reaches 1. The light on the same
    // object keeps its own colour, since the renderer is the one that is tweened.
    Trace("red only: %s, light %s", C(MaterialColor(lit)).c_str(),
          C(lit->GetComponent<NuvraEngine::Light>()->get_color()).c_str());
    Trace("audio: volume %.2f then %.2f, pitch %.2f", static_cast<double>(midVolume),
          static_cast<double>(source->get_volume()), static_cast<double>(source->get_pitch()));
    Trace("no source: %d error, tweens %d", Errors(log), TweenEngine::CountTweens(mute));
}

TEST_F(TweenColourTest, ColourAndAudioTweensEndOnTheirExactValues)
{
    const ArenaRun run = RunTween(&ColourAndAudioTweens);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "39 three: (1.00, 1.00, 0.00, 0.50) (1.00, 1.00, 0.00, 0.50) (1.00, 1.00, 0.00, 0.50)",
        "39 red only: (1.00, 0.50, 0.50, 1.00), light (0.20, 0.40, 0.60, 1.00)",
        "39 audio: volume 0.40 then 0.40, pitch 2.00",
        "39 no source: 1 error, tweens 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void ColourRequests(GameArena& arena)
{
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    // A renderer before a light: only the material is read and set.
    GameObject* lit = Placed("Tween/RendererAndLight");
    // Gives two sources for each part. The material turns (0, 0, 0, 0.30): the colour entry wins
    // over red, and amount wins over both alpha values. All of it happens within the call, before
    // a frame runs.
    TweenEngine::ColorFrom(lit, Table({{"color", Box(Color(0, 0, 0, 1))}, {"red", BoxFloat(0.9f)},
                                       {"amount", BoxFloat(0.3f)}, {"alpha", BoxFloat(0.7f)}}));
    // The queued tween leads back to the colour the material had, (0.5, 0.5, 0.5, 1). The amount
    // entry is gone from the table, while alpha still stands in it with 0.7.
    Hashtable* q = Queued();
    Trace("from: material %s, light %s; back to %s, amount %d, alpha %s, easing %s",
          C(MaterialColor(lit)).c_str(), C(lit->GetComponent<NuvraEngine::Light>()->get_color()).c_str(),
          Describe(q->GetText("color")).c_str(), q->ContainsText("amount"), Describe(q->GetText("alpha")).c_str(),
          Describe(q->GetText("easing")).c_str());
    // No holder: transparent black goes back, nothing changes at once.
    GameObject* bare = GameObject::New(NewString("Bare"));
    TweenEngine::ColorFrom(bare, Color(1, 0, 0, 1), 1.0f);
    // There is nothing to read a colour from, so the way back is to (0, 0, 0, 0), even with a red
    // start given.
    Trace("bare: back to %s", Describe(Queued()->GetText("color")).c_str());
    // A parent, two children and a grandchild: four tables, the children's
    // marked; without the children one.
    const int32_t before = TweenEngine::GetRegistry()->get_Count();
    GameObject* family = Placed("Tween/Family");
    TweenEngine::ColorTo(family, Color(0, 0, 0, 1), 1.0f);
    // The registry already holds the tables of the requests above, so only the growth is the
    // family's: four, one for each object.
    const int32_t queued = TweenEngine::GetRegistry()->get_Count() - before;
    int marked = 0;
    // New tables go to the front, so the family's are exactly the indices from 0 up to queued.
    // That index 0 is unmarked shows that the parent's table is queued after those of its
    // children.
    for (int32_t i = 0; i < queued; ++i)
        marked += Queued(i)->ContainsText("ischild") ? 1 : 0;
    Trace("family: %d tables, %d marked, newest unmarked %d", queued, marked, !Queued(0)->ContainsText("ischild"));
    GameObject* alone = Placed("Tween/Family");
    const int32_t beforeAlone = TweenEngine::GetRegistry()->get_Count();
    // Includechildren is read from the table, so this switch needs the table form; the form with a
    // colour and a time above covered the children.
    TweenEngine::FadeTo(alone, Table({{"alpha", BoxFloat(0.0f)}, {"includechildren", BoxBool(false)}}));
    Trace("without children: %d table", TweenEngine::GetRegistry()->get_Count() - beforeAlone);
    // A camera fade without the overlay: one error per call, nothing queued.
    const int32_t beforeFade = TweenEngine::GetRegistry()->get_Count();
    const int errorsBefore = Errors(log);
    // One call in the short form and one with a table, so both ways in are shown to stop at the
    // missing overlay.
    TweenEngine::CameraFadeTo(1.0f, 1.0f);
    TweenEngine::CameraFadeFrom(Table({{"amount", BoxFloat(1.0f)}}));
    Trace("camera fade without overlay: %d errors, %d queued", Errors(log) - errorsBefore,
          TweenEngine::GetRegistry()->get_Count() - beforeFade);
    // Audio-from without volume or pitch: unchanged, a tween between equal
    // values.
    GameObject* speaker = GameObject::New(NewString("Speaker"));
    NuvraEngine::AudioSource* source = speaker->AddComponent<NuvraEngine::AudioSource>();
    source->set_volume(0.6f);
    TweenEngine::AudioFrom(speaker, Table({{"time", BoxFloat(1.0f)}}));
    // Volume and pitch are filled in from the source: the 0.6 set above and a pitch of 1. Start
    // and end are then the same, so the tween changes nothing that can be heard.
    Trace("audio from: volume %.2f, queued volume %s pitch %s", static_cast<double>(source->get_volume()),
          Describe(Queued()->GetText("volume")).c_str(), Describe(Queued()->GetText("pitch")).c_str());
    // The one-shot table has a kind only.
    TweenEngine::PlayOneShotSound(speaker, Table({{"delay", BoxFloat(5.0f)}}));
    Trace("one shot: kind %s, variant %d, easing %d", Describe(Queued()->GetText("kind")).c_str(),
          Queued()->ContainsText("variant"), Queued()->ContainsText("easing"));
    // No frame has run since the requests, so all of them are still queued; this clears them
    // before the scenario ends.
    TweenEngine::StopTweens();
}

TEST_F(TweenColourTest, ColourRequestsSetTheirStartAtOnceAndCoverTheChildren)
{
    const ArenaRun run = RunTween(&ColourRequests);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 from: material (0.00, 0.00, 0.00, 0.30), light (0.20, 0.40, 0.60, 1.00); back to RGBA(0.500, 0.500, "
        "0.500, 1.000), amount 0, alpha 0.7000, easing Game.EaseKind",
        "1 bare: back to RGBA(0.000, 0.000, 0.000, 0.000)",
        "1 family: 4 tables, 3 marked, newest unmarked 1",
        "1 without children: 1 table",
        "1 camera fade without overlay: 2 errors, 0 queued",
        "1 audio from: volume 0.60, queued volume 0.6000 pitch 1.0000",
        "1 one shot: kind 'oneshotsound', variant 0, easing 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void Overlay(GameArena& arena)
{
    arena.StepFrames(1);
    GameObject* first = TweenEngine::AddFadeOverlay();
    // A second call does not hand out the overlay that exists but gives null, so a caller that
    // needs it has to keep the first result or read fadeOverlay.
    GameObject* second = TweenEngine::AddFadeOverlay();
    Trace("add twice: first %d, second null %d, alpha %.2f", first != nullptr, second == nullptr,
          static_cast<double>(first->GetComponent<NuvraEngine::GUITexture>()->get_color().a));
    TweenEngine::SetFadeOverlayDepth(10);
    // The depth becomes the z of the position; x and y stay at 0.5.
    const Vector3 at = first->get_transform()->get_position();
    Trace("depth: (%.1f, %.1f, %.1f)", static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z));
    TweenEngine::CameraFadeTo(Table({{"amount", BoxFloat(1.0f)}, {"time", BoxFloat(0.25f)}}));
    // The fade takes 0.25 s, 15 frames, so 20 frames end on the full amount. The overlay began at
    // alpha 0, so the 1.00 is the work of the fade.
    arena.StepFrames(20);
    Trace("faded: alpha %.2f", static_cast<double>(first->GetComponent<NuvraEngine::GUITexture>()->get_color().a));
    TweenEngine::RemoveFadeOverlay();
    // The removed object needs a frame to go. Without it the next call could still find the old
    // overlay.
    arena.StepFrames(1);
    GameObject* again = TweenEngine::AddFadeOverlay();
    // The old pointer is only compared here, not read, as its object has been removed.
    Trace("after removal: new %d", again != nullptr && again != first);
}

TEST_F(TweenColourTest, TheFadeOverlayIsMadeOnceFadesInAndIsMadeAgainAfterRemoval)
{
    const ArenaRun run = RunTween(&Overlay);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 add twice: first 1, second null 1, alpha 0.00",
        "1 depth: (0.5, 0.5, 10.0)",
        "21 faded: alpha 1.00",
        "22 after removal: new 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// ---------------------------------------------------------------------------

void StepsAndDrawing(GameArena& arena)
{
    arena.StepFrames(1);
    Nuvra::LogCapture log;
    GameObject* family = Placed("Tween/Family");
    GameObject* grandchild = ChildNamed(family, "Grandchild")->get_gameObject();
    // Sets the colour at once, without queuing a tween, and moves it part of the way only: white
    // goes to 0.85 in one call towards black. The grandchild reads the same, so the step goes down
    // through all levels.
    TweenEngine::ColorStep(family, Color(0, 0, 0, 1), 1.0f);
    Trace("colour step: parent %s, grandchild %s", C(MaterialColor(family)).c_str(), C(MaterialColor(grandchild)).c_str());
    GameObject* alone = Placed("Tween/Family");
    GameObject* aloneGrandchild = ChildNamed(alone, "Grandchild")->get_gameObject();
    TweenEngine::ColorStep(alone, Table({{"color", Box(Color(0, 0, 0, 1))}, {"includechildren", BoxBool(false)}}));
    // The table has no time, so the trace asks only whether the parent became darker and not by
    // how much. The grandchild has to stay at 1.
    Trace("without children: parent changed %d, grandchild %s", MaterialColor(alone).r < 1.0f,
          C(MaterialColor(aloneGrandchild)).c_str());
    GameObject* mute = GameObject::New(NewString("Mute"));
    TweenEngine::AudioStep(mute, 0.5f, 1.0f, 1.0f);
    Trace("audio step without a source: %d error", Errors(log));

    // Every drawing form with an empty path draws and logs nothing; the
    // handle forms log once per segment.
    log.Clear();
    auto* none = Nuvra::Vorpex::NewArray<Vector3>(0);
    auto* noTransforms = Nuvra::Vorpex::NewArray<NuvraEngine::Transform*>(0);
    using V = System::ArrayOf<Vector3>*;
    using T = System::ArrayOf<NuvraEngine::Transform*>*;
    const Color white(1, 1, 1, 1);
    // Each array type picks one overload out of the drawing functions of the same name, so every
    // form is called with each of the four argument lists: 6 * 4 = 24 calls. A form that lost an
    // overload would fail to compile here.
    void (*positions[])(V) = {&TweenEngine::DrawPolyline,         &TweenEngine::DrawPolylineGizmos,
                              &TweenEngine::DrawPolylineHandles,  &TweenEngine::DrawCurvedPath,
                              &TweenEngine::DrawCurvedPathGizmos, &TweenEngine::DrawCurvedPathHandles};
    void (*coloured[])(V, Color) = {&TweenEngine::DrawPolyline,         &TweenEngine::DrawPolylineGizmos,
                                    &TweenEngine::DrawPolylineHandles,  &TweenEngine::DrawCurvedPath,
                                    &TweenEngine::DrawCurvedPathGizmos, &TweenEngine::DrawCurvedPathHandles};
    void (*transforms[])(T) = {&TweenEngine::DrawPolyline,         &TweenEngine::DrawPolylineGizmos,
                               &TweenEngine::DrawPolylineHandles,  &TweenEngine::DrawCurvedPath,
                               &TweenEngine::DrawCurvedPathGizmos, &TweenEngine::DrawCurvedPathHandles};
    void (*colouredTransforms[])(T, Color) = {&TweenEngine::DrawPolyline,         &TweenEngine::DrawPolylineGizmos,
                                              &TweenEngine::DrawPolylineHandles,  &TweenEngine::DrawCurvedPath,
                                              &TweenEngine::DrawCurvedPathGizmos, &TweenEngine::DrawCurvedPathHandles};
    for (int form = 0; form < 6; ++form)
    {
        positions[form](none);
        coloured[form](none, white);
        transforms[form](noTransforms);
        colouredTransforms[form](noTransforms, white);
    }
    // Counts entries of every type and not errors alone, so a warning about an empty path would
    // show too.
    Trace("24 empty forms: %d log entries", static_cast<int>(log.Entries().size()));
    // Element 0 is not written and stays at the zero vector, so the path runs from x = 0 over 1 to
    // 2.
    auto* three = Nuvra::Vorpex::NewArray<Vector3>(3);
    (*three)[1] = Vector3(1, 0, 0);
    (*three)[2] = Vector3(2, 0, 0);
    TweenEngine::DrawPolylineHandles(three);
    // Three points make two segments, hence 2 errors. The value is kept so that the curve's share
    // can be told apart: 62 - 2 = 60, far more segments than points because the curve is drawn in
    // short pieces.
    const int polyline = Errors(log);
    TweenEngine::DrawCurvedPathHandles(three, white);
    Trace("handles: polyline %d errors, curve %d errors", polyline, Errors(log) - polyline);
    TweenEngine::DrawPolyline(three);
    TweenEngine::DrawCurvedPathGizmos(three);
    // Takes off the 2 and the 60 errors of the handle forms; what is left would come from the two
    // calls just above. The 60 has to follow if the curve is ever drawn with another number of
    // pieces.
    Trace("gizmo forms: %d errors more", Errors(log) - polyline - 60);
}

TEST_F(TweenColourTest, ColourAndAudioStepsAndPathDrawing)
{
    const ArenaRun run = RunTween(&StepsAndDrawing);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 colour step: parent (0.85, 0.85, 0.85, 1.00), grandchild (0.85, 0.85, 0.85, 1.00)",
        "1 without children: parent changed 1, grandchild (1.00, 1.00, 1.00, 1.00)",
        "1 audio step without a source: 1 error",
        "1 24 empty forms: 0 log entries",
        "1 handles: polyline 2 errors, curve 60 errors",
        "1 gizmo forms: 0 errors more",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
// The folder for the pictures. The test sets it before the run, because a scenario is given
// nothing but the arena.
std::string s_FadeFrames;

// Two cubes seen through the fade overlay, faded to black and back while
// the first cube's colour tween and the second's stored preset (played when
// it starts) run and a tone plays once; three frames and the sound written.
void RenderedFade(GameArena& arena)
{
    NuvraEngine::Camera* view = NuvraEngine::Camera::get_main();
    arena.Expect(NuvraEngine::Object::op_Implicit(view), "the arena has a main camera");
    // The failed expectation is recorded above; leaving here keeps the camera calls below from
    // working on an object that is not there.
    if (!NuvraEngine::Object::op_Implicit(view))
        return;
    view->set_orthographic(true);
    view->set_orthographicSize(3.0f);
    view->get_transform()->set_position(Vector3(0, 20, 0));
    // The camera looks straight down, so the usual upward direction would be parallel to its view.
    // Giving +z as up settles the picture's orientation, with x running across it.
    view->get_transform()->LookAt(Vector3(0, 0, 0), Vector3(0, 0, 1));
    // GUI textures draw through the camera's GUI layer, as on the game's
    // main camera.
    if (!NuvraEngine::Object::op_Implicit(view->GetComponent<NuvraEngine::GUILayer>()))
        view->get_gameObject()->AddComponent<NuvraEngine::GUILayer>();
    GameObject* cube = Placed("Tween/Cube");
    TweenEngine::ColorTo(cube, Table({{"color", Box(Color(1, 0.8f, 0, 1))}, {"time", BoxFloat(1.5f)}}));
    // A green cube whose stored preset glides it across the view when it
    // starts, and a one-second tone played once into the WAV sink.
    GameObject* glider = Placed("Tween/PresetCube");
    GameObject* speaker = Placed("Tween/Speaker");
    TweenEngine::PlayOneShotSound(
        speaker, Table({{"clip", speaker->GetComponent<NuvraEngine::AudioSource>()->get_clip()}}));
    // Has to come before CameraFadeTo, which only logs an error while there is no overlay, and
    // before fadeOverlay is read.
    TweenEngine::AddFadeOverlay();
    TweenEngine::CameraFadeTo(Table({{"amount", BoxFloat(1.0f)}, {"time", BoxFloat(0.5f)},
                                     {"easing", BoxEase(EaseKind::Linear)}}));
    NuvraEngine::GUITexture* screen = TweenEngine::fadeOverlay->GetComponent<NuvraEngine::GUITexture>();
    const auto glide = [glider] { return glider->get_transform()->get_position().x; };
    arena.StepFrames(14);
    // Capturing runs a frame of its own, so 14 + 1 make the 15 in the trace. The linear fade of 30
    // frames then stands at 14/30 = 0.47.
    arena.CaptureFrame(s_FadeFrames + "/TweenFade15.png");
    Trace("overlay alpha %.2f, glider x %.2f", static_cast<double>(screen->get_color().a),
          static_cast<double>(glide()));
    arena.StepFrames(24);
    arena.CaptureFrame(s_FadeFrames + "/TweenFade40.png");
    // At 40 frames the fade of 0.5 s is over and holds at 1. The one-second tone is still
    // sounding, so its tween still counts as 1.
    Trace("overlay alpha %.2f, glider x %.2f, tone tweens %d", static_cast<double>(screen->get_color().a),
          static_cast<double>(glide()), TweenEngine::CountTweens(speaker));
    TweenEngine::CameraFadeTo(Table({{"amount", BoxFloat(0.0f)}, {"time", BoxFloat(0.5f)}}));
    // With the captures this makes 91 frames. That covers the 90 of the cube's 1.5 s, so its
    // colour is read at the end of its tween, long after the fade back is done.
    arena.StepFrames(50);
    arena.CaptureFrame(s_FadeFrames + "/TweenFade90.png");
    Trace("overlay alpha %.2f, cube %s, glider x %.2f, tone tweens %d", static_cast<double>(screen->get_color().a),
          C(MaterialColor(cube)).c_str(), static_cast<double>(glide()), TweenEngine::CountTweens(speaker));
}

TEST_F(TweenColourTest, ARenderedSceneFadesToBlackAndBackWhileTweensAndAPresetRunAndAToneSounds)
{
    s_FadeFrames = NUVRA_GAME_TEST_ROOT;
    const std::string wav = s_FadeFrames + "/TweenFade.wav";
    // A file from an earlier run could otherwise be measured in place of this run's sound.
    std::remove(wav.c_str());
    GameArena::SetAudioWav(wav);
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &RenderedFade, 320, 240, &RegisterTweenProbes);
    // Stands ahead of the ASSERT, which leaves the test on failure and would skip this call.
    GameArena::SetAudioWav("");
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ErrorsAfterStartUp(run).empty()) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "15 overlay alpha 0.47, glider x -1.38",
        "40 overlay alpha 1.00, glider x -0.27, tone tweens 1",
        "91 overlay alpha 0.00, cube (1.00, 0.80, 0.00, 1.00), glider x 2.00, tone tweens 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The tone sounds through its first second and is gone by the last.
    const WavLoudness tone = Loudness(wav, 0.2, 0.8);
    // The 91 frames give about 1.5 s of sound, so this window still lies inside it. The check for
    // more than 1.4 s below makes sure that the silence is recorded silence and not the end of a
    // short file.
    const WavLoudness after = Loudness(wav, 1.2, 1.5);
    EXPECT_GT(tone.m_Seconds, 1.4);
    EXPECT_GT(tone.m_Peak, 0.1f);
    EXPECT_EQ(after.m_Peak, 0.0f);
}
} // namespace
} // namespace Game::Testing
