#pragma once
// ClipPlayback: one clip being played, the native side of the video
// player component. Load reads and checks the file on a job (through the
// engine's asynchronous reads) and decodes its first frame there; the main
// thread takes the result in at its next Update (on a stepped clock, as
// headless runs have, that Update waits the job out, so the load ends there
// whatever holds the machine's threads). Play paces the frames by
// the clock the caller passes (unscaled time): each Update shows the frame
// due at that time, skipping the ones it is late for, never waiting. The end of playback is reported once, by the Update
// at or after the last frame's time.
//
//   ClipPlayback clip;
//   clip.Load("/data/Raw/Cutscenes/intro.nvclip");
//   clip.Play(now);
//   ... each frame:
//   if (clip.Update(now)) OnEnded();
//   Texture2D* frame = clip.GetTexture();   // rows top-down: flip when drawing
//
// A clip that fails to load logs one error naming the file; played, it
// ends at the first Update after Play (so a cut-scene waiting for its end
// goes on). A damaged frame keeps the picture before it and logs once.
// Main thread only, but for the loading job, which touches only its own task.

#include "Kits/Video/Clip/ClipReader.h"
#include "Runtime/Core/Jobs/JobFence.h"

namespace Nuvra
{
class Texture2D;
}

namespace Nuvra::Video
{
struct ClipLoadTask;

// The largest clip file read, checked before the file is read whole.
constexpr uint64_t kMaxClipFileBytes = 1024ull * 1024 * 1024;

class ClipPlayback
{
public:
    enum class State
    {
        kEmpty,    // nothing loaded
        kLoading,  // the loading job has not been taken in yet
        kFailed,   // the last load failed
        kReady,    // loaded, at its first frame, not playing
        kPlaying,
        kPaused,
        kEnded,    // played to its end; holds the last frame
    };

    ClipPlayback();
    // Waits for a loading job still running.
    ~ClipPlayback();
    ClipPlayback(const ClipPlayback&) = delete;
    ClipPlayback& operator=(const ClipPlayback&) = delete;

    // Drops what was loaded (and any playback) and starts loading the file.
    void Load(const char* path);
    // True from Load until the Update that takes in the first frame or the failure.
    bool IsLoading() const;

    // Starts or resumes at now. While loading, playback starts once the
    // clip is ready (at the Update that takes it in). After the end or a
    // Stop, it starts from the first frame again.
    void Play(double now);
    // Holds the frame shown; Play resumes from it.
    void Pause(double now);
    // Ends playback without an end report and rewinds; the clip is hidden.
    void Stop();
    // Shows the frame due at now; true exactly once per playback, when it
    // has played to its end (or, for a clip that failed to load, at the
    // first Update after Play).
    bool Update(double now);

    State GetState() const { return m_State; }
    // Playing or paused: the state in which the picture is shown.
    bool IsVisible() const { return m_State == State::kPlaying || m_State == State::kPaused; }
    // Null until the first frame is ready.
    Texture2D* GetTexture() const;
    // Rows are stored top-down, bottom-up being the texture convention.
    bool GetVerticalFlip() const { return true; }
    int32_t GetShownFrame() const { return m_ShownFrame; }
    const ClipInfo& GetInfo() const { return m_Reader.GetInfo(); }
    const EngineString& GetPath() const { return m_Path; }

private:
    bool TakeLoadResult();
    void ShowFrame(uint32_t index);
    void ReleaseTexture();
    double PlayedSeconds(double now) const;

    ClipReader m_Reader;
    EngineString m_Path;
    ClipLoadTask* m_Task = nullptr;
    JobFence m_LoadFence;
    State m_State = State::kEmpty;
    int32_t m_TextureID = 0;
    int32_t m_ShownFrame = -1;
    double m_PlayedBefore = 0.0; // seconds played before the current run
    double m_RunStart = 0.0;     // clock reading at which the current run began
    bool m_PlayRequested = false;
    bool m_EndReported = false;
    bool m_FrameErrorLogged = false;
};
} // namespace Nuvra::Video
