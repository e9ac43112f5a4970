#pragma once
// Image files: PNG and JPEG bytes loaded into a texture, and images written
// out as PNG. Bytes that decode as neither give the texture an 8x8 red
// question mark on white, so a bad download still shows something.
//
//   LoadImageIntoTextureAndApply(*texture, bytes, size, false, false);
//   dynamic_array<uint8_t> png(kMemTempAlloc);
//   EncodeImageToPNG(image, png);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Textures/Image.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Texture2D;

// Only the decode: false, with the texture's pixels left unspecified, when
// the bytes are no PNG or JPEG image or do not decode. Tools that must not
// store a placeholder use this; a kept mip flag gets its chain allocated.
bool DecodeImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t byteCount, bool compress);
// The first byte picks the decoder: 0xFF JPEG (into RGB24), 0x89 PNG (into
// ARGB32). Answers false only when the texture cannot hold the fallback.
bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* bytes, size_t byteCount, bool compress,
                          bool markNonReadable);
// The same, then the texture's pixels (and mips) are uploaded.
bool LoadImageIntoTextureAndApply(Texture2D& texture, const uint8_t* bytes, size_t byteCount, bool compress,
                                  bool markNonReadable);

// RGBA PNG for formats with alpha, RGB otherwise; rows top-down in the file.
// False (and out empty) when nothing was written.
bool EncodeImageToPNG(const ImageRef& image, dynamic_array<uint8_t>& out);
} // namespace Nuvra
