/*
 * Plays one video through a MediaPlayer, with its picture going to a view or read out as textures.
 * loadVideo starts an asynchronous load that ends in prepareAsset, which makes the item and the
 * player and observes both. Once the player has reported a current item and the item has reported
 * ready, in either order, becomeReady opens the way for the play calls, which return false before
 * that. For textures, prepareReader opens an asset reader and curFrameTexture pulls samples from
 * it to keep up with the player's clock. unloadPlayer undoes all of it.
 */
#include "Classes/Video/VideoPlayer.h"

#include "Classes/NotificationCenter.h"
#include "Kits/Video/Media/MediaMainQueue.h"
#include "Runtime/Core/Logging/ConsolePrint.h"

#include <cmath>

namespace Nuvra
{
using namespace Media;

namespace
{
constexpr int32_t kKeyStatusFailed = 3;

void PostToShellCenter(const char* name, const void* object)
{
    GetNotificationCenter().Post(name, object);
}
} // namespace

// Gives the media layer a way to post into the shell's notification center, where prepareAsset
// registers its observers. Every VideoPlayer constructor calls it, which just sets the same
// function again.
void ConnectMediaLayerToShell()
{
    SetMediaNotificationPoster(&PostToShellCenter);
}

// --- VideoPlayerView -----------------------------------------------------------------------

const uint8_t* VideoPlayerView::CurrentPicture(uint32_t& width, uint32_t& height)
{
    return m_Player != nullptr ? m_Player->DecodeFrameAtCurrentTime(width, height) : nullptr;
}

// Any gravity other than the two tested is shown aspect-fitted.
int32_t VideoPlayerView::GetPictureScaling() const
{
    if (m_VideoGravity == kVideoGravityResizeAspectFill)
        return kPictureScaleAspectFill;
    if (m_VideoGravity == kVideoGravityResize)
        return kPictureScaleFill;
    return kPictureScaleAspectFit;
}

// --- VideoPlayer ---------------------------------------------------------------------------

VideoPlayer::VideoPlayer() : m_Self(std::make_shared<VideoPlayer*>(this))
{
    ConnectMediaLayerToShell();
}

// The pointer inside m_Self is cleared too, so a callback that has already locked the handle finds
// null instead of a destroyed player.
VideoPlayer::~VideoPlayer()
{
    unloadPlayer();
    *m_Self = nullptr;
}

// Applies the same file-URL condition as prepareReader, so a caller can ask before loading
// anything.
bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    std::shared_ptr<MediaAsset> asset = MediaAsset::Create(url);
    return asset != nullptr && asset->IsFileURL();
}

// Scales the video by the ratio of the two aspects, rounds up and asks whether its size is
// unchanged. 1920x1080 on a 16:9 screen has ratio 1 and passes; on 1024x768 the ratio is 1.33, the
// width becomes 2560 and it fails. Rounding up lets a ratio just under 1 pass: 1920 * 0.9996 is
// 1919.2, which becomes 1920 again. Both heights and the screen's width must be non-zero.
bool VideoPlayer::CheckScalingModeAspectFill(VideoSize videoSize, VideoSize screenSize)
{
    const float screenAspect = screenSize.width / screenSize.height;
    const float videoAspect = videoSize.width / videoSize.height;
    const double ratio = static_cast<double>(videoAspect) / screenAspect;
    const float scaledWidth = std::ceil(static_cast<float>(videoSize.width * ratio));
    const float scaledHeight = std::ceil(static_cast<float>(videoSize.height * ratio));
    return videoSize.width == scaledWidth && videoSize.height == scaledHeight;
}

// True means only that the load has started; later failures reach the delegate through
// onPlayerError.
bool VideoPlayer::loadVideo(const std::string& url)
{
    std::shared_ptr<MediaAsset> asset = MediaAsset::Create(url);
    if (asset == nullptr)
        return false;
    const std::vector<std::string> keys{"tracks", "playable"};
    std::weak_ptr<VideoPlayer*> self = m_Self;
    // The callback keeps the asset alive but holds the player weakly, so a player destroyed during
    // the load is simply skipped.
    asset->LoadValuesAsynchronously(keys, [self, asset, keys] {
        // Already on the main queue's turn.
        if (std::shared_ptr<VideoPlayer*> alive = self.lock(); alive != nullptr && *alive != nullptr)
            (*alive)->prepareAsset(asset, keys);
    });
    return true;
}

// All checks come before any member changes, so an asset that is refused leaves the earlier asset
// and item in place.
void VideoPlayer::prepareAsset(const std::shared_ptr<MediaAsset>& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        MediaError error;
        if (asset->StatusOfValue(key, &error) == kKeyStatusFailed)
        {
            reportError(&error, "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }
    m_Asset = asset;
    // The old item's observers have to come off while m_PlayerItem still refers to it.
    StopObservingItem();
    m_PlayerItem = MediaPlayerItem::Create(asset);
    m_PlayerItem->AddStatusObserver(this, [this](int32_t status) { observeItemStatus(status); });
    // Kept only as an identity to compare with: the callback ignores an end posted for another
    // item, or for this one after it was replaced.
    const MediaPlayerItem* item = m_PlayerItem.get();
    // A post runs every observer it found at its start, so each callback
    // makes sure the player is still there.
    std::weak_ptr<VideoPlayer*> self = m_Self;
    GetNotificationCenter().AddObserver(this, kMediaPlayerItemDidPlayToEnd, [self, item](const void* object) {
        std::shared_ptr<VideoPlayer*> alive = self.lock();
        if (alive != nullptr && *alive != nullptr && (*alive)->m_PlayerItem.get() == item && object == item)
            (*alive)->playerItemDidReachEnd();
    });
    // The player outlives a single load, so its observers are added only when it is created.
    if (m_Player == nullptr)
    {
        m_Player = MediaPlayer::Create(m_PlayerItem);
        m_Player->AddCurrentItemObserver(this, [this](MediaPlayerItem* current) { observeCurrentItem(current); });
        m_Player->SetAllowsExternalPlayback(false);
        GetNotificationCenter().AddObserver(this, kMediaAudioRouteChanged, [self](const void*) {
            if (std::shared_ptr<VideoPlayer*> alive = self.lock(); alive != nullptr && *alive != nullptr)
                (*alive)->audioRouteChanged();
        });
    }
    // A player kept from an earlier load has to be switched to the new item; one that already has
    // it is just sent back to the start.
    if (m_Player->GetCurrentItem() != m_PlayerItem.get())
        m_Player->ReplaceCurrentItem(m_PlayerItem);
    else
        m_Player->SeekToTime(MediaTimeZero());
}

// Does nothing without an item, so prepareAsset can call it on the first load as well.
void VideoPlayer::StopObservingItem()
{
    if (m_PlayerItem == nullptr)
        return;
    m_PlayerItem->RemoveStatusObserver(this);
    GetNotificationCenter().RemoveObserver(this, kMediaPlayerItemDidPlayToEnd);
    m_PlayerItem.reset();
}

// One half of becoming ready; observeItemStatus brings the other. Whichever comes second calls
// becomeReady.
void VideoPlayer::observeCurrentItem(const MediaPlayerItem* item)
{
    if (item == nullptr)
        return;
    m_ItemReady = true;
    if (m_AssetReady)
        becomeReady();
}

void VideoPlayer::observeItemStatus(int32_t status)
{
    if (status == kMediaItemStatusReadyToPlay)
    {
        if (m_PlayerItem != nullptr)
        {
            const std::vector<MediaAssetTrack> tracks = m_PlayerItem->GetAsset()->TracksWithMediaType(MediaType::kVideo);
            // A first size, taken from the track; curFrameTexture replaces it with that of the
            // decoded frame. Without a video track the old value stays.
            if (!tracks.empty())
                m_VideoSize = VideoSize{tracks.front().m_NaturalWidth, tracks.front().m_NaturalHeight};
            m_Duration = m_PlayerItem->GetDuration();
        }
        m_AssetReady = true;
        if (m_ItemReady)
            becomeReady();
    }
    else if (status == kMediaItemStatusFailed)
    {
        reportError(m_PlayerItem != nullptr ? &m_PlayerItem->GetError() : nullptr, "prepareAsset");
    }
}

void VideoPlayer::becomeReady()
{
    // Both halves may come in again (a second load): onPlayerReady goes once.
    if (m_PlayerReady)
        return;
    // Set before the delegate is told, so it can start playback from inside onPlayerReady.
    m_PlayerReady = true;
    // The local copy keeps the delegate alive through the call even if the callback replaces
    // m_Delegate.
    if (std::shared_ptr<VideoPlayerDelegate> delegate = m_Delegate)
        delegate->onPlayerReady();
}

// The shared path of the play calls: the player must be ready, then the optional step must
// succeed, and only then does playback start. A null step means nothing has to be prepared.
bool VideoPlayer::playWithPrepare(bool (VideoPlayer::*prepare)(VideoPlayerView*), VideoPlayerView* view)
{
    if (!m_PlayerReady || (prepare != nullptr && !(this->*prepare)(view)))
        return false;
    // Both stamps go back to zero, so curFrameTexture compares samples from the start of the
    // video.
    m_LastFrameTimestamp = m_CurFrameTimestamp = MediaTimeZero();
    m_Player->Play();
    return true;
}

// A null view is accepted: playback then starts without giving the player to any view.
bool VideoPlayer::givePlayerToView(VideoPlayerView* view)
{
    if (view != nullptr)
        view->setPlayer(m_Player);
    return true;
}

bool VideoPlayer::playToView(VideoPlayerView* view)
{
    return playWithPrepare(&VideoPlayer::givePlayerToView, view);
}

bool VideoPlayer::playToTexture()
{
    return playWithPrepare(&VideoPlayer::prepareReaderStep, nullptr);
}

bool VideoPlayer::playVideoPlayer()
{
    return playWithPrepare(nullptr, nullptr);
}

bool VideoPlayer::prepareReader()
{
    if (!m_PlayerReady)
        return false;
    // Also empties m_VideoOut, which is why a null m_VideoOut further down means that the asset
    // has no video track.
    cleanupAssetReader();
    const std::shared_ptr<MediaAsset>& asset = m_PlayerItem->GetAsset();
    if (!asset->IsFileURL())
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    MediaError error;
    m_Reader = MediaAssetReader::Create(asset, error);
    if (m_Reader == nullptr)
    {
        // Nothing to read from: going on would use the missing reader.
        reportError(&error, "prepareReader");
        return false;
    }
    m_Reader->SetTimeRange(MediaTimeZero(), m_Duration);
    const std::vector<MediaAssetTrack> tracks = asset->TracksWithMediaType(MediaType::kVideo);
    if (!tracks.empty())
    {
        m_VideoOut = std::make_shared<MediaAssetReaderTrackOutput>(tracks.front(), kMediaPixelFormatBGRA);
        m_VideoOut->SetAlwaysCopiesSampleData(false);
    }
    if (m_VideoOut == nullptr || !m_Reader->CanAddOutput(*m_VideoOut))
    {
        reportErrorWithString("canAddOutput returned false", "prepareReader");
        return false;
    }
    m_Reader->AddOutput(m_VideoOut);
    if (!m_Reader->StartReading())
    {
        reportError(&m_Reader->GetError(), "prepareReader");
        return false;
    }
    // The old sample and textures are dropped only once the new reader is running; a failure above
    // leaves them alone.
    cleanupCVTextureCache();
    VideoSamplingInit(&m_VideoSampling);
    return true;
}

// Returns 0 without a reader or when the samples run out, and the last texture when no newer frame
// is due. With samples at 0, 0.033 and 0.067 s and the clock at 0.05, the loop reads on until
// 0.067 passes the clock, and that frame is uploaded. At 0.06 nothing is read and the same texture
// comes back.
intptr_t VideoPlayer::curFrameTexture()
{
    if (m_Reader == nullptr)
        return 0;
    intptr_t result = VideoSamplingLastTexture(&m_VideoSampling);
    const MediaTime now = m_Player != nullptr ? m_Player->GetCurrentTime() : MediaTimeZero();
    // Acts on the flag set by audioRouteChanged: a player found stopped after a route change is
    // started again, once per change.
    if (m_RouteChanged)
    {
        m_RouteChanged = false;
        if (m_Player != nullptr && m_Player->GetRate() == 0.0f)
            m_Player->SetRate(1.0f);
    }
    // An unchanged clock means that no new frame is due, so repeated calls at the same time do not
    // read ahead.
    if (MediaTimeEqual(now, m_CurTime) || m_Reader->GetStatus() != kMediaReaderReading)
        return result;
    m_CurTime = now;
    while (m_Reader->GetStatus() == kMediaReaderReading)
    {
        if (MediaTimeCompare(m_CurFrameTimestamp, m_CurTime) > 0)
            break;
        // Lets go of the previous sample before asking for the next, so this player never holds
        // two.
        m_CMSampleBuffer.reset();
        m_CMSampleBuffer = m_VideoOut->CopyNextSampleBuffer();
        if (m_CMSampleBuffer == nullptr)
        {
            cleanupCVTextureCache();
            return 0;
        }
        m_CurFrameTimestamp = m_CMSampleBuffer->m_PresentationTime;
    }
    // Uploads only a sample newer than the last one shown.
    if (MediaTimeCompare(m_LastFrameTimestamp, m_CurFrameTimestamp) >= 0)
        return result;
    m_LastFrameTimestamp = m_CurFrameTimestamp;
    int width = 0, height = 0;
    result = VideoSamplingFrameToTexture(&m_VideoSampling, m_CMSampleBuffer.get(), &width, &height);
    m_VideoSize = VideoSize{static_cast<float>(width), static_cast<float>(height)};
    return result;
}

// Builds one entry per audio track, effective from time zero. The mix is set on the current item,
// not on the player.
bool VideoPlayer::setAudioVolume(float volume)
{
    if (!m_PlayerReady)
        return false;
    MediaAudioMix mix;
    for (const MediaAssetTrack& track : m_PlayerItem->GetAsset()->TracksWithMediaType(MediaType::kAudio))
        mix.m_InputParameters.push_back(MediaAudioMixInputParameters{track.m_TrackID, volume, MediaTimeZero()});
    m_PlayerItem->SetAudioMix(mix);
    return true;
}

bool VideoPlayer::isPlaying() const
{
    return m_PlayerReady && m_Player != nullptr && m_Player->GetRate() != 0.0f;
}

void VideoPlayer::pause()
{
    if (m_PlayerReady && m_Player->GetRate() != 0.0f)
        m_Player->Pause();
}

void VideoPlayer::resume()
{
    if (m_PlayerReady && m_Player->GetRate() == 0.0f)
        m_Player->Play();
}

void VideoPlayer::rewind()
{
    seekToTimestamp(MediaTimeZero());
}

void VideoPlayer::seekTo(float seconds)
{
    seekToTimestamp(MediaTimeMakeWithSeconds(seconds, 1));
}

// Moves both stamps to the target: after a seek to 10 s, a sample is uploaded only if its time is
// past 10 s. The stamps move even when there is no player.
void VideoPlayer::seekToTimestamp(const MediaTime& time)
{
    if (m_Player != nullptr)
        m_Player->SeekToTime(time);
    m_LastFrameTimestamp = m_CurFrameTimestamp = time;
}

// A duration without the valid flag is reported as 0.
float VideoPlayer::durationSeconds() const
{
    return (m_Duration.flags & kMediaTimeFlagValid) != 0 ? static_cast<float>(MediaTimeGetSeconds(m_Duration)) : 0.0f;
}

void VideoPlayer::cleanupCVTextureCache()
{
    m_CMSampleBuffer.reset();
    VideoSamplingRelease(&m_VideoSampling);
}

void VideoPlayer::cleanupAssetReader()
{
    if (m_Reader != nullptr)
        m_Reader->CancelReading();
    m_Reader.reset();
    m_VideoOut.reset();
}

// The observers capture this player, so they come off before it is paused and released; pausing
// then calls none of them.
void VideoPlayer::cleanupPlayer()
{
    GetNotificationCenter().RemoveObserver(this, kMediaAudioRouteChanged);
    if (m_Player != nullptr)
    {
        if (MediaPlayerItem* current = m_Player->GetCurrentItem())
            current->RemoveStatusObserver(this);
        m_Player->RemoveCurrentItemObserver(this);
        m_Player->Pause();
        m_Player.reset();
    }
    StopObservingItem();
}

// Returns to the state before any load, keeping the delegate. With all three flags down, a later
// load has to report both halves again before playback is allowed.
void VideoPlayer::unloadPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    m_Asset.reset();
    m_VideoSize = VideoSize{};
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = MediaTimeZero();
    m_ItemReady = m_AssetReady = m_PlayerReady = false;
    m_RouteChanged = false;
}

// The error may be null: empty text is printed, and the delegate receives the null as it is.
void VideoPlayer::reportError(const MediaError* error, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, error != nullptr ? error->m_Description.c_str() : "");
    PrintConsole("%s\n", error != nullptr ? error->m_FailureReason.c_str() : "");
    if (std::shared_ptr<VideoPlayerDelegate> delegate = m_Delegate)
        delegate->onPlayerError(error);
}

// The text goes only to the console; the delegate gets a null error.
void VideoPlayer::reportErrorWithString(const char* text, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, text);
    if (std::shared_ptr<VideoPlayerDelegate> delegate = m_Delegate)
        delegate->onPlayerError(nullptr);
}

void VideoPlayer::playerItemDidReachEnd()
{
    if (std::shared_ptr<VideoPlayerDelegate> delegate = m_Delegate)
        delegate->onPlayerDidFinishPlayingVideo();
}

// Only leaves a mark; the restart waits for the next curFrameTexture call that has a reader.
void VideoPlayer::audioRouteChanged()
{
    m_RouteChanged = true;
}
} // namespace Nuvra
