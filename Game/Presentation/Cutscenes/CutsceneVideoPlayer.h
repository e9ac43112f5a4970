#pragma once
// CutsceneVideoPlayer: the director's view of the video plugin. It finds
// the plugin's player component on `videoObject`, loads clips by name from
// the streaming-assets folder, plays, pauses and stops them, and hands the
// end of playback to the live director. Without the plugin component every
// operation is inert and Play reports the end at once, so the director
// never waits on a clip that cannot play.

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace Video
{
class VideoPlayer;
class VideoEndHandler;
} // namespace Video

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CutsceneVideoPlayer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CutsceneVideoPlayer, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    // Looks up the plugin component the first time only (also after a
    // miss, which it reports once); true from then on.
    bool EnsureInitialised();
    bool get_IsUnsupported() const { return unsupported; }
    // `folder` empty: the streaming-assets folder itself.
    System::String* BuildPath(System::String* name);
    void Load(System::String* name);
    bool get_IsLoading();
    void Play(System::String* name);
    void SetPaused(bool paused);
    void Stop();
    Nuvra::Vorpex::ManagedEnumerator StopRoutine();
    void OnPlaybackEnded(Video::VideoPlayer* player);

    // --- Serialized data, in stored order ---------------------------------------------
    NuvraEngine::GameObject* videoObject;
    NuvraEngine::GameObject* screenObject;
    System::String* folder;
    System::String* extension;
    Video::VideoPlayer* player;
    bool initialised;
    bool unsupported;
    Video::VideoEndHandler* endHandler;

private:
    void Finish();
};
} // namespace Game
