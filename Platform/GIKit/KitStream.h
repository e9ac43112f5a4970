#pragma once
// The byte stream the kit's block readers and writers work through. The
// host implements it over its own files; MemoryStream serves tests, tools
// and fuzzing. A short or failed transfer never throws: it clears the ok
// flag, which every reader checks.
//
//   GIKit::MemoryStream stream(bytes, size);
//   SystemCore* core = GIKit::ReadSystemCore(stream);

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvra::GIKit
{
class Stream
{
public:
    virtual ~Stream() = default;
    // Number of whole elements transferred.
    virtual size_t Write(const void* source, size_t elementSize, size_t count) = 0;
    virtual size_t Read(void* destination, size_t elementSize, size_t count) = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual bool SetPosition(uint64_t position) = 0;
    virtual bool IsEnd() const = 0;
    virtual bool IsOk() const = 0;
    // Bytes between the position and the end, when the stream knows its
    // length; readers check stored counts against it before allocating.
    // UINT64_MAX when unknown.
    virtual uint64_t GetRemaining() const { return UINT64_MAX; }
};

// Reads from borrowed bytes.
class MemoryStream final : public Stream
{
public:
    MemoryStream(const void* bytes, size_t size) : m_Bytes(static_cast<const uint8_t*>(bytes)), m_Size(size) {}

    size_t Write(const void*, size_t, size_t) override
    {
        m_Ok = false;
        return 0;
    }
    size_t Read(void* destination, size_t elementSize, size_t count) override;
    uint64_t GetPosition() const override { return m_Position; }
    bool SetPosition(uint64_t position) override
    {
        m_Position = position;
        return true;
    }
    bool IsEnd() const override { return m_Position >= m_Size; }
    bool IsOk() const override { return m_Ok; }
    uint64_t GetRemaining() const override { return m_Position < m_Size ? m_Size - m_Position : 0; }

private:
    const uint8_t* m_Bytes;
    size_t m_Size;
    uint64_t m_Position = 0;
    bool m_Ok = true;
};

// Appends to a byte vector (writers of tools and tests).
class VectorStream final : public Stream
{
public:
    explicit VectorStream(std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}

    size_t Write(const void* source, size_t elementSize, size_t count) override;
    size_t Read(void*, size_t, size_t) override
    {
        m_Ok = false;
        return 0;
    }
    uint64_t GetPosition() const override { return m_Bytes.size(); }
    bool SetPosition(uint64_t) override { return false; }
    bool IsEnd() const override { return true; }
    bool IsOk() const override { return m_Ok; }

private:
    std::vector<uint8_t>& m_Bytes;
    bool m_Ok = true;
};
} // namespace Nuvra::GIKit
