#pragma once
// GfxBuffer: the base of every GPU buffer a device creates. A device links
// each buffer it creates into one of its two registered-buffer lists (index
// buffers, vertex buffers), chosen by the buffer's kind word, so that it can
// walk them after a context loss; DeleteBuffer unlinks it again.

#include <cstdint>

namespace Nuvra
{
class GfxBuffer;

// A circular list with a sentinel node.
struct GfxBufferListNode
{
    GfxBufferListNode* m_Previous = this;
    GfxBufferListNode* m_Next = this;
    GfxBuffer* m_Owner = nullptr; // null for the sentinel

    bool IsLinked() const { return m_Next != this; }
};

class GfxBuffer
{
public:
    enum Kind : uint32_t
    {
        kVertexBuffer = 0,
        kIndexBuffer = 1,
    };

    explicit GfxBuffer(Kind kind) : m_Kind(kind) { m_Node.m_Owner = this; }
    virtual ~GfxBuffer() = default;
    GfxBuffer(const GfxBuffer&) = delete;
    GfxBuffer& operator=(const GfxBuffer&) = delete;

    Kind GetKind() const { return m_Kind; }
    // The list the buffer is linked into, null when it is in none.
    const GfxBufferListNode* GetListSentinel() const { return m_List; }
    // Bytes the buffer holds, as the device last filled it.
    uint32_t GetSize() const { return m_Size; }
    void SetSize(uint32_t size) { m_Size = size; }

private:
    friend class GfxDevice;
    GfxBufferListNode m_Node;
    GfxBufferListNode* m_List = nullptr;
    Kind m_Kind;
    uint32_t m_Size = 0;
};

class IndexBuffer : public GfxBuffer
{
public:
    IndexBuffer() : GfxBuffer(kIndexBuffer) {}
};

class VertexBuffer : public GfxBuffer
{
public:
    VertexBuffer() : GfxBuffer(kVertexBuffer) {}
};
} // namespace Nuvra
