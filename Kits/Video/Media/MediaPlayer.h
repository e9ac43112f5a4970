#pragma once
// The media layer's player item and player over a loaded asset.
//
// MediaPlayerItem: the asset's playback state. Its status (0 unknown,
// 1 ready to play, 2 failed) settles on the main queue's next turn after
// the item is made, once its first frame is decoded; observers get the
// initial value at once and each change. Its duration is valid from then.
//
// MediaPlayer: the clock of one item. While its rate is not 0 the current
// time moves with the engine's clock (GetTimeSinceStartup, which tests and
// the headless shell drive); at the item's end it stops there (rate 0) and
// posts kMediaPlayerItemDidPlayToEnd with the item. The current item is
// observed like the status: the initial value at once, then each change.
//
//   auto item = MediaPlayerItem::Create(asset);
//   item->AddStatusObserver(this, [](int32_t status) { ... });
//   auto player = MediaPlayer::Create(item);
//   player->Play();
//   ... RunMediaMainQueue() each turn ...
//   const uint8_t* rgba = player->DecodeFrameAtCurrentTime(width, height);

#include "Kits/Video/Clip/ClipReader.h"
#include "Kits/Video/Media/MediaAsset.h"
#include "Kits/Video/Media/MediaMainQueue.h"
#include "Kits/Video/Media/MediaTime.h"

#include <functional>
#include <memory>
#include <vector>

namespace Nuvra::Media
{
inline constexpr int32_t kMediaItemStatusUnknown = 0;
inline constexpr int32_t kMediaItemStatusReadyToPlay = 1;
inline constexpr int32_t kMediaItemStatusFailed = 2;

struct MediaAudioMixInputParameters
{
    int32_t m_TrackID = 0;
    float m_Volume = 1.0f;
    MediaTime m_At;
};

struct MediaAudioMix
{
    std::vector<MediaAudioMixInputParameters> m_InputParameters;
};

class MediaPlayerItem : public std::enable_shared_from_this<MediaPlayerItem>
{
public:
    using StatusObserver = std::function<void(int32_t status)>;

    static std::shared_ptr<MediaPlayerItem> Create(std::shared_ptr<MediaAsset> asset);

    const std::shared_ptr<MediaAsset>& GetAsset() const { return m_Asset; }
    int32_t GetStatus() const { return m_Status; }
    const MediaError& GetError() const { return m_Error; }
    // Invalid until the status is ready.
    MediaTime GetDuration() const { return m_Duration; }

    // Called with the current status at once, then on every change.
    void AddStatusObserver(const void* observer, StatusObserver callback);
    void RemoveStatusObserver(const void* observer);
    bool HasStatusObserver(const void* observer) const;

    void SetAudioMix(const MediaAudioMix& mix) { m_AudioMix = mix; }
    const MediaAudioMix& GetAudioMix() const { return m_AudioMix; }

    // The frame due at a time, rows top-down RGBA; null before the status is
    // ready or when the frame cannot be decoded.
    const uint8_t* DecodeFrameAt(const MediaTime& time, uint32_t& width, uint32_t& height);

private:
    void Settle();
    void SetStatus(int32_t status);

    std::shared_ptr<MediaAsset> m_Asset;
    int32_t m_Status = kMediaItemStatusUnknown;
    MediaError m_Error;
    MediaTime m_Duration;
    MediaAudioMix m_AudioMix;
    Video::ClipReader m_Reader;
    struct Observer
    {
        const void* m_Observer;
        StatusObserver m_Callback;
    };
    std::vector<Observer> m_Observers;
};

class MediaPlayer final : public MediaTicking
{
public:
    using ItemObserver = std::function<void(MediaPlayerItem* item)>;

    static std::shared_ptr<MediaPlayer> Create(std::shared_ptr<MediaPlayerItem> item);
    explicit MediaPlayer(std::shared_ptr<MediaPlayerItem> item);

    float GetRate() const { return m_Rate; }
    void SetRate(float rate);
    void Play() { SetRate(1.0f); }
    void Pause() { SetRate(0.0f); }
    // Zero without an item.
    MediaTime GetCurrentTime() const;
    void SeekToTime(const MediaTime& time);

    MediaPlayerItem* GetCurrentItem() const { return m_Item.get(); }
    const std::shared_ptr<MediaPlayerItem>& GetCurrentItemShared() const { return m_Item; }
    void ReplaceCurrentItem(std::shared_ptr<MediaPlayerItem> item);
    void AddCurrentItemObserver(const void* observer, ItemObserver callback);
    void RemoveCurrentItemObserver(const void* observer);
    bool HasCurrentItemObserver(const void* observer) const;

    void SetAllowsExternalPlayback(bool allows) { m_AllowsExternalPlayback = allows; }
    bool GetAllowsExternalPlayback() const { return m_AllowsExternalPlayback; }

    // The current item's frame at the current time (see MediaPlayerItem).
    const uint8_t* DecodeFrameAtCurrentTime(uint32_t& width, uint32_t& height);

    void MediaTick() override;

private:
    double ClockSeconds() const;
    MediaTime ClampToItem(const MediaTime& time) const;

    std::shared_ptr<MediaPlayerItem> m_Item;
    float m_Rate = 0.0f;
    MediaTime m_AnchorTime = MediaTimeZero(); // the time at m_AnchorClock
    double m_AnchorClock = 0.0;
    bool m_AllowsExternalPlayback = true;
    bool m_EndPosted = false;
    struct Observer
    {
        const void* m_Observer;
        ItemObserver m_Callback;
    };
    std::vector<Observer> m_Observers;
};
} // namespace Nuvra::Media
