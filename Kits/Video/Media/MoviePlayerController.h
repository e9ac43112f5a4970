#pragma once
// MoviePlayerController: a whole movie player around one URL, as the
// movie-player form of full-screen playback uses it. PrepareToPlay loads
// the asset; once it is in (on a turn of the media main queue) the
// controller posts, with itself as the object, the source type (1 a file,
// 2 a stream, 0 when the URL cannot be opened), the media types (1 video,
// 0 none) and, for a playable movie, the natural size. It plays once
// prepared and asked to; at the end, or when the movie cannot be played,
// it posts kMoviePlayerPlaybackDidFinish (the finish reason says which).
// ExitFullscreen (the Done button of its controls) posts
// kMoviePlayerDidExitFullscreen.
//
//   auto movie = MoviePlayerController::Create(url);
//   movie->PrepareToPlay();
//   movie->Play();
//   ... RunMediaMainQueue() each turn; draw movie->DecodeFrameAtCurrentTime(...) ...

#include "Kits/Video/Media/MediaMainQueue.h"
#include "Kits/Video/Media/MediaPlayer.h"

#include <memory>
#include <string>

namespace Nuvra::Media
{
inline constexpr int32_t kMovieSourceTypeUnknown = 0;
inline constexpr int32_t kMovieSourceTypeFile = 1;
inline constexpr int32_t kMovieSourceTypeStreaming = 2;
inline constexpr int32_t kMovieMediaTypeNone = 0;
inline constexpr int32_t kMovieMediaTypeVideo = 1;
inline constexpr int32_t kMovieFinishReasonPlaybackEnded = 0;
inline constexpr int32_t kMovieFinishReasonPlaybackError = 1;
inline constexpr int32_t kMovieFinishReasonUserExited = 2;

// Control styles and scaling modes.
inline constexpr int32_t kMovieControlStyleNone = 0;
inline constexpr int32_t kMovieControlStyleFullscreen = 2;
inline constexpr int32_t kMovieScalingModeNone = 0;
inline constexpr int32_t kMovieScalingModeAspectFit = 1;
inline constexpr int32_t kMovieScalingModeAspectFill = 2;
inline constexpr int32_t kMovieScalingModeFill = 3;

struct MediaColor
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

class MoviePlayerController final : public MediaTicking
{
public:
    // Null for a URL the layer has no asset for (no known scheme).
    static std::unique_ptr<MoviePlayerController> Create(const std::string& url);
    ~MoviePlayerController() override;

    void PrepareToPlay();
    void Play();
    void Pause();
    // Pauses and goes back to the start.
    void Stop();
    void ExitFullscreen();

    void SetControlStyle(int32_t style) { m_ControlStyle = style; }
    int32_t GetControlStyle() const { return m_ControlStyle; }
    void SetScalingMode(int32_t mode) { m_ScalingMode = mode; }
    int32_t GetScalingMode() const { return m_ScalingMode; }
    void SetBackgroundColor(const MediaColor& color) { m_BackgroundColor = color; }
    const MediaColor& GetBackgroundColor() const { return m_BackgroundColor; }

    int32_t GetSourceType() const { return m_SourceType; }
    int32_t GetMediaTypes() const { return m_MediaTypes; }
    float GetNaturalWidth() const { return m_NaturalWidth; }
    float GetNaturalHeight() const { return m_NaturalHeight; }
    int32_t GetFinishReason() const { return m_FinishReason; }
    bool IsPlaying() const { return m_Player != nullptr && m_Player->GetRate() != 0.0f; }
    MediaPlayer* GetPlayer() const { return m_Player.get(); }

    const uint8_t* DecodeFrameAtCurrentTime(uint32_t& width, uint32_t& height);

    void MediaTick() override;

private:
    explicit MoviePlayerController(std::shared_ptr<MediaAsset> asset) : m_Asset(std::move(asset)) {}
    void AssetLoaded();
    void ItemStatus(int32_t status);
    void Finish(int32_t reason);

    std::shared_ptr<MediaAsset> m_Asset;
    std::shared_ptr<MediaPlayerItem> m_Item;
    std::shared_ptr<MediaPlayer> m_Player;
    // Cleared when the controller goes, so a load finishing after finds it gone.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    MediaColor m_BackgroundColor;
    int32_t m_ControlStyle = kMovieControlStyleFullscreen;
    int32_t m_ScalingMode = kMovieScalingModeAspectFit;
    int32_t m_SourceType = kMovieSourceTypeUnknown;
    int32_t m_MediaTypes = kMovieMediaTypeNone;
    int32_t m_FinishReason = -1;
    float m_NaturalWidth = 0.0f;
    float m_NaturalHeight = 0.0f;
    bool m_Preparing = false;
    bool m_PlayRequested = false;
    bool m_Finished = false;
};
} // namespace Nuvra::Media
