#pragma once
// The request-body and response-body handlers of a web request.
//
// Both are reference counted (starting at 1, see ThreadSharedObject) so a handler can outlive the
// transfer that fed it; Release frees the handler at 0.
//
//   UploadHandlerRaw* body = NUVRA_NEW(UploadHandlerRaw, kMemWebRequest)(bytes, length);
//   DownloadHandlerBuffer* buffer = NUVRA_NEW(DownloadHandlerBuffer, kMemWebRequest)();
//   ... transfer.Start(..., body, buffer, ...) ...
//   body->Release();
//   buffer->Release();
//
// A download handler is written by the connection's queue thread while the
// transfer runs; progress and length read from another thread are only
// approximate until the transfer is done.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class UploadHandler : public ThreadSharedObject
{
public:
    // What Read answers when the handler has no body to give.
    static constexpr size_t kNoBody = 4294967295u;

    // Drops one reference; the last one frees the handler.
    void Release() { ThreadSharedObject::Release(kMemWebRequest); }

    virtual void Rewind() = 0;
    // Copies up to elementSize * elementCount bytes; 0 at the end, kNoBody
    // when there is no body at all.
    virtual size_t Read(void* destination, size_t elementSize, size_t elementCount) = 0;
    virtual uint64_t GetRemainingBytes() const = 0;
    virtual const void* GetData() const = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual float GetProgress() const = 0;
    virtual void OnBytesSent(uint32_t /*totalBytesWritten*/) {}

protected:
    ~UploadHandler() override = default;
};

// A request body held as one copy of the caller's bytes.
class UploadHandlerRaw : public UploadHandler
{
public:
    // Copies the bytes; null data or a length of 0 make a handler without a
    // body. A copy that cannot be allocated leaves the handler without one.
    UploadHandlerRaw(const void* data, uint64_t length);

    void Rewind() override { m_Position = 0; }
    size_t Read(void* destination, size_t elementSize, size_t elementCount) override;
    uint64_t GetRemainingBytes() const override { return m_Length - m_Position; }
    const void* GetData() const override { return m_Data; }
    uint64_t GetPosition() const override { return m_Position; }
    float GetProgress() const override;

protected:
    ~UploadHandlerRaw() override;

private:
    uint8_t* m_Data = nullptr;
    uint64_t m_Length = 0;
    uint64_t m_Position = 0;
};

class DownloadHandler : public ThreadSharedObject
{
public:
    // Drops one reference; the last one frees the handler.
    void Release() { ThreadSharedObject::Release(kMemWebRequest); }

    // Returns the bytes taken.
    virtual size_t ReceiveData(const void* bytes, size_t length) = 0;
    virtual void ReceiveContentLength(uint64_t length) = 0;
    virtual void CompleteContent() { m_Done = true; }
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetExpectedLength() const = 0;
    virtual uint64_t GetDataLength() const = 0;
    virtual float GetProgress() const = 0;
    virtual void OnAbort() {}
    // Why the last block was refused, when the handler knows (null: it
    // could not be stored, out of memory).
    virtual const char* GetRefusalText() const { return nullptr; }
    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }

protected:
    ~DownloadHandler() override = default;

    std::atomic<bool> m_Done{false};
};

// The response body in one growable buffer. An announced length is taken
// as a promise the server may break: the buffer reserves a first piece of
// it and grows toward it as bytes arrive (never past it while it holds), so
// a false length costs no memory and a true one only a few copies.
class DownloadHandlerBuffer : public DownloadHandler
{
public:
    // The most a body held in memory may grow to: a server that never ends
    // its body (or lies about its length) cannot take all memory.
    static constexpr uint64_t kDefaultMaxLength = 512ull * 1024 * 1024;

    explicit DownloadHandlerBuffer(uint64_t maxLength = kDefaultMaxLength) : m_Bytes(kMemWebRequest), m_MaxLength(maxLength)
    {
    }

    // What an announced length reserves before any byte of it arrived.
    static constexpr size_t kInitialReserve = 64 * 1024;

    // Appends the block. A block that cannot be stored, or would take the
    // body past the largest length, is refused (0).
    size_t ReceiveData(const void* bytes, size_t length) override;
    const char* GetRefusalText() const override;
    uint64_t GetMaxLength() const { return m_MaxLength; }
    // Keeps the announced length (the largest announced; never shrinks)
    // and reserves up to kInitialReserve of it.
    void ReceiveContentLength(uint64_t length) override;
    const uint8_t* GetData() const override { return m_Bytes.data(); }
    // The announced length, else the buffer's room.
    uint64_t GetExpectedLength() const override { return m_Announced != 0 ? m_Announced : m_Bytes.capacity(); }
    uint64_t GetDataLength() const override { return m_Bytes.size(); }
    uint64_t GetTotalReceived() const { return m_TotalReceived; }
    // The room the buffer holds now (for memory accounting).
    size_t GetReservedBytes() const { return m_Bytes.capacity(); }
    // 1 when done; else size over the expected length; 0.5 when nothing is
    // expected yet.
    float GetProgress() const override;

private:
    uint64_t m_TotalReceived = 0;
    uint64_t m_Announced = 0;
    dynamic_array<uint8_t> m_Bytes;
    uint64_t m_MaxLength;
    bool m_RefusedForLength = false;
    EngineString m_RefusalText;
};
} // namespace Nuvra
