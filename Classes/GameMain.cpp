// nuvra-game: the player program over the game's classes, on the Data
// folder beside it.
//
//   nuvra-game [-strict] [-headless] [-frames N] [-pngframes 30,60 [-out folder]]
//              [-replay file] [-audiowav file] [-gles2] [-landscape] [-character N] [-seed S] [-gamemode N]
//              [-noeffects | -effect Class[,Class...]] [-forceroom L NAME]
//
// With "-strict" every error, assert or exception entry of the log counts,
// and a script component whose class is missing (but not the start-up class
// gaps listed in "startup-class-gaps.txt" beside the program); the run
// exits 3 when one occurred. "-character N" starts with the playable
// character of index N instead of the first; "-seed S" starts every run
// from the seed S, so one seed gives one run's floors; "-gamemode N" starts
// the title's run in game mode N (1 the tutorial, 2 the guided runs);
// "-forceroom L NAME" starts the run on level L in the combat layout NAME.
// "-noeffects" keeps every camera image effect off; "-effect BloomEffect"
// keeps them off but the named ones.

#include "Classes/GameCenterPortBridge.h"
#include "Classes/GameProgramClasses.h"
#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/PlayerProgram.h"
#include "Classes/ShellInit.h"
#include "Classes/StrictRun.h"
#include "Game/Core/Registry/StartCharacter.h"
#include "Game/Orchestration/Flow/StartGameMode.h"
#include "Game/Presentation/ImageEffects/EffectShowcase.h"
#include "Game/Run/Floor/ForcedRoom.h"
#include "Game/Run/Floor/RunSeed.h"
#include "Game/UI/Panels/Results/IntroLoader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <vector>

namespace
{
constexpr int kStrictFailureExitCode = 3;
constexpr const char* kStartupGapsFileName = "startup-class-gaps.txt";

std::unique_ptr<Nuvra::StrictRun> s_Strict;
std::string s_GapsPath;

// After the runtime has started (the log callbacks are in place), with the
// game program's classes.
void StartStrictRunAndRegisterClasses()
{
    if (s_Strict == nullptr && !s_GapsPath.empty())
    {
        s_Strict = std::make_unique<Nuvra::StrictRun>(Nuvra::LoadStartupGaps(s_GapsPath));
        s_Strict->Start();
    }
    Nuvra::RegisterGameProgramClasses();
    Nuvra::InstallGameCenterPortBridge();
}

// The strict verdict: after the run returns, or when a script's quit ends
// the process on its own path.
int FinishStrictRun()
{
    if (s_Strict == nullptr)
        return 0;
    const int counted = s_Strict->Finish();
    s_Strict.reset();
    return counted;
}

void FinishStrictRunAtExit()
{
    if (FinishStrictRun() > 0)
    {
        std::fflush(nullptr);
        std::_Exit(kStrictFailureExitCode);
    }
}
} // namespace

namespace
{
// Every switch the program, its shell and its engine read; any other is
// named in a warning (it would otherwise be ignored without a word).
constexpr const char* kKnownSwitches[] = {
    "-strict", "-character", "-seed", "-forceroom", "-noeffects", "-effect", "-gamemode", "-firstvisit",
    "-frames", "-replay", "-pngframes", "-out", "-gles2", "-landscape", "-adsnofill", "-headless",
    "-batchmode", "-automated", "-runNativeTests", "-stackTraceLogType", "-vrdevice", "-no-extensions",
    "-force-clamped", "-force-desktop-glcontext", "-debugallocator", "-fmoddebuglevel", "-audiowav",
    "-gfxclient", "-gfxthreaded", "-gfxnothread", "-video", "-renderingpath",
};

void WarnAboutUnknownSwitches(int argc, char** argv)
{
    for (int index = 1; index < argc; ++index)
    {
        const char* argument = argv[index];
        // A negative number is a value, not a switch.
        if (argument[0] != '-' || argument[1] == '\0' || (argument[1] >= '0' && argument[1] <= '9'))
            continue;
        bool known = false;
        for (const char* name : kKnownSwitches)
            known = known || strcasecmp(argument, name) == 0;
        if (!known)
            std::fprintf(stderr, "Warning: unknown switch %s is ignored\n", argument);
    }
}
} // namespace

int main(int argc, char** argv)
{
    WarnAboutUnknownSwitches(argc, argv);
    // "-strict" and "-character" are the game program's own switches; the
    // shell sees the rest.
    std::vector<char*> arguments;
    for (int index = 0; index < argc; ++index)
    {
        if (index > 0 && std::strcmp(argv[index], "-strict") == 0)
            s_GapsPath = Nuvra::ShellBundlePath(argv[0]) + "/" + kStartupGapsFileName;
        else if (index > 0 && std::strcmp(argv[index], "-character") == 0)
            Game::SetStartCharacterText(index + 1 < argc ? argv[++index] : "");
        else if (index > 0 && std::strcmp(argv[index], "-seed") == 0)
            Game::SetRunSeedText(index + 1 < argc ? argv[++index] : "");
        else if (index > 0 && std::strcmp(argv[index], "-forceroom") == 0)
        {
            const char* level = index + 1 < argc ? argv[++index] : "";
            Game::SetForcedRoomText(level, index + 1 < argc ? argv[++index] : "");
        }
        else if (index > 0 && std::strcmp(argv[index], "-noeffects") == 0)
            Game::SetNoEffects();
        else if (index > 0 && std::strcmp(argv[index], "-effect") == 0)
            Game::SetShowcaseEffects(index + 1 < argc ? argv[++index] : "");
        else if (index > 0 && std::strcmp(argv[index], "-gamemode") == 0)
            Game::SetStartGameModeText(index + 1 < argc ? argv[++index] : "");
        else if (index > 0 && std::strcmp(argv[index], "-firstvisit") == 0)
            Game::SetFirstVisitSwitch();
        else
            arguments.push_back(argv[index]);
    }
    arguments.push_back(nullptr);
    // A launch opens on the intro; a replay recorded from the title starts there.
    Nuvra::SetReplayTitleScene(Game::IntroLoader::kTitleSceneName);
    if (!s_GapsPath.empty())
        std::atexit(&FinishStrictRunAtExit);
    const int code = Nuvra::RunPlayerProgram(static_cast<int>(arguments.size()) - 1, arguments.data(),
                                             &StartStrictRunAndRegisterClasses);
    if (FinishStrictRun() > 0)
        return kStrictFailureExitCode;
    return code;
}
