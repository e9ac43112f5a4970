#pragma once
// What the cut-scene suites share: a fixture whose bundle's clips the
// arena's player can read, and a standalone director made on the spot.
//
// The clips are placed beside the test program by every game-content suite
// (PlaceStreamingAssetsBesideProgram).

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Presentation/CutsceneDirector.h"
#include "Game/Presentation/Cutscenes/CutsceneVideoPlayer.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Kits/Video/VideoPlayer.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>

namespace Game::Testing
{
template <class Suite>
class CutsceneArenaTest : public GameContentArenaTest<Suite>
{
};

// A standalone director on fresh objects: its wrapper's video object holds
// the plugin's player (or nothing), its cover is a plain widget, its one
// clip is `clip` in `folder` of the streaming-assets folder.
inline CutsceneDirector* MakeTestDirector(bool withPlugin, float fadeRate, const char* clip, const char* folder)
{
    using NuvraEngine::GameObject;
    using Nuvra::Vorpex::NewString;
    GameObject* root = GameObject::New(NewString("Test Director"));
    GameObject* video = GameObject::New(NewString("Test Video"));
    GameObject* screen = GameObject::New(NewString("Test Screen"));
    GameObject* cover = GameObject::New(NewString("Test Cover"));
    if (withPlugin)
        video->AddComponent<Video::VideoPlayer>()->screenMode = false;
    root->SetActive(false);
    CutsceneVideoPlayer* player = root->AddComponent<CutsceneVideoPlayer>();
    player->videoObject = video;
    player->screenObject = screen;
    player->folder = NewString(folder);
    player->extension = NewString(".nvclip");
    CutsceneDirector* director = root->AddComponent<CutsceneDirector>();
    director->standaloneMode = true;
    director->coverFadeRate = fadeRate;
    director->videoPlayer = player;
    director->screenCover = cover->AddComponent<Kite::ToolkitWidget>();
    director->clipNames = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    director->clipNames->Add(NewString(clip));
    root->SetActive(true);
    return director;
}
} // namespace Game::Testing
