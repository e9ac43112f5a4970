// The cut-scene's smaller pieces in the running arena: the video wrapper
// (wake-up, one-time initialisation, paths, the end report and the stop),
// the inert desktop movie player's checks, and the fade-in widget group.

#include "Tests/Game/Presentation/Cutscenes/CutsceneArena.h"

#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/Cutscenes/CutsceneVideoPlayer.h"
#include "Game/Presentation/Cutscenes/DesktopMoviePlayer.h"
#include "Game/Presentation/Cutscenes/FadeWidgetGroup.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Video/VideoPlayer.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Obj;
using Nuvra::Vorpex::NewString;

// The three tests below share this fixture. Each hands one scenario function to GameArena::Run
// with the bundle's path, then judges the run from its exit code, trace and log alone.
class CutscenePiecesTest : public CutsceneArenaTest<CutscenePiecesTest>
{
public:
    static constexpr const char* kBundleName = "cutscene-pieces";
};

// Holds only a static handler, so no instance is created. VideoWrapper looks Finished up by name
// through VorpexClass(), which depends on the registration block at the end of the file.
class PiecesRecorder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PiecesRecorder, NuvraEngine::ScriptBehaviour)
public:
    // Leaves one line per call, so the trace shows both how often the end event was raised and
    // where it fell among the other steps.
    static void Finished() { Trace("finished"); }
};

void RegisterRecorder() { PiecesRecorder::VorpexClass(); }

// The characters are copied into a std::string within the return expression, so callers can join
// and compare the result without keeping the converted text alive.
std::string Text(System::String* text) { return Nuvra::Vorpex::StringToUtf8(text).c_str(); }

CutsceneDirector* MakeDirector(bool withPlugin, const char* clip)
{
    return MakeTestDirector(withPlugin, 30.0f, clip, "Cutscenes");
}

// The loop tests get_IsPlaying before its first step, so a cut-scene that ends inside PlayCutscene
// costs no frame and still traces "ended 1". One that stops only during the 300th step leaves
// frames at 300 and traces "ended 0", the same as one that never stops.
void PlayToEnd(GameArena& arena, const char* what)
{
    CutsceneDirector::PlayCutscene(false, 0);
    int frames = 0;
    for (; frames < 300 && CutsceneDirector::get_IsPlaying(); ++frames)
        arena.StepFrames(1);
    Trace("%s: ended %d", what, frames < 300);
}

void VideoWrapper(GameArena& arena)
{
    arena.StepFrames(2);
    // The target is null because Finished is static. The event belongs to CutsceneDirector itself,
    // so this one subscription, made before either director exists, hears the ends of all three
    // plays.
    CutsceneDirector::add_Finished(static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
        FlowEvent::VorpexClass(), nullptr, PiecesRecorder::VorpexClass()->FindMethod("Finished", 0, 0))));

    // Without the plugin's component: hidden on wake-up, initialised once
    // (the miss stays a miss), and playing ends the cut-scene at once.
    CutsceneDirector* bare = MakeDirector(false, "cutscene00");
    CutsceneVideoPlayer* wrapper = bare->videoPlayer;
    Trace("bare: screen %d video %d", wrapper->screenObject->get_activeSelf(), wrapper->videoObject->get_activeSelf());
    // The result does not mean success: the expected trace is 0 then 1, while the wrapper stays
    // unsupported. The calls stand in their own statements because C++ leaves the order of a
    // call's arguments open, and here the order is what is tested.
    const bool first = wrapper->EnsureInitialised();
    const bool second = wrapper->EnsureInitialised();
    Trace("bare: initialised %d %d unsupported %d", first, second, wrapper->get_IsUnsupported());
    PlayToEnd(arena, "bare");

    // The path: the streaming-assets folder, the folder, name + extension;
    // an empty folder is left out.
    const std::string root = Text(NuvraEngine::Application::get_streamingAssetsPath());
    arena.Expect(Text(wrapper->BuildPath(NewString("clip"))) == root + "/Cutscenes/clip.nvclip", "the folder's path");
    // Changes only the bare director's wrapper. The director made below gets "Cutscenes" again
    // from MakeDirector, so its clip is still looked for in that folder.
    wrapper->folder = NewString("");
    arena.Expect(Text(wrapper->BuildPath(NewString("clip"))) == root + "/clip.nvclip", "the empty folder's path");

    // With the plugin: a real clip plays to its end twice; the end report
    // unsubscribed itself the first time, so the second end comes once.
    CutsceneDirector* director = MakeDirector(true, "cutscene00");
    Trace("plugin: unsupported %d", director->videoPlayer->get_IsUnsupported());
    PlayToEnd(arena, "first");
    arena.StepFrames(1);
    Trace("after the stop: video %d", director->videoPlayer->videoObject->get_activeSelf());
    // Plays again on the same director and the same subscription. An end report left over from the
    // first play would add another "finished" line, which the exact comparison in the test
    // rejects.
    PlayToEnd(arena, "second");
}

TEST_F(CutscenePiecesTest, TheVideoWrapperInitialisesOnceEndsWithoutThePluginAndReportsEachEndOnce)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &VideoWrapper, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    // Drops the frame number before the first space, so "12 finished" becomes "finished" and the
    // test does not depend on timing. A line without a space is kept whole, because npos + 1 wraps
    // to 0.
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    const std::vector<std::string> expected = {
        "bare: screen 0 video 0",
        "bare: initialised 0 1 unsupported 1",
        "finished",
        "bare: ended 1",
        "plugin: unsupported 0",
        "finished",
        "first: ended 1",
        "after the stop: video 0",
        "finished",
        "second: ended 1",
    };
    EXPECT_EQ(lines, expected);
}

void DesktopMovie(GameArena& arena)
{
    arena.StepFrames(2);
    GameObject* object = GameObject::New(NewString("Test Desktop Movie"));
    DesktopMoviePlayer* movie = object->AddComponent<DesktopMoviePlayer>();
    Trace("defaults: mode %d flags %d %d values %d %d", movie->openMode, movie->openFlagA, movie->openFlagB,
          movie->openValueA, movie->openValueB);
    movie->clipNames = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    movie->clipNames->Add(NewString(""));
    movie->clipNames->Add(NewString("intro.mov"));
    // With two names in the list, -1 and 2 fall just outside either end, 0 is in range but has an
    // empty name, and 1 passes both checks.
    movie->PlayIndex(-1);
    movie->PlayIndex(2);
    movie->PlayIndex(0);
    movie->PlayIndex(1);
    Trace("open %d movie %d texture %d", movie->Open(NewString("intro.mov")), movie->get_Movie() != nullptr,
          DesktopMoviePlayer::GetOutputTexture(movie) != nullptr);
    arena.StepFrames(2);
}

TEST_F(CutscenePiecesTest, TheDesktopMoviePlayerChecksItsIndexAndNameAndOpensNothingHere)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &DesktopMovie, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    EXPECT_NE(run.m_Trace[0].find("defaults: mode 2 flags 0 1 values 1 1"), std::string::npos);
    EXPECT_NE(run.m_Trace[1].find("open 0 movie 0 texture 0"), std::string::npos);
    std::vector<std::string> errors;
    // Keeps only errors that mention "Desktop movie" and cuts off whatever the log puts before it;
    // other errors do not affect this comparison.
    for (const std::string& line : ErrorsAfterStartUp(run))
        if (line.find("Desktop movie") != std::string::npos)
            errors.push_back(line.substr(line.find("Desktop movie")));
    // Index 1 names a clip: only the kit's absence stops it (a warning).
    EXPECT_EQ(errors, (std::vector<std::string>{"Desktop movie: no clip at index -1",
                                                "Desktop movie: no clip at index 2",
                                                "Desktop movie: no clip at index 0"}));
}

// The game's death screen: a backdrop, a banner and its label, each with
// its alpha tween, under a play-tween that plays its children's tweens.
void FadeGroup(GameArena& arena)
{
    arena.StepFrames(2);
    GameObject* prefab = NuvraEngine::Resources::Load<GameObject>(NewString("Prefabs/Panel_DeathFade"));
    arena.Expect(static_cast<bool>(Obj<GameObject>(prefab)), "the fade group prefab loads");
    // Expect does not leave the scenario, so this return keeps the missing prefab from being
    // instantiated.
    if (!Obj<GameObject>(prefab))
        return;
    GameObject* group = NuvraEngine::Object::Instantiate<GameObject>(prefab);
    FadeWidgetGroup* fader = group->GetComponent<FadeWidgetGroup>();
    const auto trace = [fader](const char* when) {
        for (int32_t i = 0; i < fader->widgets->GetLength(); ++i)
        {
            const NuvraEngine::Color c = (*fader->widgets)[i]->get_Color();
            Trace("%s, widget %d: %.2f %.2f %.2f %.2f", when, i, static_cast<double>(c.r), static_cast<double>(c.g),
                  static_cast<double>(c.b), static_cast<double>(c.a));
        }
    };
    // No frame is stepped after Instantiate, so the zero alphas expected here must already be set
    // when it returns.
    trace("woken");
    Trace("instance %d", FadeWidgetGroup::instance == fader);
    // Thirty idle frames show that the tweens wait for Play: the alphas must still be 0.00
    // afterwards.
    arena.StepFrames(30);
    trace("before play");
    FadeWidgetGroup::instance->Play();
    arena.StepFrames(60);
    trace("played");
}

TEST_F(CutscenePiecesTest, AFadeGroupClearsItsWidgetsAlphaOnlyAndPlaysItsTweenForward)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &FadeGroup, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    std::vector<std::string> lines;
    for (const std::string& line : run.m_Trace)
        lines.push_back(line.substr(line.find(' ') + 1));
    // Red, green and blue stay the same in all three passes; only the fourth number moves, for
    // widget 0 from 0.00 to 0.80. Values are compared as text rounded to two decimals.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         // The prefab's colours with alpha 0, kept until the tween plays.
                         "woken, widget 0: 0.30 0.00 0.05 0.00", "woken, widget 1: 0.90 0.85 0.80 0.00",
                         "woken, widget 2: 0.30 0.00 0.05 0.00", "instance 1",
                         "before play, widget 0: 0.30 0.00 0.05 0.00", "before play, widget 1: 0.90 0.85 0.80 0.00",
                         "before play, widget 2: 0.30 0.00 0.05 0.00",
                         // Forward: each widget's tween brings it to its own end value.
                         "played, widget 0: 0.30 0.00 0.05 0.80", "played, widget 1: 0.90 0.85 0.80 1.00",
                         "played, widget 2: 0.30 0.00 0.05 1.00"}));
}
} // namespace
} // namespace Game::Testing

// Stands outside the namespaces, hence the full name. Finished must be listed here under the name
// VideoWrapper passes to FindMethod, so rename them together.
VORPEX_BEGIN_CLASS(Game::Testing::PiecesRecorder, "Game", "ArenaPiecesRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Finished)
VORPEX_END_CLASS()
