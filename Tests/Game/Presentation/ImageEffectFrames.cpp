// Reading effect frames back and writing them side by side as a PNG.

#include "Tests/Game/Presentation/ImageEffectFrames.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/TextureFormat.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Game::Testing
{
using NuvraEngine::Color;
using NuvraEngine::RenderTexture;

// Copies a render target into an array of colours and writes several such arrays next to each
// other as one PNG. Both functions index a frame as y * width + x, and WriteFrameStrip relies on
// each frame holding width * height pixels. ReadPixels reads the active target, so ReadFrame makes
// its target active for the copy and then puts the previous one back.
Frame ReadFrame(RenderTexture* target, int width, int height)
{
    RenderTexture* previous = RenderTexture::get_active();
    RenderTexture::set_active(target);
    NuvraEngine::Texture2D* copy = NuvraEngine::Texture2D::New(width, height);
    copy->ReadPixels(NuvraEngine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    RenderTexture::set_active(previous);
    System::ArrayOf<Color>* pixels = copy->GetPixels();
    Frame frame(static_cast<size_t>(width) * height);
    for (int i = 0; i < width * height; ++i)
        frame[i] = (*pixels)[i];
    NuvraEngine::Object::DestroyImmediate(copy);
    return frame;
}

// Frame f starts f * width pixels into each row: five frames of 64 x 48 make a 320 x 48 image.
void WriteFrameStrip(const std::string& name, const std::vector<Frame>& frames, int width, int height)
{
    const int stripWidth = width * static_cast<int>(frames.size());
    std::vector<uint8_t> pixels(static_cast<size_t>(stripWidth) * height * 4);
    for (size_t f = 0; f < frames.size(); ++f)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const Color& c = frames[f][y * width + x];
                // The image's rows go bottom row first, as the frame's do.
                uint8_t* out = &pixels[(y * stripWidth + f * width + x) * 4];
                // Alpha is written as 1, so the strip is opaque whatever the target held.
                const float channels[4] = {c.r, c.g, c.b, 1.0f};
                for (int i = 0; i < 4; ++i)
                    out[i] = static_cast<uint8_t>(std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f));
            }
    Nuvra::dynamic_array<uint8_t> png(Nuvra::kMemTempAlloc);
    Nuvra::EncodeImageToPNG(
        Nuvra::ImageRef(stripWidth, height, stripWidth * 4, Nuvra::kTexFormatRGBA32, pixels.data()), png);
    const std::string path = std::string(NUVRA_GAME_TEST_ROOT) + "/" + name;
    // A strip that cannot be opened is skipped without an error, so it never decides a test.
    if (std::FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
}
} // namespace Game::Testing
