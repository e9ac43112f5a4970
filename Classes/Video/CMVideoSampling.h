#pragma once
// CMVideoSampling: turns the samples a video player reads into textures of
// the rendering API through a video-texture cache, keeping the last
// frame's image buffer and texture until the next one replaces them.
//
//   CMVideoSampling sampling;
//   VideoSamplingInit(&sampling);                       // context current
//   intptr_t texture = VideoSamplingFrameToTexture(&sampling, sample, &w, &h);
//   VideoSamplingRelease(&sampling);

#include <cstdint>
#include <memory>

namespace Nuvra
{
namespace Media
{
struct MediaPixelBuffer;
struct MediaSampleBuffer;
}
struct VideoTextureCache;
struct VideoTexture;

struct CMVideoSampling
{
    VideoTextureCache* cvTextureCache = nullptr;
    VideoTexture* cvTextureCacheTexture = nullptr;
    std::shared_ptr<Media::MediaPixelBuffer> cvImageBuffer; // retained
};

void VideoSamplingInit(CMVideoSampling* sampling);
void VideoSamplingRelease(CMVideoSampling* sampling);
// The GL name of the sample's texture (0 when none could be made).
intptr_t VideoSamplingFrameToTexture(CMVideoSampling* sampling, const Media::MediaSampleBuffer* sampleBuffer,
                                     int* width, int* height);
intptr_t VideoSamplingLastTexture(const CMVideoSampling* sampling);
} // namespace Nuvra
