// Fuzz target: load the input into a texture as image file bytes (with and
// without a compression request), upload it to the recording device, and
// encode the result back to PNG. Any input must end in a decoded picture or
// the question-mark fallback, never in a crash, an out-of-bounds access or
// undefined behaviour.
//
// Sides up to the engine's limit of 16384 are legal, but a picture that
// large costs a gigabyte: inputs whose header asks for more than the fuzz
// budget are skipped before anything is allocated.

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Textures/ImageDecoder.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/Fuzz/FuzzRuntime.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra::Fuzz
{
namespace
{
constexpr int64_t kMaxFuzzPixels = 1 << 20;

bool HeaderWithinBudget(const uint8_t* data, size_t size)
{
    MemorySource source;
    if (data[0] == 0xFF)
    {
        JpegDecoder decoder;
        SetMemorySource(decoder, source, data, size);
        return int64_t(decoder.GetWidth()) * decoder.GetHeight() <= kMaxFuzzPixels;
    }
    if (data[0] == 0x89)
    {
        PngDecoder decoder;
        SetMemorySource(decoder, source, data, size);
        return int64_t(decoder.GetWidth()) * decoder.GetHeight() <= kMaxFuzzPixels;
    }
    return true;
}

void LoadOnce(const uint8_t* data, size_t size, bool compress)
{
    Texture2D* texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    if (!LoadImageIntoTextureAndApply(*texture, data, size, compress, false))
        __builtin_trap(); // the fallback picture always fits
    ImageRef image;
    if (texture->GetImageReference(image, 0, 0))
    {
        dynamic_array<uint8_t> png(kMemTempAlloc);
        if (!EncodeImageToPNG(image, png))
            __builtin_trap(); // a decoded picture always encodes
    }
    DestroySingleObject(texture);
}
} // namespace
} // namespace Nuvra::Fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Nuvra::Fuzz::StartFuzzRuntime(*argc, *argv);
    // A device that takes DXT, so the compression request path runs too.
    Nuvra::GetGraphicsCaps().textureFormatSupported[Nuvra::kTexFormatDXT5] = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || !Nuvra::Fuzz::HeaderWithinBudget(data, size))
        return 0;
    Nuvra::Fuzz::LoadOnce(data, size, false);
    Nuvra::Fuzz::LoadOnce(data, size, true);
    return 0;
}
