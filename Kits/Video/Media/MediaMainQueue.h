#pragma once
// The media layer's hand-off to the main thread. Loading work runs on a
// job; its completion is queued here and runs, in the order the work was
// started, at the next RunMediaMainQueue on the main thread, which first
// waits for every piece of work started before it. Loading therefore
// always spans one turn of the shell's frame driver, and a headless run
// sees its results at the same frame every time. The same call moves the
// players' clocks on (the end of an item, its status) and posts what they
// report.
//
// Notifications go to the poster the shell installs (its notification
// centre); without one they go nowhere.
//
//   StartMediaWork(&LoadJob, task, [task] { Finish(task); });
//   ... the frame driver, every turn:
//   RunMediaMainQueue();

#include <functional>

namespace Nuvra::Media
{
using MediaJob = void (*)(void* userData);
// Runs job(userData) on a job and then completion on the main thread.
void StartMediaWork(MediaJob job, void* userData, std::function<void()> completion);
// Queues a call for the next turn with no work before it.
void PostToMediaMainQueue(std::function<void()> call);
// Main thread: waits for the work started so far, runs the completions
// and queued calls (those queued while they run wait for the next turn),
// then lets every live player move on. Answers how many calls ran.
int RunMediaMainQueue();
// Work and calls waiting for the next turn.
size_t GetPendingMediaCalls();

using MediaNotificationPoster = void (*)(const char* name, const void* object);
void SetMediaNotificationPoster(MediaNotificationPoster poster);
void PostMediaNotification(const char* name, const void* object);

// Moved on at every turn of the main queue (players).
class MediaTicking
{
public:
    MediaTicking();
    virtual ~MediaTicking();
    MediaTicking(const MediaTicking&) = delete;
    MediaTicking& operator=(const MediaTicking&) = delete;
    virtual void MediaTick() = 0;
};

// Notification names.
inline constexpr const char* kMediaPlayerItemDidPlayToEnd = "MediaPlayerItemDidPlayToEnd";
inline constexpr const char* kMediaAudioRouteChanged = "MediaAudioRouteChanged";
inline constexpr const char* kMoviePlayerPlaybackDidFinish = "MoviePlayerPlaybackDidFinish";
inline constexpr const char* kMoviePlayerDidExitFullscreen = "MoviePlayerDidExitFullscreen";
inline constexpr const char* kMoviePlayerSourceTypeAvailable = "MoviePlayerSourceTypeAvailable";
inline constexpr const char* kMoviePlayerMediaTypesAvailable = "MoviePlayerMediaTypesAvailable";
inline constexpr const char* kMoviePlayerNaturalSizeAvailable = "MoviePlayerNaturalSizeAvailable";

// Whether the layer has a player view controller kind (the full-screen
// form over the video player); on by default, tests turn it off.
bool MediaHasPlayerViewController();
void SetMediaHasPlayerViewController(bool available);
} // namespace Nuvra::Media
