#pragma once
// NuvraGeoStream: the GI kit's byte stream over an open engine file. Reads
// go through a 4096-byte window aligned to 4096, so the kit readers' many
// small reads (counts, headers) cost one file read per page; larger or
// page-crossing reads go straight to the file. Made on the stack of each
// read; the accessor stays the caller's and stays open.
//
//   FileAccessor accessor;
//   if (OpenGIDataFile(accessor, folder, name, flags))
//   {
//       NuvraGeoStream stream(accessor);
//       GIKit::SystemCore* core = GIKit::ReadSystemCore(stream);
//   }

#include "Platform/GIKit/KitStream.h"

#include <cstdint>

namespace Nuvra
{
class FileAccessor;

class NuvraGeoStream final : public GIKit::Stream
{
public:
    static constexpr uint64_t kBufferSize = 4096;

    explicit NuvraGeoStream(FileAccessor& accessor) : m_Accessor(accessor) {}

    size_t Write(const void* source, size_t elementSize, size_t count) override;
    size_t Read(void* destination, size_t elementSize, size_t count) override;
    uint64_t GetPosition() const override { return m_Position; }
    bool SetPosition(uint64_t position) override
    {
        m_Position = position;
        return true;
    }
    bool IsEnd() const override { return m_End; }
    bool IsOk() const override { return m_Ok; }
    // From the file's length, so readers can check stored counts first.
    uint64_t GetRemaining() const override;

private:
    FileAccessor& m_Accessor;
    bool m_Ok = true;
    bool m_End = false; // never set: the kit's readers track their own sizes
    uint64_t m_Position = 0;
    uint64_t m_WindowStart = 0;
    uint64_t m_WindowLength = 0;
    uint8_t m_Buffer[kBufferSize];
};
} // namespace Nuvra
