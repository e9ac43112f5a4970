#pragma once
// VideoPlayer: the shell's player around one video URL. It loads the
// asset asynchronously, tells its delegate when it is ready, when the
// video has played to its end and when something failed, plays into a
// VideoPlayerView, and can instead decode the video frame by frame into
// GL textures (file URLs only).
//
//   auto player = std::make_unique<VideoPlayer>();
//   player->setDelegate(delegate);
//   player->loadVideo(MediaFileURL(path));
//   ... delegate->onPlayerReady() ...
//   player->playToTexture();
//   ... each rendered frame: GLuint texture = GLuint(player->curFrameTexture());
//
// States: empty -> loading -> half ready (item status or current item in)
// -> ready (onPlayerReady sent once) -> playing -> finished; unloadPlayer
// returns to empty from anywhere. Failures print "[<category>]Error: <text>"
// and reach onPlayerError. Main thread only.

#include "Classes/Video/CMVideoSampling.h"
#include "Classes/Video/ShellViews.h"
#include "Kits/Video/Media/MediaAssetReader.h"
#include "Kits/Video/Media/MediaPlayer.h"

#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
struct VideoSize
{
    float width = 0.0f;
    float height = 0.0f;
};

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void onPlayerReady() = 0;
    virtual void onPlayerDidFinishPlayingVideo() = 0;
    // error: null for a failure reported as text.
    virtual void onPlayerError(const Media::MediaError* error) = 0;
};

// Video gravities of a player layer.
inline constexpr const char* kVideoGravityResize = "resize";
inline constexpr const char* kVideoGravityResizeAspect = "resizeAspect";
inline constexpr const char* kVideoGravityResizeAspectFill = "resizeAspectFill";

// A view showing a player's current frame by its gravity.
class VideoPlayerView : public ShellView
{
public:
    ~VideoPlayerView() override { setPlayer(nullptr); }
    const std::shared_ptr<Media::MediaPlayer>& player() const { return m_Player; }
    void setPlayer(std::shared_ptr<Media::MediaPlayer> player) { m_Player = std::move(player); }
    void setVideoGravity(const std::string& gravity) { m_VideoGravity = gravity; }
    const std::string& videoGravity() const { return m_VideoGravity; }

    const uint8_t* CurrentPicture(uint32_t& width, uint32_t& height) override;
    int32_t GetPictureScaling() const override;

private:
    std::shared_ptr<Media::MediaPlayer> m_Player;
    std::string m_VideoGravity = kVideoGravityResizeAspect;
};

class VideoPlayer
{
public:
    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    static bool CanPlayToTexture(const std::string& url);
    static bool CheckScalingModeAspectFill(VideoSize videoSize, VideoSize screenSize);

    bool loadVideo(const std::string& url);
    bool playToView(VideoPlayerView* view);
    bool playToTexture();
    bool playVideoPlayer();
    bool isPlaying() const;
    void pause();
    void resume();
    void rewind();
    void seekTo(float seconds);
    void seekToTimestamp(const Media::MediaTime& time);
    // The GL name of the frame due now (see the class comment); 0 without one.
    intptr_t curFrameTexture();
    bool setAudioVolume(float volume);
    bool readyToPlay() const { return m_PlayerReady; }
    VideoSize videoSize() const { return m_VideoSize; }
    Media::MediaTime duration() const { return m_Duration; }
    float durationSeconds() const;
    void unloadPlayer();
    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();
    void reportError(const Media::MediaError* error, const char* category);
    void reportErrorWithString(const char* text, const char* category);

    const std::shared_ptr<VideoPlayerDelegate>& delegate() const { return m_Delegate; }
    void setDelegate(std::shared_ptr<VideoPlayerDelegate> delegate) { m_Delegate = std::move(delegate); }
    const std::shared_ptr<Media::MediaPlayer>& player() const { return m_Player; }

    // What the player observes, callable as the layer calls them.
    void observeItemStatus(int32_t status);
    void observeCurrentItem(const Media::MediaPlayerItem* item);
    void playerItemDidReachEnd();
    void audioRouteChanged();
    void prepareAsset(const std::shared_ptr<Media::MediaAsset>& asset, const std::vector<std::string>& keys);
    bool prepareReader();

    // For tests: the reader's state.
    Media::MediaAssetReader* GetReader() const { return m_Reader.get(); }

private:
    bool playWithPrepare(bool (VideoPlayer::*prepare)(VideoPlayerView*), VideoPlayerView* view);
    bool givePlayerToView(VideoPlayerView* view);
    bool prepareReaderStep(VideoPlayerView*) { return prepareReader(); }
    void becomeReady();
    void StopObservingItem();

    std::shared_ptr<VideoPlayerDelegate> m_Delegate;
    std::shared_ptr<Media::MediaAsset> m_Asset;
    std::shared_ptr<Media::MediaPlayerItem> m_PlayerItem;
    std::shared_ptr<Media::MediaPlayer> m_Player;
    std::unique_ptr<Media::MediaAssetReader> m_Reader;
    std::shared_ptr<Media::MediaAssetReaderTrackOutput> m_VideoOut;
    std::shared_ptr<Media::MediaSampleBuffer> m_CMSampleBuffer;
    CMVideoSampling m_VideoSampling;
    Media::MediaTime m_Duration = Media::MediaTimeZero();
    Media::MediaTime m_CurTime = Media::MediaTimeZero();
    Media::MediaTime m_CurFrameTimestamp = Media::MediaTimeZero();
    Media::MediaTime m_LastFrameTimestamp = Media::MediaTimeZero();
    VideoSize m_VideoSize;
    bool m_PlayerReady = false;
    bool m_AssetReady = false;
    bool m_ItemReady = false;
    // Set by a route change and cleared by the next frame query, so a
    // player restarts once after a change and keeps a pause given later.
    bool m_RouteChanged = false;
    // Loads still under way find the player gone through this.
    std::shared_ptr<VideoPlayer*> m_Self;
};

// The media layer's notifications go to the shell's notification centre
// (idempotent; the controller and the players call it).
void ConnectMediaLayerToShell();
} // namespace Nuvra
