/*
 * Plays one movie at a time over the paused engine and gives the engine back when it ends.
 * StartFullScreenVideo finishes a playback already up, then makes one of two kinds and keeps it in
 * a static shared pointer. initAndPlay pauses the engine at once but queues actuallyStartTheMovie
 * for a later turn; the movie's end, a failure or a cancelling touch then leads to finish. finish
 * takes down views and player, clears the static pointer and resumes the engine once per playback.
 * It can release the object whose callback is running, so callers touch no member after it.
 */
#include "Classes/Video/FullScreenVideo.h"

#include "Classes/NotificationCenter.h"
#include "Classes/NuvraAppController.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellPlatform.h"
#include "Classes/UI/NuvraViewControllerBase.h"
#include "Classes/UI/ViewControllerListeners.h"
#include "Kits/Video/Media/MediaMainQueue.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Platform/TouchTracking.h"

namespace Nuvra
{
using namespace Media;

namespace
{
// These references keep a started playback alive until its finish clears them.
// StartFullScreenVideo finishes both kinds before making a new one, so at most one of the two is
// set.
std::shared_ptr<MPVideoPlayback> s_CurrentMP;
std::shared_ptr<AVKitVideoPlayback> s_CurrentAVKit;
// Only a positive answer is kept: false means either not asked yet or not present, and InitClass
// asks again.
bool s_PlayerViewControllerClassKnown = false;
std::string s_StartupVideo;

// On the run loop after the caller returns; without a host controller (a
// test of the playback alone) on the media layer's next turn.
void OnNextRunLoopTurn(std::function<void()> call)
{
    if (NuvraAppController* host = GetShellViewHost())
        host->GetPlatform().PerformOnMainRunLoop(std::move(call));
    else
        PostToMediaMainQueue(std::move(call));
}

void FitToRoot(ShellView& view)
{
    float width = 0.0f, height = 0.0f;
    GetRootViewBounds(width, height);
    view.SetFrame(0.0f, 0.0f, width, height);
}

VideoSize RootSize()
{
    VideoSize size;
    GetRootViewBounds(size.width, size.height);
    return size;
}

void PauseEngineForVideo()
{
    VideoEngineSetPause(true);
    PrintConsole("Full-screen video: engine paused\n");
}

void ResumeEngineAfterVideo()
{
    // A playback can finish after something else has already resumed the engine; the test avoids a
    // second resume and a misleading log line.
    if (VideoEngineIsPaused())
    {
        VideoEngineSetPause(false);
        PrintConsole("Full-screen video: engine resumed\n");
    }
}
} // namespace

// Must pick its target by the same test as VideoEngineIsPaused, or a resume would look at one
// pause state and change another.
void VideoEngineSetPause(bool paused)
{
    if (NuvraAppController* host = GetShellViewHost())
        host->GetEngine().SetPause(paused);
    else
        EngineSetPause(paused);
}

bool VideoEngineIsPaused()
{
    if (NuvraAppController* host = GetShellViewHost())
        return host->GetEngine().IsPaused();
    return EngineIsPaused();
}

// --- CancelOnTouchView ---------------------------------------------------------------------

CancelOnTouchView::CancelOnTouchView(std::function<void()> block) : onTouch(std::move(block))
{
    FitToRoot(*this);
    // Zero alpha keeps the movie visible, since in the player view controller form this view lies
    // over it.
    m_BackgroundColor = MediaColor{0.0f, 0.0f, 0.0f, 0.0f};
}

bool CancelOnTouchView::HandleTouch(int32_t phase)
{
    if (phase == kTouchEnded && onTouch)
    {
        // The block may end the playback that owns this view: run a copy and
        // touch nothing of the view afterwards.
        const std::function<void()> block = onTouch;
        block();
    }
    return true;
}

void CancelOnTouchView::onNuvraUpdateViewLayout()
{
    FitToRoot(*this);
    // In the movie-player form the movie view is a child of this view, so it has to follow the new
    // root size as well.
    for (ShellView* each : GetSubviews())
        FitToRoot(*each);
}

// --- MPVideoPlayback -----------------------------------------------------------------------

std::shared_ptr<MPVideoPlayback> MPVideoPlayback::initAndPlay(const std::string& url, const MediaColor& bgColor,
                                                              int32_t controls, int32_t scaling, bool cancelOnTouch)
{
    // The constructor is private, which rules out make_shared; owning the object from the start is
    // what lets weak_from_this work later.
    std::shared_ptr<MPVideoPlayback> playback(new MPVideoPlayback());
    ConnectMediaLayerToShell();
    // The pause takes effect now although the movie starts a turn later. finish lifts it even when
    // the movie never gets to start.
    PauseEngineForVideo();
    playback->m_BgColor = bgColor;
    playback->m_ControlMode = controls;
    playback->m_ScalingMode = scaling;
    playback->m_CancelOnTouch = cancelOnTouch;
    // A strong reference stored in the notification centre would keep the playback alive until
    // something called finish, and releasing the last outside reference would no longer end it.
    std::weak_ptr<MPVideoPlayback> weak = playback;
    ViewControllerListener listener;
    listener.m_ViewDidLayoutSubviews = [weak](const void*) {
        if (std::shared_ptr<MPVideoPlayback> alive = weak.lock())
            alive->viewDidLayoutSubviews();
    };
    RegisterViewControllerListener(playback.get(), listener);
    // The scheduled call holds the playback until it has run.
    OnNextRunLoopTurn([playback, url] { playback->actuallyStartTheMovie(url); });
    return playback;
}

// Covers a playback released without an explicit end, which would otherwise leave the engine
// paused and observers registered under a dead address.
MPVideoPlayback::~MPVideoPlayback()
{
    finish();
}

void MPVideoPlayback::actuallyStartTheMovie(const std::string& url)
{
    // finish may have run between initAndPlay and this turn, for example when a second start
    // request came in. The queued call still holds the object, but must not put a movie over an
    // engine already resumed.
    if (m_Finished)
        return;
    m_MoviePlayer = MoviePlayerController::Create(url);
    if (m_MoviePlayer == nullptr)
    {
        // Nothing would ever end a playback that never started.
        ErrorString(("Full-screen video: the movie at '" + url + "' cannot be opened").c_str());
        finish();
        return;
    }
    m_MoviePlayer->SetBackgroundColor(m_BgColor);
    m_MoviePlayer->PrepareToPlay();
    m_MoviePlayer->SetControlStyle(m_ControlMode);
    m_MoviePlayer->SetScalingMode(m_ScalingMode);
    // Each post runs the observers found at its start: each callback checks
    // that the playback and its controller are still there.
    std::weak_ptr<MPVideoPlayback> weak = weak_from_this();
    // Used only for comparison, never dereferenced: it filters out notifications from other movie
    // players and late ones for a controller already dropped.
    const MoviePlayerController* movie = m_MoviePlayer.get();
    // The observers are added under this as owner, the key StopObserving removes them by. Each
    // handler is a member pointer called on the locked reference, so the object stays alive during
    // the call.
    auto observe = [this, weak, movie](const char* name, void (MPVideoPlayback::*handler)()) {
        GetNotificationCenter().AddObserver(this, name, [weak, movie, handler](const void* object) {
            std::shared_ptr<MPVideoPlayback> alive = weak.lock();
            if (alive != nullptr && object == movie && alive->m_MoviePlayer.get() == movie)
                ((*alive).*handler)();
        });
    };
    observe(kMoviePlayerPlaybackDidFinish, &MPVideoPlayback::moviePlayBackDidFinish);
    observe(kMoviePlayerDidExitFullscreen, &MPVideoPlayback::moviePlayBackDidExitFullscreen);
    observe(kMoviePlayerSourceTypeAvailable, &MPVideoPlayback::moviePlayBackSourceTypeAvailable);
    observe(kMoviePlayerMediaTypesAvailable, &MPVideoPlayback::moviePlayBackMediaTypesAvailable);
    observe(kMoviePlayerNaturalSizeAvailable, &MPVideoPlayback::moviePlayBackNaturalSizeAvailable);
    // From any sender.
    GetNotificationCenter().AddObserver(this, kMediaAudioRouteChanged, [weak](const void*) {
        if (std::shared_ptr<MPVideoPlayback> alive = weak.lock())
            alive->audioRouteChanged();
    });
    m_MovieView = std::make_unique<MovieView>(*m_MoviePlayer);
    m_MovieView->m_BackgroundColor = m_BgColor;
    // Inside a cancel view the touch is the cancel view's: the movie view
    // draws no controls that would want it.
    m_MovieView->m_TakesTouches = !m_CancelOnTouch;
    FitToRoot(*m_MovieView);
    if (m_CancelOnTouch)
    {
        // Captures nothing and looks up the current playback when touched, so the view holds no
        // reference back to its owner and a touch with none current does nothing.
        m_CancelOnTouchView = std::make_unique<CancelOnTouchView>([] {
            if (MPVideoPlayback* current = GetCurrentMPVideoPlayback())
                current->finish();
        });
        m_CancelOnTouchView->AddSubview(m_MovieView.get());
        AddSubviewToRootView(m_CancelOnTouchView.get());
    }
    else
    {
        AddSubviewToRootView(m_MovieView.get());
    }
    // The controller plays once prepared, as it does by itself.
    m_MoviePlayer->Play();
}

void MPVideoPlayback::StopObserving()
{
    GetNotificationCenter().RemoveObserver(this);
}

void MPVideoPlayback::moviePlayBackDidFinish()
{
    // The reason only decides whether an error is logged; the playback ends either way.
    if (m_MoviePlayer != nullptr && m_MoviePlayer->GetFinishReason() == kMovieFinishReasonPlaybackError)
        ErrorString("Full-screen video: the movie cannot be played");
    finish();
}

void MPVideoPlayback::moviePlayBackDidExitFullscreen()
{
    finish();
}

void MPVideoPlayback::moviePlayBackSourceTypeAvailable()
{
    if (m_MoviePlayer != nullptr && m_MoviePlayer->GetSourceType() == kMovieSourceTypeUnknown)
    {
        // Left alone the engine would stay paused for good.
        ErrorString("Full-screen video: the movie cannot be opened");
        finish();
    }
}

void MPVideoPlayback::moviePlayBackMediaTypesAvailable()
{
    // With neither sound nor picture there is nothing to play, so the engine is let go at once.
    if (m_MoviePlayer != nullptr && m_MoviePlayer->GetMediaTypes() == kMovieMediaTypeNone)
        finish();
}

void MPVideoPlayback::moviePlayBackNaturalSizeAvailable()
{
    if (m_MoviePlayer == nullptr)
        return;
    const VideoSize natural{m_MoviePlayer->GetNaturalWidth(), m_MoviePlayer->GetNaturalHeight()};
    // Only aspect fit is raised to aspect fill; a caller's fill, aspect fill or none stays as
    // asked. Once raised, m_ScalingMode no longer matches, so a repeated size notification changes
    // nothing.
    if (VideoPlayer::CheckScalingModeAspectFill(natural, RootSize()) && m_ScalingMode == kMovieScalingModeAspectFit)
    {
        m_ScalingMode = kMovieScalingModeAspectFill;
        m_MoviePlayer->SetScalingMode(m_ScalingMode);
    }
}

void MPVideoPlayback::audioRouteChanged()
{
    if (m_MoviePlayer != nullptr)
        m_MoviePlayer->Play();
}

void MPVideoPlayback::viewDidLayoutSubviews()
{
    // The layout listener is registered before the movie view exists, so a layout event can arrive
    // with no view to fit.
    if (m_MovieView != nullptr)
        FitToRoot(*m_MovieView);
}

bool MPVideoPlayback::doneButtonPressed()
{
    if (m_MoviePlayer == nullptr || m_ControlMode == kMovieControlStyleNone)
        return false;
    // finish is left to the handler of the exit notification. That handler may release this
    // object, so only a constant is returned afterwards.
    m_MoviePlayer->ExitFullscreen();
    return true;
}

void MPVideoPlayback::finish()
{
    // Clearing the current playback may drop the last reference to this
    // object while finish runs: hold it until the end, the lock included
    // (null in the destructor).
    std::shared_ptr<MPVideoPlayback> keep = weak_from_this().lock();
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    // Set before the tear-down so that a start still waiting in the queue returns without doing
    // anything.
    m_Finished = true;
    // Movie observers exist only once there is a controller. They go before Pause and Stop, so a
    // notification those calls post cannot come back into finish.
    if (m_MoviePlayer != nullptr)
        StopObserving();
    // The movie view's parent is either the root or the cancel view, so it is detached by itself
    // before the cancel view is destroyed.
    if (m_MovieView != nullptr)
        m_MovieView->RemoveFromSuperview();
    if (m_CancelOnTouchView != nullptr)
        m_CancelOnTouchView->RemoveFromSuperview();
    m_CancelOnTouchView.reset();
    if (m_MoviePlayer != nullptr)
    {
        m_MoviePlayer->Pause();
        m_MoviePlayer->Stop();
        // The view reads the controller's frames: it goes first.
        m_MovieView.reset();
        m_MoviePlayer.reset();
    }
    // The comparison keeps the late release of an older playback from clearing a newer one.
    if (s_CurrentMP.get() == this)
        s_CurrentMP.reset();
    // Runs even when no controller was ever made, because initAndPlay registers the listener
    // before the movie is opened.
    UnregisterViewControllerListener(this);
    // Only the first finish lets the engine go: a later one (the release
    // after an end) must not undo a pause someone else has made since.
    if (!m_EngineResumed)
    {
        m_EngineResumed = true;
        ResumeEngineAfterVideo();
    }
}

// --- AVKitVideoPlayback --------------------------------------------------------------------

void PlayerViewController::DidDismiss()
{
    if (m_TransitioningDelegate != nullptr)
        m_TransitioningDelegate->animationControllerForDismissedController(this);
}

int32_t PlayerViewController::supportedInterfaceOrientations() const
{
    NuvraAppController* host = GetShellViewHost();
    if (host != nullptr && host->rootViewController() != nullptr)
        return host->rootViewController()->supportedInterfaceOrientations();
    return kAppSupportedInterfaceOrientations;
}

void AVKitVideoPlayback::InitClass()
{
    if (s_PlayerViewControllerClassKnown)
        return;
    s_PlayerViewControllerClassKnown = MediaHasPlayerViewController();
}

bool AVKitVideoPlayback::IsSupported()
{
    InitClass();
    return s_PlayerViewControllerClassKnown;
}

void AVKitVideoPlayback::ResetClassForTests()
{
    s_PlayerViewControllerClassKnown = false;
}

std::shared_ptr<AVKitVideoPlayback> AVKitVideoPlayback::initAndPlay(const std::string& url, const MediaColor& bgColor,
                                                                    bool showControls, const std::string& videoGravity,
                                                                    bool cancelOnTouch)
{
    std::shared_ptr<AVKitVideoPlayback> playback(new AVKitVideoPlayback());
    ConnectMediaLayerToShell();
    PauseEngineForVideo();
    playback->m_BgColor = bgColor;
    playback->m_ShowControls = showControls;
    playback->m_VideoGravity = videoGravity;
    playback->m_CancelOnTouch = cancelOnTouch;
    OnNextRunLoopTurn([playback, url] { playback->actuallyStartTheMovie(url); });
    return playback;
}

AVKitVideoPlayback::~AVKitVideoPlayback()
{
    finish();
}

void AVKitVideoPlayback::actuallyStartTheMovie(const std::string& url)
{
    if (m_Finished)
        return;
    InitClass();
    // The controller is only built here and is presented in onPlayerReady, so a movie that fails
    // to load never covers the game.
    m_VideoViewController = std::make_unique<PlayerViewController>();
    m_VideoViewController->m_ShowsPlaybackControls = m_ShowControls;
    m_VideoViewController->m_View.m_BackgroundColor = m_BgColor;
    m_VideoViewController->m_View.setVideoGravity(m_VideoGravity);
    // A raw pointer back to this playback; finish clears it before the controller is dismissed or
    // destroyed.
    m_VideoViewController->m_TransitioningDelegate = this;
    if (m_CancelOnTouch)
    {
        m_CancelOnTouchView = std::make_unique<CancelOnTouchView>([] {
            if (AVKitVideoPlayback* current = GetCurrentAVKitVideoPlayback())
                current->finish();
        });
        m_VideoViewController->m_View.AddSubview(m_CancelOnTouchView.get());
    }
    m_VideoPlayer = std::make_unique<VideoPlayer>();
    // The player and the playback now refer to each other. finish breaks the circle by dropping
    // the player, so letting go of the outside references is not enough to end a playback.
    m_VideoPlayer->setDelegate(shared_from_this());
    if (!m_VideoPlayer->loadVideo(url))
    {
        // Nothing would ever end a playback that never started.
        ErrorString(("Full-screen video: the movie at '" + url + "' cannot be opened").c_str());
        finish();
    }
}

void AVKitVideoPlayback::onPlayerReady()
{
    // Both are null once finish has run, so a late ready event is ignored.
    if (m_VideoViewController == nullptr || m_VideoPlayer == nullptr)
        return;
    VideoPlayerView& view = m_VideoViewController->m_View;
    view.setPlayer(m_VideoPlayer->player());
    // Only the plain aspect gravity is raised, as in the movie-player form; a stretched picture
    // stays stretched.
    if (VideoPlayer::CheckScalingModeAspectFill(m_VideoPlayer->videoSize(), RootSize()) &&
        view.videoGravity() == kVideoGravityResizeAspect)
    {
        m_VideoGravity = kVideoGravityResizeAspectFill;
        view.setVideoGravity(m_VideoGravity);
    }
    m_VideoPlayer->playVideoPlayer();
    ShellPresentedController* top = GetTopMostPresentedController();
    // Ready may be reported more than once: the first test covers a controller already on top, the
    // second one whose presentation is still under way.
    if (top != m_VideoViewController.get() && !m_VideoViewController->m_BeingPresented)
        PresentController(m_VideoViewController.get());
}

void AVKitVideoPlayback::onPlayerDidFinishPlayingVideo()
{
    finish();
}

void AVKitVideoPlayback::onPlayerError(const MediaError*)
{
    finish();
}

// Reached through DidDismiss when the controller goes away by itself or by Done. Null selects the
// default animation.
void* AVKitVideoPlayback::animationControllerForDismissedController(const ShellPresentedController* dismissed)
{
    if (dismissed != nullptr && dismissed == m_VideoViewController.get())
        finish();
    return nullptr;
}

void AVKitVideoPlayback::handleTap(int32_t state)
{
    constexpr int32_t kGestureEnded = 3;
    if (m_CancelOnTouch && state == kGestureEnded)
        finish();
}

bool AVKitVideoPlayback::doneButtonPressed()
{
    // While the movie is still loading the controller is not presented, so Done answers false
    // until onPlayerReady has put it on top.
    if (m_VideoViewController == nullptr || !m_ShowControls ||
        GetTopMostPresentedController() != m_VideoViewController.get())
        return false;
    // Done dismisses the controller; its dismissal ends the playback.
    DismissPresentedController();
    return true;
}

void AVKitVideoPlayback::finish()
{
    // Declared before the guard so that it is destroyed after it: the mutex is unlocked before the
    // last reference can take it away.
    std::shared_ptr<AVKitVideoPlayback> keep = weak_from_this().lock();
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_Finished = true;
    if (m_VideoViewController != nullptr)
    {
        // Dismissing here must not come back into finish through the delegate.
        m_VideoViewController->m_TransitioningDelegate = nullptr;
        // Dismisses only a controller that is on top and not already leaving, so an end caused by
        // a dismissal does not start another and a different controller on top is left alone.
        if (GetTopMostPresentedController() == m_VideoViewController.get() &&
            !m_VideoViewController->m_BeingDismissed)
            DismissPresentedController();
    }
    if (m_CancelOnTouchView != nullptr)
        m_CancelOnTouchView->RemoveFromSuperview();
    if (m_VideoPlayer != nullptr)
        m_VideoPlayer->unloadPlayer();
    m_CancelOnTouchView.reset();
    // The player holds this object as its delegate: dropping it may drop
    // the last reference but for keep.
    std::unique_ptr<VideoPlayer> player = std::move(m_VideoPlayer);
    player.reset();
    m_VideoViewController.reset();
    if (s_CurrentAVKit.get() == this)
        s_CurrentAVKit.reset();
    if (!m_EngineResumed)
    {
        m_EngineResumed = true;
        ResumeEngineAfterVideo();
    }
}

// --- The start request -----------------------------------------------------------------------

MPVideoPlayback* GetCurrentMPVideoPlayback()
{
    return s_CurrentMP.get();
}

AVKitVideoPlayback* GetCurrentAVKitVideoPlayback()
{
    return s_CurrentAVKit.get();
}

bool StartFullScreenVideo(const std::string& url, const MediaColor& color, int32_t controls, int32_t scaling,
                          bool cancelOnTouch)
{
    // A playback already up ends first: replacing it would resume the
    // engine under the new one.
    if (s_CurrentMP != nullptr)
        s_CurrentMP->finish();
    if (s_CurrentAVKit != nullptr)
        s_CurrentAVKit->finish();
    if (AVKitVideoPlayback::IsSupported())
    {
        // Modes 2 and 3 map to aspect fill and plain resize; 0 and 1 both become the aspect
        // gravity. A request for no scaling is therefore also shown aspect-fitted, and
        // onPlayerReady may still raise it to aspect fill.
        const char* gravity = scaling == kMovieScalingModeAspectFill ? kVideoGravityResizeAspectFill
                              : scaling == kMovieScalingModeFill     ? kVideoGravityResize
                                                                     : kVideoGravityResizeAspect;
        // This form knows controls only as shown or hidden, so every style other than none gives
        // the same result.
        s_CurrentAVKit = AVKitVideoPlayback::initAndPlay(url, color, controls != kMovieControlStyleNone, gravity,
                                                         cancelOnTouch);
        return s_CurrentAVKit != nullptr;
    }
    s_CurrentMP = MPVideoPlayback::initAndPlay(url, color, controls, scaling, cancelOnTouch);
    return s_CurrentMP != nullptr;
}

bool IsFullScreenVideoPlaying()
{
    // True from the start request on, before the first picture is up, until finish clears the
    // pointer.
    return s_CurrentMP != nullptr || s_CurrentAVKit != nullptr;
}

bool PressFullScreenVideoDone()
{
    if (s_CurrentMP != nullptr)
        return s_CurrentMP->doneButtonPressed();
    if (s_CurrentAVKit != nullptr)
        return s_CurrentAVKit->doneButtonPressed();
    return false;
}

void SetStartupVideo(const std::string& pathOrURL)
{
    s_StartupVideo = pathOrURL;
}

void StartStartupVideo(const std::string& dataFolder)
{
    if (s_StartupVideo.empty())
        return;
    // Taken and cleared before the start, so a second call plays nothing.
    const std::string request = s_StartupVideo;
    s_StartupVideo.clear();
    std::string url = request;
    // With the data folder "/game/Data", "intro.mp4" becomes "/game/Data/intro.mp4" and
    // "/clips/a.mp4" stays as it is, both then turned into file URLs; text holding "://" is passed
    // on unchanged. The early return on empty text makes front() valid here.
    if (request.find("://") == std::string::npos)
        url = MediaFileURL(request.front() == '/' ? request : dataFolder + "/" + request);
    PrintConsole("Full-screen video: playing %s\n", request.c_str());
    // Plays on opaque black and cancels on touch, so the player can skip the clip with one ended
    // touch.
    StartFullScreenVideo(url, MediaColor{0.0f, 0.0f, 0.0f, 1.0f}, kMovieControlStyleFullscreen,
                         kMovieScalingModeAspectFit, true);
}
} // namespace Nuvra
