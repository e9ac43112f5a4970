#pragma once
// Image decoders: PNG and JPEG file bytes into pixels, behind one interface.
// A decoder reads its header when given a source; a failure at any point
// sets the failure flag (sizes 0) and the decoder does nothing afterwards.
// Codec errors never escape a decoder operation.
//
//   PngDecoder decoder;
//   SetMemorySource(decoder, bytes, byteCount);         // reads the header
//   if (!decoder.HasFailed())
//       decoder.Decode(pixels, rowBytes, true, kTexFormatARGB32);   // bottom-up rows

#include "Runtime/Textures/TextureFormat.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class ImageDecoder
{
public:
    // Copies up to count bytes into destination; answers how many it copied.
    using ReadFunction = size_t (*)(void* userData, void* destination, size_t count);

    virtual ~ImageDecoder() = default;
    void SetSource(ReadFunction read, void* userData);
    virtual void ReadHeader() = 0;
    virtual void Decode(uint8_t* pixels, int32_t rowBytes, bool flipVertically, TextureFormat format) = 0;

    bool HasFailed() const { return m_Failed; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    void Fail();
    size_t Read(void* destination, size_t count) { return m_Read(m_UserData, destination, count); }

protected:
    bool m_Failed = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    ReadFunction m_Read = nullptr;
    void* m_UserData = nullptr;
    void* m_CodecState = nullptr;
    void* m_CodecInfo = nullptr;
};

class PngDecoder final : public ImageDecoder
{
public:
    ~PngDecoder() override;
    void ReadHeader() override;
    // Only RGBA32, ARGB32 and BGRA32 targets.
    void Decode(uint8_t* pixels, int32_t rowBytes, bool flipVertically, TextureFormat format) override;

private:
    void DestroyState();
    // Off: CRC errors are ignored quietly.
    bool m_CheckCRC = false;
};

class JpegDecoder final : public ImageDecoder
{
public:
    ~JpegDecoder() override;
    void ReadHeader() override;
    // RGB24, RGBA32, ARGB32, BGR24 and BGRA32 targets.
    void Decode(uint8_t* pixels, int32_t rowBytes, bool flipVertically, TextureFormat format) override;

private:
    void DestroyState();
};

// A source over bytes in memory. The cursor lives as long as the decoder
// reads; a null byte pointer only fails the decoder.
struct MemorySource
{
    const uint8_t* bytes = nullptr;
    size_t left = 0;
};
void SetMemorySource(ImageDecoder& decoder, MemorySource& source, const uint8_t* bytes, size_t byteCount);
} // namespace Nuvra
