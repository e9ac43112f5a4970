/*
 * Shows one cut-scene clip at a time through a video player component and tells the director when
 * playback ends. Load sets up the component on first use, shows the two objects and passes on a
 * path. Play then starts whatever was loaded, so Load has to come first. A single delegate, kept
 * in endHandler, is added by Play and removed by Stop or by the end event itself. A null player
 * means no component, and the methods test for that.
 */
#include "Game/Presentation/Cutscenes/CutsceneVideoPlayer.h"

#include "Game/Presentation/CutsceneDirector.h"
#include "Kits/Video/VideoPlayer.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;

namespace
{
// A null managed string becomes an empty one, so the path code needs no null checks of its own.
std::string Text(System::String* text) { return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string(); }

// The platform enumeration's text form.
std::string PlatformText()
{
    // Just one platform is given by name; another value is printed as its number, so code 7 would
    // read "7" in the warning.
    const NuvraEngine::PlatformCode code = NuvraEngine::Application::get_platform();
    return code == NuvraEngine::PlatformCode::IPhonePlayer ? "IPhonePlayer" : std::to_string(static_cast<int32_t>(code));
}

void SetObjectActive(NuvraEngine::GameObject* object, bool active)
{
    if (NuvraEngine::Obj<NuvraEngine::GameObject>(object))
        object->SetActive(active);
}
} // namespace

void CutsceneVideoPlayer::Awake()
{
    // Both objects start hidden and stay so until Load shows them.
    SetObjectActive(screenObject, false);
    SetObjectActive(videoObject, false);
}

bool CutsceneVideoPlayer::EnsureInitialised()
{
    if (initialised)
        return true;
    // Set before the lookup, so a miss is not searched for or reported again. After a miss the
    // first call returns false and later calls true, which is why Load and Play test player
    // instead of the result.
    initialised = true;
    if (NuvraEngine::Obj<NuvraEngine::GameObject>(videoObject))
        player = videoObject->GetComponent<Video::VideoPlayer>();
    unsupported = !NuvraEngine::Obj<Video::VideoPlayer>(player);
    if (unsupported)
    {
        // A component that fails the Obj test is stored as plain null, so the other methods can
        // use a simple pointer comparison.
        player = nullptr;
        NuvraEngine::Debug::LogWarning(NewString(
            ("Cut-scene video: no video player component on platform " + PlatformText() + "; clips are not shown").c_str()));
        return false;
    }
    // Made once and kept, because removing the handler needs the same delegate that was added. The
    // method is found by its name and its one parameter, so a rename has to change this string
    // too.
    endHandler = static_cast<Video::VideoEndHandler*>(Nuvra::Vorpex::NewDelegate(
        Video::VideoEndHandler::VorpexClass(), this,
        VorpexClass()->FindMethod("OnPlaybackEnded", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    return true;
}

System::String* CutsceneVideoPlayer::BuildPath(System::String* name)
{
    // With folder "Clips", name "intro" and extension ".mp4" the result is the root plus
    // "/Clips/intro.mp4"; with an empty folder it is the root plus "/intro.mp4". The extension is
    // appended as it stands, so it must carry its own dot.
    std::string path = Text(NuvraEngine::Application::get_streamingAssetsPath());
    const std::string sub = Text(folder);
    if (!sub.empty())
        path += "/" + sub;
    path += "/" + Text(name) + Text(extension);
    return NewString(path.c_str());
}

void CutsceneVideoPlayer::Load(System::String* name)
{
    EnsureInitialised();
    if (player == nullptr)
        return;
    SetObjectActive(videoObject, true);
    SetObjectActive(screenObject, true);
    player->Load(BuildPath(name));
}

bool CutsceneVideoPlayer::get_IsLoading() { return player != nullptr && player->get_IsLoading(); }

void CutsceneVideoPlayer::Play(System::String*)
{
    EnsureInitialised();
    if (player == nullptr)
    {
        // With no player no end event would ever arrive, so the end is reported here, before Play
        // returns.
        Finish();
        return;
    }
    player->add_PlaybackEnded(endHandler);
    player->Play();
}

void CutsceneVideoPlayer::SetPaused(bool paused)
{
    if (player == nullptr)
        return;
    // Resuming calls the player directly and not this class's Play, which would add endHandler a
    // second time.
    if (paused)
        player->Pause();
    else
        player->Play();
}

void CutsceneVideoPlayer::Stop()
{
    if (player == nullptr)
        return;
    // The handler comes off first, so an end event raised by stopping does not reach Finish. A
    // stopped clip therefore does not report its end to the director from here.
    player->remove_PlaybackEnded(endHandler);
    player->Stop();
    StartCoroutine(StopRoutine());
}

Nuvra::Vorpex::ManagedEnumerator CutsceneVideoPlayer::StopRoutine()
{
    // The last frame stays hidden behind the cover while the objects go.
    if (player != nullptr)
        player->Pause();
    SetObjectActive(screenObject, false);
    SetObjectActive(videoObject, false);
    co_yield nullptr;
}

void CutsceneVideoPlayer::OnPlaybackEnded(Video::VideoPlayer* ended)
{
    // Each Play adds the handler again, so it is taken off here to keep one end report per
    // playback.
    if (ended != nullptr)
        ended->remove_PlaybackEnded(endHandler);
    Finish();
}

void CutsceneVideoPlayer::Finish()
{
    CutsceneDirector* director = CutsceneDirector::get_Instance();
    if (NuvraEngine::Obj<CutsceneDirector>(director))
        director->Finish();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CutsceneVideoPlayer, "Game", "CutsceneVideoPlayer", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(videoObject, kFieldPublic)
    VORPEX_FIELD(screenObject, kFieldPublic)
    VORPEX_FIELD(folder, kFieldPublic)
    VORPEX_FIELD(extension, kFieldPublic)
    VORPEX_FIELD(player, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(initialised, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unsupported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(endHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnPlaybackEnded)
VORPEX_END_CLASS()
