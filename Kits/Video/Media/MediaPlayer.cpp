/*
 * Turns a loaded asset into a playable item and runs a clock over it. An item starts with an
 * unknown status; when the asset's load completes, Settle opens the clip, tries its first frame
 * and moves the status to ready or failed. The player keeps no running counter: it stores an
 * anchor time with the clock reading taken then, and works out the current time from those two and
 * the rate. To draw, the player passes its time to the item, which maps it to a frame index and
 * decodes that frame. MediaTick, called by the main queue, looks for the item's end.
 */
#include "Kits/Video/Media/MediaPlayer.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/PlayerClock.h"

#include <algorithm>
#include <cstring>

namespace Nuvra::Media
{
namespace
{
// The frame shown at a time: the last one whose time has come.
uint32_t FrameIndexAt(const MediaTime& time, const Video::ClipInfo& info)
{
    // The frame count check also keeps m_FrameCount - 1 below from being taken of an empty clip.
    if (!time.IsValid() || time.value <= 0 || info.m_FrameCount == 0)
        return 0;
    // Time multiplied by frame rate, rounded down: 310/600 s at 30/1 frames a second gives 310 *
    // 30 / 600 = 15.5, so frame 15. The 128-bit products keep a large value from overflowing.
    const __int128 index = static_cast<__int128>(time.value) * info.m_RateNumerator /
                           (static_cast<__int128>(time.timescale) * info.m_RateDenominator);
    return static_cast<uint32_t>(std::min<__int128>(index, info.m_FrameCount - 1));
}
} // namespace

// --- MediaPlayerItem -----------------------------------------------------------------------

std::shared_ptr<MediaPlayerItem> MediaPlayerItem::Create(std::shared_ptr<MediaAsset> asset)
{
    if (asset == nullptr)
        return nullptr;
    auto item = std::shared_ptr<MediaPlayerItem>(new MediaPlayerItem());
    item->m_Asset = std::move(asset);
    // The load's callback holds only a weak reference, so an item dropped before the load
    // completes is not kept alive by it.
    std::weak_ptr<MediaPlayerItem> weak = item;
    // The status settles on the next turn, as a decoder's would.
    item->m_Asset->LoadValuesAsynchronously({"tracks", "playable"}, [weak] {
        if (std::shared_ptr<MediaPlayerItem> alive = weak.lock())
            alive->Settle();
    });
    return item;
}

// Acts only while the status is unknown, so it settles once. The callback in Create holds a shared
// reference meanwhile, so an observer may let go of the item while being told.
void MediaPlayerItem::Settle()
{
    if (m_Status != kMediaItemStatusUnknown)
        return;
    const std::shared_ptr<const std::vector<uint8_t>>& bytes = m_Asset->GetBytes();
    if (!m_Asset->IsPlayable() || bytes == nullptr)
    {
        MediaError assetError;
        m_Asset->StatusOfValue("tracks", &assetError);
        m_Error.m_Description = "The item cannot be played.";
        m_Error.m_FailureReason = assetError.m_FailureReason.empty() ? "The media is not a clip."
                                                                     : assetError.m_FailureReason;
        SetStatus(kMediaItemStatusFailed);
        return;
    }
    // Open takes the array over, so the reader gets its own copy and the asset's shared bytes stay
    // as they are.
    dynamic_array<uint8_t> copy(kMemTexture);
    copy.resize_uninitialized(bytes->size());
    std::memcpy(copy.data(), bytes->data(), bytes->size());
    EngineString error;
    if (!m_Reader.Open(std::move(copy), error) || !m_Reader.DecodeFrame(0, error))
    {
        m_Error.m_Description = "The item cannot be played.";
        m_Error.m_FailureReason = error.c_str();
        SetStatus(kMediaItemStatusFailed);
        return;
    }
    const Video::ClipInfo& info = m_Reader.GetInfo();
    // Seconds are frames * denominator / numerator: 90 frames at 30000/1001 make 90090/30000, or
    // 3.003 s. It is set before the status, so observers told the item is ready already find its
    // duration.
    m_Duration = MediaTimeMake(int64_t(info.m_FrameCount) * info.m_RateDenominator,
                               static_cast<int32_t>(info.m_RateNumerator));
    SetStatus(kMediaItemStatusReadyToPlay);
}

void MediaPlayerItem::SetStatus(int32_t status)
{
    m_Status = status;
    // An observer may remove itself (or others) while told.
    const std::vector<Observer> observers = m_Observers;
    for (const Observer& each : observers)
        if (HasStatusObserver(each.m_Observer))
            each.m_Callback(status);
}

void MediaPlayerItem::AddStatusObserver(const void* observer, StatusObserver callback)
{
    // Stored before the first call, so the callback can already remove itself by its key.
    m_Observers.push_back(Observer{observer, callback});
    callback(m_Status);
}

void MediaPlayerItem::RemoveStatusObserver(const void* observer)
{
    // Drops every entry with this key, so one call undoes repeated additions.
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(),
                                     [observer](const Observer& each) { return each.m_Observer == observer; }),
                      m_Observers.end());
}

bool MediaPlayerItem::HasStatusObserver(const void* observer) const
{
    return std::any_of(m_Observers.begin(), m_Observers.end(),
                       [observer](const Observer& each) { return each.m_Observer == observer; });
}

const uint8_t* MediaPlayerItem::DecodeFrameAt(const MediaTime& time, uint32_t& width, uint32_t& height)
{
    if (m_Status != kMediaItemStatusReadyToPlay)
        return nullptr;
    const uint32_t index = FrameIndexAt(time, m_Reader.GetInfo());
    EngineString error;
    // Drawing again within the same frame reuses the pixels already decoded. A null return leaves
    // width and height unwritten.
    if (static_cast<int32_t>(index) != m_Reader.GetDecodedIndex() && !m_Reader.DecodeFrame(index, error))
        return nullptr;
    width = m_Reader.GetInfo().m_Width;
    height = m_Reader.GetInfo().m_Height;
    return m_Reader.GetPixels();
}

// --- MediaPlayer ---------------------------------------------------------------------------

std::shared_ptr<MediaPlayer> MediaPlayer::Create(std::shared_ptr<MediaPlayerItem> item)
{
    return std::make_shared<MediaPlayer>(std::move(item));
}

MediaPlayer::MediaPlayer(std::shared_ptr<MediaPlayerItem> item) : m_Item(std::move(item))
{
    m_AnchorClock = ClockSeconds();
}

double MediaPlayer::ClockSeconds() const
{
    return GetTimeSinceStartup();
}

MediaTime MediaPlayer::ClampToItem(const MediaTime& time) const
{
    if (m_Item != nullptr && m_Item->GetDuration().IsValid() && MediaTimeCompare(time, m_Item->GetDuration()) > 0)
        return MediaTimeMakeWithSeconds(MediaTimeGetSeconds(m_Item->GetDuration()), kMediaPlayerTimeScale);
    return time;
}

MediaTime MediaPlayer::GetCurrentTime() const
{
    if (m_Item == nullptr)
        return MediaTimeZero();
    if (m_Rate == 0.0f)
        return m_AnchorTime;
    // With 2 s at the anchor, 1.5 s of clock since and a rate of 2, this gives 5 s, kept as
    // 3000/600. A negative rate runs back no further than zero.
    const double seconds = MediaTimeGetSeconds(m_AnchorTime) + (ClockSeconds() - m_AnchorClock) * m_Rate;
    return ClampToItem(MediaTimeMakeWithSeconds(std::max(0.0, seconds), kMediaPlayerTimeScale));
}

void MediaPlayer::SetRate(float rate)
{
    // The time reached so far becomes the new anchor.
    m_AnchorTime = GetCurrentTime();
    // Clock and rate change only after GetCurrentTime above has used the old ones; otherwise the
    // time played since the last anchor would be lost or scaled by the new rate.
    m_AnchorClock = ClockSeconds();
    m_Rate = rate;
}

void MediaPlayer::SeekToTime(const MediaTime& time)
{
    // The rate is left alone, so a playing player runs on from the new time.
    m_AnchorTime = ClampToItem(time.IsValid() ? time : MediaTimeZero());
    m_AnchorClock = ClockSeconds();
    m_EndPosted = false;
}

void MediaPlayer::ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item)
{
    m_Item = std::move(item);
    // The new item starts from zero at the rate already set, with its own end still to be posted.
    m_AnchorTime = MediaTimeZero();
    m_AnchorClock = ClockSeconds();
    m_EndPosted = false;
    const std::vector<Observer> observers = m_Observers;
    // m_Item is read afresh for each call, so if an observer replaces the item, those told after
    // it get the newest one.
    for (const Observer& each : observers)
        if (HasCurrentItemObserver(each.m_Observer))
            each.m_Callback(m_Item.get());
}

void MediaPlayer::AddCurrentItemObserver(const void* observer, ItemObserver callback)
{
    m_Observers.push_back(Observer{observer, callback});
    callback(m_Item.get());
}

void MediaPlayer::RemoveCurrentItemObserver(const void* observer)
{
    m_Observers.erase(std::remove_if(m_Observers.begin(), m_Observers.end(),
                                     [observer](const Observer& each) { return each.m_Observer == observer; }),
                      m_Observers.end());
}

bool MediaPlayer::HasCurrentItemObserver(const void* observer) const
{
    return std::any_of(m_Observers.begin(), m_Observers.end(),
                       [observer](const Observer& each) { return each.m_Observer == observer; });
}

const uint8_t* MediaPlayer::DecodeFrameAtCurrentTime(uint32_t& width, uint32_t& height)
{
    return m_Item != nullptr ? m_Item->DecodeFrameAt(GetCurrentTime(), width, height) : nullptr;
}

void MediaPlayer::MediaTick()
{
    // An item that has not settled has no valid duration, so there is no end to compare with yet.
    if (m_Rate == 0.0f || m_Item == nullptr || m_EndPosted || !m_Item->GetDuration().IsValid())
        return;
    const MediaTime now = GetCurrentTime();
    if (MediaTimeCompare(now, m_Item->GetDuration()) < 0)
        return;
    // Holds the end, as a player that ran out does.
    m_AnchorTime = now;
    m_AnchorClock = ClockSeconds();
    // The player's state is final before the post, so an owner that reacts by seeking back and
    // playing again is not overridden afterwards.
    m_Rate = 0.0f;
    m_EndPosted = true;
    // The item may go with whoever reacts: keep it for the post.
    std::shared_ptr<MediaPlayerItem> item = m_Item;
    PostMediaNotification(kMediaPlayerItemDidPlayToEnd, item.get());
}
} // namespace Nuvra::Media
