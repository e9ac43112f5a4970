/*
 * Binds a decoder to a byte source and records failure. The memory reader moves a cursor that the
 * caller owns, so the cursor must outlive all decoding.
 */
#include "Runtime/Textures/ImageDecoder.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
void ImageDecoder::SetSource(ReadFunction read, void* userData)
{
    m_Read = read;
    m_UserData = userData;
    ReadHeader();
}

void ImageDecoder::Fail()
{
    m_Failed = true;
    m_Width = 0;
    m_Height = 0;
}

namespace
{
size_t ReadFromMemory(void* userData, void* destination, size_t count)
{
    MemorySource& source = *static_cast<MemorySource*>(userData);
    const size_t n = std::min(count, source.left);
    // With no bytes left, n is 0 and the caller sees a short count rather than an error.
    if (n > 0)
        std::memcpy(destination, source.bytes, n);
    source.bytes += n;
    source.left -= n;
    return n;
}
} // namespace

void SetMemorySource(ImageDecoder& decoder, MemorySource& source, const uint8_t* bytes, size_t byteCount)
{
    if (bytes == nullptr)
    {
        decoder.Fail();
        return;
    }
    source.bytes = bytes;
    source.left = byteCount;
    decoder.SetSource(&ReadFromMemory, &source);
}
} // namespace Nuvra
