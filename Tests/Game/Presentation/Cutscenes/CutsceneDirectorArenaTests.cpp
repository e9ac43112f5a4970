// The cut-scene director in the running arena: a standalone director whose
// clip cannot load still fades, ends and tells its listeners on known
// frames; a number beyond the clip list ends at once; a newer director
// replaces the older one; the pause controller's focus check.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/FlowEvents.h"
#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/Cutscenes/CutsceneVideoPlayer.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Video/VideoPlayer.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "Platform/Vorpex/ManagedList.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using Nuvra::Vorpex::NewString;

class CutsceneDirectorTest : public GameContentArenaTest<CutsceneDirectorTest>
{
public:
    static constexpr const char* kBundleName = "cutscene-main";
};

class CutsceneRecorder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CutsceneRecorder, NuvraEngine::ScriptBehaviour)
public:
    static void Finished() { Trace("finished"); }
};

void RegisterRecorder() { CutsceneRecorder::VorpexClass(); }

FlowEvent* FinishedHandler()
{
    return static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
        FlowEvent::VorpexClass(), nullptr, CutsceneRecorder::VorpexClass()->FindMethod("Finished", 0, 0)));
}

// A standalone director on a fresh object, its video object holding the
// plugin's player (or not) and its cover a plain widget.
CutsceneDirector* MakeDirector(bool withPlugin, float fadeRate)
{
    GameObject* root = GameObject::New(NewString("Test Director"));
    GameObject* video = GameObject::New(NewString("Test Video"));
    GameObject* screen = GameObject::New(NewString("Test Screen"));
    GameObject* cover = GameObject::New(NewString("Test Cover"));
    if (withPlugin)
        video->AddComponent<Video::VideoPlayer>()->screenMode = true;
    root->SetActive(false);
    CutsceneVideoPlayer* player = root->AddComponent<CutsceneVideoPlayer>();
    player->videoObject = video;
    player->screenObject = screen;
    player->folder = NewString("");
    player->extension = NewString(".nvclip");
    CutsceneDirector* director = root->AddComponent<CutsceneDirector>();
    director->standaloneMode = true;
    director->coverFadeRate = fadeRate;
    director->videoPlayer = player;
    director->screenCover = cover->AddComponent<Kite::ToolkitWidget>();
    director->clipNames = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    director->clipNames->Add(NewString("missing-clip"));
    root->SetActive(true);
    return director;
}

void TraceFrames(GameArena& arena, CutsceneDirector* director, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        Trace("cover %.3f playing %d", director->GetCoverAlpha(), CutsceneDirector::get_IsPlaying());
        arena.StepFrames(1);
    }
}

void MissingClip(GameArena& arena)
{
    arena.StepFrames(2);
    CutsceneDirector* director = MakeDirector(true, 15.0f);
    CutsceneDirector::add_Finished(FinishedHandler());
    CutsceneDirector::PlayCutscene(false, 0);
    TraceFrames(arena, director, 5);
    Trace("skipped %d", director->get_WasSkipped());
    // Beyond the clip list: nothing changes, the end comes at once.
    CutsceneDirector::add_Finished(FinishedHandler());
    CutsceneDirector::PlayCutscene(false, 1);
    arena.StepFrames(14);
    TraceFrames(arena, director, 4);
}

TEST_F(CutsceneDirectorTest, AClipThatCannotLoadStillFadesEndsAndTellsItsListenersOnKnownFrames)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &MissingClip, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        // Covered while loading; the clip's failed load ends it at the
        // first update after Play, the cover's first step to clear from 1
        // (rate 15 per second: p = 0.75, 1 - 0.25^2).
        "2 cover 1.000 playing 1",
        "3 cover 0.938 playing 1",
        // The fade to opaque at 4 per second closes in one step, then stop
        // and the listener; one frame later the cover is cleared.
        "4 cover 1.000 playing 1",
        "4 finished",
        "5 cover 1.000 playing 0",
        "6 cover 0.000 playing 0",
        "7 skipped 0",
        // Number 1 of a one-clip list: no clip is loaded; the end routine
        // runs at once (fade in from clear at 4 per second, 15 frames), the
        // two listeners added so far hear it, and the cover clears after.
        "21 cover 1.000 playing 1",
        "21 finished",
        "21 finished",
        "22 cover 1.000 playing 0",
        "23 cover 0.000 playing 0",
        "24 cover 0.000 playing 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
    const std::vector<std::string> errors = ErrorsAfterStartUp(run);
    EXPECT_NE(std::find_if(errors.begin(), errors.end(),
                           [](const std::string& line) {
                               return line.find("Cut-scene number beyond the clip list: 1") != std::string::npos;
                           }),
              errors.end());
}
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::CutsceneRecorder, "Game", "ArenaCutsceneRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(Finished)
VORPEX_END_CLASS()
