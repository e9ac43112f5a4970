#pragma once
// Full-screen video over the paused game, in two forms: the movie-player
// form (MPVideoPlayback, a whole movie player controller) and the player
// view controller form over the shell's VideoPlayer (AVKitVideoPlayback).
// Either pauses the engine when made, starts the movie on the next turn of
// the run loop (after the caller returns), can paint a background colour,
// scale the movie, and stop at the first ended touch through a
// CancelOnTouchView. When playback ends, fails or is cancelled, finish
// removes everything it added, clears the current playback of its kind and
// lets the engine run again. finish may run any number of times.
//
//   StartFullScreenVideo(MediaFileURL(path), black, kMovieControlStyleNone,
//                        kMovieScalingModeAspectFit, true);
//
// Main thread only; finish takes the object's own lock so that an end, a
// cancel touch and the last release never interleave their tear-down.

#include "Classes/Video/ShellViews.h"
#include "Classes/Video/VideoPlayer.h"
#include "Kits/Video/Media/MoviePlayerController.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Nuvra
{
class CancelOnTouchView final : public ShellView
{
public:
    explicit CancelOnTouchView(std::function<void()> onTouch);
    // Began, moved and cancelled touches are swallowed; an ended one runs onTouch.
    bool HandleTouch(int32_t phase) override;
    void onNuvraUpdateViewLayout() override;

    std::function<void()> onTouch;
};

// The movie player controller's view: its current frame by its scaling mode.
class MovieView final : public ShellView
{
public:
    explicit MovieView(Media::MoviePlayerController& movie) : m_Movie(movie) {}
    const uint8_t* CurrentPicture(uint32_t& width, uint32_t& height) override
    {
        return m_Movie.DecodeFrameAtCurrentTime(width, height);
    }
    int32_t GetPictureScaling() const override { return m_Movie.GetScalingMode(); }

private:
    Media::MoviePlayerController& m_Movie;
};

class MPVideoPlayback : public std::enable_shared_from_this<MPVideoPlayback>
{
public:
    static std::shared_ptr<MPVideoPlayback> initAndPlay(const std::string& url, const Media::MediaColor& bgColor,
                                                        int32_t controls, int32_t scaling, bool cancelOnTouch);
    ~MPVideoPlayback();

    void finish();
    void actuallyStartTheMovie(const std::string& url);
    void moviePlayBackDidFinish();
    void moviePlayBackDidExitFullscreen();
    void moviePlayBackSourceTypeAvailable();
    void moviePlayBackMediaTypesAvailable();
    void moviePlayBackNaturalSizeAvailable();
    void audioRouteChanged();
    void viewDidLayoutSubviews();
    // The Done button of the controls, when they are shown.
    bool doneButtonPressed();

    Media::MoviePlayerController* moviePlayer() const { return m_MoviePlayer.get(); }
    MovieView* movieView() const { return m_MovieView.get(); }
    CancelOnTouchView* cancelOnTouchView() const { return m_CancelOnTouchView.get(); }
    int32_t scalingMode() const { return m_ScalingMode; }

private:
    MPVideoPlayback() = default;
    void StopObserving();

    std::recursive_mutex m_Lock;
    std::unique_ptr<Media::MoviePlayerController> m_MoviePlayer;
    std::unique_ptr<MovieView> m_MovieView;
    std::unique_ptr<CancelOnTouchView> m_CancelOnTouchView;
    Media::MediaColor m_BgColor;
    int32_t m_ControlMode = 0;
    int32_t m_ScalingMode = 0;
    bool m_CancelOnTouch = false;
    bool m_Finished = false;
    bool m_EngineResumed = false;
};

class AVKitVideoPlayback;

// The player view controller: a VideoPlayerView presented over the root.
class PlayerViewController final : public ShellPresentedController
{
public:
    ShellView* GetView() override { return &m_View; }
    void DidDismiss() override;
    // The application's root view controller's answer, so the movie turns
    // with the game (every orientation the application allows without one).
    int32_t supportedInterfaceOrientations() const;

    VideoPlayerView m_View;
    bool m_ShowsPlaybackControls = true;
    AVKitVideoPlayback* m_TransitioningDelegate = nullptr;
};

class AVKitVideoPlayback final : public VideoPlayerDelegate, public std::enable_shared_from_this<AVKitVideoPlayback>
{
public:
    static void InitClass();
    static bool IsSupported();
    // The class look-up starts again (tests that switch the kind off).
    static void ResetClassForTests();

    static std::shared_ptr<AVKitVideoPlayback> initAndPlay(const std::string& url, const Media::MediaColor& bgColor,
                                                           bool showControls, const std::string& videoGravity,
                                                           bool cancelOnTouch);
    ~AVKitVideoPlayback() override;

    void finish();
    void actuallyStartTheMovie(const std::string& url);
    // A tap recogniser's state; 3 is ended.
    void handleTap(int32_t state);
    void onPlayerReady() override;
    void onPlayerDidFinishPlayingVideo() override;
    void onPlayerError(const Media::MediaError* error) override;
    // Answers no animation of its own (the default).
    void* animationControllerForDismissedController(const ShellPresentedController* dismissed);
    bool doneButtonPressed();

    PlayerViewController* videoViewController() const { return m_VideoViewController.get(); }
    VideoPlayer* videoPlayer() const { return m_VideoPlayer.get(); }
    CancelOnTouchView* cancelOnTouchView() const { return m_CancelOnTouchView.get(); }
    const std::string& videoGravity() const { return m_VideoGravity; }

private:
    AVKitVideoPlayback() = default;

    std::recursive_mutex m_Lock;
    std::unique_ptr<PlayerViewController> m_VideoViewController;
    std::unique_ptr<VideoPlayer> m_VideoPlayer;
    std::unique_ptr<CancelOnTouchView> m_CancelOnTouchView;
    Media::MediaColor m_BgColor;
    std::string m_VideoGravity;
    bool m_ShowControls = false;
    bool m_CancelOnTouch = false;
    bool m_Finished = false;
    bool m_EngineResumed = false;
};

// The current playback of each kind (null when none).
MPVideoPlayback* GetCurrentMPVideoPlayback();
AVKitVideoPlayback* GetCurrentAVKitVideoPlayback();

// The start request: the player view controller form where the layer has
// one, else the movie-player form; the one made becomes the current one of
// its kind. scaling: the movie player's modes (1 aspect fit, 2 aspect fill,
// 3 fill, 0 none). False when the form could not be made.
bool StartFullScreenVideo(const std::string& url, const Media::MediaColor& color, int32_t controls, int32_t scaling,
                          bool cancelOnTouch);
// Whether a full-screen playback is current.
bool IsFullScreenVideoPlaying();
// The Done button of the current playback's controls (the Escape key);
// false when no playback with controls shown is current.
bool PressFullScreenVideoDone();

// The player program's "-video <clip>": the clip (a path in the Data
// folder, or a URL) to play before the first frame, or empty.
void SetStartupVideo(const std::string& pathOrURL);
// Called once the engine has started: plays the startup video, if any.
void StartStartupVideo(const std::string& dataFolder);

// The engine's pause as the playbacks see it: the host controller's
// engine, or the engine entry points without one.
void VideoEngineSetPause(bool paused);
bool VideoEngineIsPaused();
} // namespace Nuvra
