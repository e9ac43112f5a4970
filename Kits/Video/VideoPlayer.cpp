/*
 * Implements a script component that drives a native clip through a managed holder object. The
 * component's constructor makes both; enabling and disabling move the clip on and off the screen
 * list, Update advances it by the shared clock, and OnDestroy frees it, with the holder's
 * finalizer as the fallback. Calls reach the clip through PlaybackOf, so after the release they do
 * nothing or answer null or false.
 */
#include "Kits/Video/VideoPlayer.h"

#include "Kits/Video/ClipPlayback.h"
#include "Kits/Video/VideoModule.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/ManagedExceptionLog.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Nuvra::Video
{
namespace
{
VideoTimeSource s_TimeSource = nullptr;

// Play, Pause and Update all pass the clip times from here, so they stay on one time line. Without
// an installed source or a time manager the time stands at 0.
double Now()
{
    if (s_TimeSource != nullptr)
        return s_TimeSource();
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetUnscaledTime() : 0.0;
}
} // namespace

void SetVideoTimeSource(VideoTimeSource source)
{
    s_TimeSource = source;
}
} // namespace Nuvra::Video

namespace Video
{
namespace
{
using Nuvra::Video::ClipPlayback;

// Null covers two cases: a component without a holder, and a holder whose clip was already
// released. The cast relies on m_Playback being set from nothing but a ClipPlayback.
ClipPlayback* PlaybackOf(VideoClipPlayer* player)
{
    return player != nullptr ? static_cast<ClipPlayback*>(player->m_Playback) : nullptr;
}
} // namespace

void VideoEndHandler::Invoke(VideoPlayer* player)
{
    // The array carries the address of the argument variable, not the object pointer itself.
    void* arguments[] = {&player};
    DynamicInvoke(arguments);
}

NuvraEngine::Texture2D* VideoClipPlayer::get_CurrentTexture()
{
    ClipPlayback* playback = PlaybackOf(this);
    Nuvra::Texture2D* texture = playback != nullptr ? playback->GetTexture() : nullptr;
    // The wrapper of a native Texture2D is of the managed Texture2D class.
    return static_cast<NuvraEngine::Texture2D*>(Nuvra::GetOrCreateScriptingWrapper(texture));
}

bool VideoClipPlayer::get_VerticalFlip()
{
    ClipPlayback* playback = PlaybackOf(this);
    return playback != nullptr && playback->GetVerticalFlip();
}

void VideoClipPlayer::Finalize()
{
    ReleasePlayback();
}

void VideoClipPlayer::ReleasePlayback()
{
    ClipPlayback* playback = PlaybackOf(this);
    if (playback == nullptr)
        return;
    // The clip leaves the screen list before it is deleted, because the overlay dereferences each
    // listed pointer. Clearing the field makes a second call return early, as when Finalize
    // follows OnDestroy.
    Nuvra::Video::RemoveScreenClip(playback);
    m_Playback = nullptr;
    NUVRA_DELETE(playback, Nuvra::kMemTexture);
}

void VideoPlayer::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    screenMode = true;
    playbackEnded = nullptr;
    player = Nuvra::Vorpex::New<VideoClipPlayer>();
    // The memory label has to match the one ReleasePlayback passes to NUVRA_DELETE.
    player->m_Playback = NUVRA_NEW(ClipPlayback, Nuvra::kMemTexture)();
}

void VideoPlayer::OnEnable()
{
    // screenMode is read at this point alone, so a change made while the component is enabled
    // shows at the next enable.
    if (screenMode)
        if (ClipPlayback* playback = PlaybackOf(player))
            Nuvra::Video::AddScreenClip(playback);
}

void VideoPlayer::OnDisable()
{
    // Removal does not ask for screenMode, which may have changed since OnEnable; removing a clip
    // that is not listed changes nothing.
    if (ClipPlayback* playback = PlaybackOf(player))
        Nuvra::Video::RemoveScreenClip(playback);
}

void VideoPlayer::OnDestroy()
{
    // The texture goes with the component, not whenever the collector runs.
    if (player != nullptr)
        player->ReleasePlayback();
}

void VideoPlayer::Update()
{
    ClipPlayback* playback = PlaybackOf(player);
    // A true result from the clip's Update is what sets off the end report; on other frames the
    // method stops here.
    if (playback == nullptr || !playback->Update(Nuvra::Video::Now()))
        return;
    // The handlers are those subscribed now: delegates never change, so a
    // handler that unsubscribes itself does not stop the ones after it.
    VideoEndHandler* handlers = playbackEnded;
    if (handlers == nullptr)
        return;
    try
    {
        // The clip is not touched after this call, so a handler may load another one or release
        // this one.
        handlers->Invoke(this);
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        // A managed exception from a handler ends here as a log entry tied to this component, and
        // does not leave Update.
        Nuvra::LogManagedException(raised.GetException(), GetInstanceID(), "");
    }
}

void VideoPlayer::Load(System::String* path)
{
    ClipPlayback* playback = PlaybackOf(player);
    if (playback == nullptr)
        return;
    // A null path is reported and leaves the current clip as it was.
    if (path == nullptr)
    {
        ErrorString("VideoPlayer.Load: no path was given");
        return;
    }
    // The UTF-8 string is a temporary that lives until this statement ends, so the pointer is
    // valid only during the call.
    playback->Load(Nuvra::Vorpex::StringToUtf8(path).c_str());
}

bool VideoPlayer::get_IsLoading()
{
    ClipPlayback* playback = PlaybackOf(player);
    return playback != nullptr && playback->IsLoading();
}

void VideoPlayer::Play()
{
    if (ClipPlayback* playback = PlaybackOf(player))
        playback->Play(Nuvra::Video::Now());
}

void VideoPlayer::Pause()
{
    if (ClipPlayback* playback = PlaybackOf(player))
        playback->Pause(Nuvra::Video::Now());
}

void VideoPlayer::Stop()
{
    if (ClipPlayback* playback = PlaybackOf(player))
        playback->Stop();
}

bool VideoPlayer::get_IsPlaying()
{
    ClipPlayback* playback = PlaybackOf(player);
    return playback != nullptr && playback->GetState() == ClipPlayback::State::kPlaying;
}

VideoClipPlayer* VideoPlayer::get_CurrentPlayer()
{
    return player;
}

void VideoPlayer::add_PlaybackEnded(VideoEndHandler* handler)
{
    // Combine returns the joined delegate and leaves its operands alone, hence the assignment. The
    // first handler is joined to null and becomes the whole list.
    playbackEnded = static_cast<VideoEndHandler*>(System::Delegate::Combine(playbackEnded, handler));
}

void VideoPlayer::remove_PlaybackEnded(VideoEndHandler* handler)
{
    // Taking out the last subscriber leaves null, which Update tests for before invoking.
    playbackEnded = static_cast<VideoEndHandler*>(System::Delegate::Remove(playbackEnded, handler));
}
} // namespace Video

using NuvraEngine::kGameScriptImageName;

// These tables name the members registered for each class. m_Playback has no entry, in keeping
// with its being a native pointer that is not a managed reference.
VORPEX_BEGIN_CLASS(Video::VideoEndHandler, "Video", "VideoEndHandler", kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(Invoke)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Video::VideoClipPlayer, "Video", "VideoClipPlayer", kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_CurrentTexture)
    VORPEX_METHOD(get_VerticalFlip)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Video::VideoPlayer, "Video", "VideoPlayer", kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(screenMode, kFieldPublic)
    VORPEX_FIELD(playbackEnded, kFieldPrivate)
    VORPEX_FIELD(player, kFieldPrivate)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Load)
    VORPEX_METHOD(get_IsLoading)
    VORPEX_METHOD(Play)
    VORPEX_METHOD(Pause)
    VORPEX_METHOD(Stop)
    VORPEX_METHOD(get_IsPlaying)
    VORPEX_METHOD(get_CurrentPlayer)
    VORPEX_METHOD(add_PlaybackEnded)
    VORPEX_METHOD(remove_PlaybackEnded)
VORPEX_END_CLASS()
