#pragma once
// The video player component (managed class "Video.VideoPlayer"): loads a
// clip file by path without holding up the frame, plays, pauses and stops
// it, and reports the end of playback to its subscribers. Its current
// player object offers the frame as a texture with a vertical-flip flag;
// with screenMode set the frame is also drawn over the whole screen while
// the component is enabled and the clip plays or is paused.
//
//   player->Load(path);
//   player->add_PlaybackEnded(handler);      // removal: the same target and method
//   player->Play();
//   ... once the clip has played to its end, handler(player) runs once.
//
// Frames are paced by unscaled time. A clip that failed to load reports its
// end at the first update after Play, so nobody waits for it forever.

#include "Platform/Vorpex/Delegate.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace Video
{
class VideoPlayer;

class VideoEndHandler : public System::MulticastDelegate
{
    VORPEX_CLASS(VideoEndHandler, System::MulticastDelegate)
    void Invoke(VideoPlayer* player);
};

// The clip being played: its frame and how to show it.
class VideoClipPlayer : public System::Object
{
    VORPEX_CLASS(VideoClipPlayer, System::Object)

    // The texture of the frame shown; null while there is none.
    NuvraEngine::Texture2D* get_CurrentTexture();
    // True: the texture's rows run top-down, so whoever shows it flips it.
    bool get_VerticalFlip();
    // A player whose component was never destroyed (so never released it)
    // gives its native clip back when it is collected.
    void Finalize();
    // Frees the native clip and its texture now; later calls do nothing.
    void ReleasePlayback();

    void* m_Playback; // the native clip (ClipPlayback), not a managed reference
};

class VideoPlayer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(VideoPlayer, NuvraEngine::ScriptBehaviour)

    void ManagedConstructor() override;
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void Update();

    void Load(System::String* path);
    bool get_IsLoading();
    void Play();
    void Pause();
    // Ends playback without an end report and hides the picture.
    void Stop();
    bool get_IsPlaying();
    VideoClipPlayer* get_CurrentPlayer();

    void add_PlaybackEnded(VideoEndHandler* handler);
    void remove_PlaybackEnded(VideoEndHandler* handler);

    // Draw the frame over the screen (else only keep the texture).
    bool screenMode;
    VideoEndHandler* playbackEnded;
    VideoClipPlayer* player;
};
} // namespace Video

namespace Nuvra::Video
{
// The clock the players pace frames by: unscaled time unless a test
// installs its own. Null restores the default.
using VideoTimeSource = double (*)();
void SetVideoTimeSource(VideoTimeSource source);
} // namespace Nuvra::Video
