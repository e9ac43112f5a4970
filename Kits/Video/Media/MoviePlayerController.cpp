/*
 * Drives one movie from URL to finish by chaining an asset, an item and a player. PrepareToPlay
 * starts the load, AssetLoaded reports what was found and builds the item and player, and
 * ItemStatus starts playback if it was asked for. Failures and the natural end both go through
 * Finish, which posts once. Listeners may destroy the controller during a post, so code that goes
 * on after one first checks m_Alive through a weak pointer.
 */
#include "Kits/Video/Media/MoviePlayerController.h"

namespace Nuvra::Media
{
std::unique_ptr<MoviePlayerController> MoviePlayerController::Create(const std::string& url)
{
    std::shared_ptr<MediaAsset> asset = MediaAsset::Create(url);
    if (asset == nullptr)
        return nullptr;
    return std::unique_ptr<MoviePlayerController>(new MoviePlayerController(std::move(asset)));
}

MoviePlayerController::~MoviePlayerController()
{
    *m_Alive = false;
    // The observer captures this, and the item can outlive the controller if someone else shares
    // it.
    if (m_Item != nullptr)
        m_Item->RemoveStatusObserver(this);
}

void MoviePlayerController::PrepareToPlay()
{
    if (m_Preparing)
        return;
    // Never cleared, so the asset is loaded and the item built once per controller.
    m_Preparing = true;
    std::weak_ptr<bool> alive = m_Alive;
    m_Asset->LoadValuesAsynchronously({"tracks", "playable"}, [this, alive] {
        if (!alive.expired())
            AssetLoaded();
    });
}

void MoviePlayerController::AssetLoaded()
{
    const bool opened = m_Asset->StatusOfValue("tracks", nullptr) == kMediaKeyLoaded;
    // Known even for a movie that cannot be played, so it is posted before the media types decide
    // whether to go on.
    m_SourceType = !opened ? kMovieSourceTypeUnknown
                           : (m_Asset->IsFileURL() ? kMovieSourceTypeFile : kMovieSourceTypeStreaming);
    const std::vector<MediaAssetTrack> video = m_Asset->TracksWithMediaType(MediaType::kVideo);
    m_MediaTypes = m_Asset->IsPlayable() && !video.empty() ? kMovieMediaTypeVideo : kMovieMediaTypeNone;
    // The posts may end this controller: each checks it is still there.
    std::weak_ptr<bool> alive = m_Alive;
    PostMediaNotification(kMoviePlayerSourceTypeAvailable, this);
    if (alive.expired())
        return;
    PostMediaNotification(kMoviePlayerMediaTypesAvailable, this);
    if (alive.expired())
        return;
    if (m_MediaTypes == kMovieMediaTypeNone)
    {
        Finish(kMovieFinishReasonPlaybackError);
        return;
    }
    m_NaturalWidth = video.front().m_NaturalWidth;
    m_NaturalHeight = video.front().m_NaturalHeight;
    PostMediaNotification(kMoviePlayerNaturalSizeAvailable, this);
    if (alive.expired())
        return;
    m_Item = MediaPlayerItem::Create(m_Asset);
    m_Player = MediaPlayer::Create(m_Item);
    // The observer is called at once; a status still unknown does nothing in ItemStatus, and the
    // later change starts playback or finishes with an error.
    m_Item->AddStatusObserver(this, [this](int32_t status) { ItemStatus(status); });
}

void MoviePlayerController::ItemStatus(int32_t status)
{
    if (status == kMediaItemStatusFailed)
        Finish(kMovieFinishReasonPlaybackError);
    else if (status == kMediaItemStatusReadyToPlay && m_PlayRequested && m_Player != nullptr)
        m_Player->Play();
}

void MoviePlayerController::Play()
{
    // Remembered before loading, so a Play that comes too early takes effect in ItemStatus once
    // the item is ready, unless Pause withdraws it first.
    m_PlayRequested = true;
    if (!m_Preparing)
        PrepareToPlay();
    if (m_Item != nullptr && m_Item->GetStatus() == kMediaItemStatusReadyToPlay && m_Player != nullptr && !m_Finished)
        m_Player->Play();
}

void MoviePlayerController::Pause()
{
    m_PlayRequested = false;
    if (m_Player != nullptr)
        m_Player->Pause();
}

void MoviePlayerController::Stop()
{
    Pause();
    if (m_Player != nullptr)
        m_Player->SeekToTime(MediaTimeZero());
}

void MoviePlayerController::ExitFullscreen()
{
    // Only posts: playback and the finish reason stay as they are.
    PostMediaNotification(kMoviePlayerDidExitFullscreen, this);
}

const uint8_t* MoviePlayerController::DecodeFrameAtCurrentTime(uint32_t& width, uint32_t& height)
{
    return m_Player != nullptr ? m_Player->DecodeFrameAtCurrentTime(width, height) : nullptr;
}

void MoviePlayerController::MediaTick()
{
    if (m_Finished || m_Player == nullptr || m_Item == nullptr || !m_Item->GetDuration().IsValid())
        return;
    // The controller registers for ticks before its player is made, so it ticks first and sees an
    // end the player reached on the turn before.
    if (m_Player->GetRate() == 0.0f && MediaTimeCompare(m_Player->GetCurrentTime(), m_Item->GetDuration()) >= 0)
        Finish(kMovieFinishReasonPlaybackEnded);
}

void MoviePlayerController::Finish(int32_t reason)
{
    if (m_Finished)
        return;
    // Flag and reason are set before the post, so a listener can read the reason and a nested call
    // returns early. Nothing touches the controller after the post, which may have destroyed it.
    m_Finished = true;
    m_FinishReason = reason;
    PostMediaNotification(kMoviePlayerPlaybackDidFinish, this);
}
} // namespace Nuvra::Media
