#pragma once
// VertexDeclarationCache: turns a vertex channel layout into the backend's
// vertex declaration once and then answers from a map. Each backend derives
// its own cache and supplies creation and destruction.

#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstring>
#include <map>

namespace Nuvra
{
// Layouts compare byte by byte, in lexicographic order.
struct VertexChannelsLayoutLess
{
    bool operator()(const VertexChannelsLayout& a, const VertexChannelsLayout& b) const
    {
        return std::memcmp(&a, &b, sizeof(VertexChannelsLayout)) < 0;
    }
};

// The base of a backend's vertex declaration: what a device hands back
// for a channel layout and takes again in DrawBuffers.
class VertexDeclaration
{
public:
    virtual ~VertexDeclaration() = default;
};

class VertexDeclarationCache
{
public:
    VertexDeclarationCache() = default;
    virtual ~VertexDeclarationCache() = default;
    VertexDeclarationCache(const VertexDeclarationCache&) = delete;
    VertexDeclarationCache& operator=(const VertexDeclarationCache&) = delete;

    // The cached declaration of a layout, created on the first request.
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout);
    // Destroys every cached declaration, in key order, and empties the cache.
    void Clear();
    size_t GetCount() const { return m_Declarations.size(); }

protected:
    virtual VertexDeclaration* CreateVertexDeclaration(const VertexChannelsLayout& layout) = 0;
    virtual void DestroyVertexDeclaration(VertexDeclaration* declaration) = 0;

private:
    using Map = std::map<VertexChannelsLayout, VertexDeclaration*, VertexChannelsLayoutLess,
                         STLAllocator<std::pair<const VertexChannelsLayout, VertexDeclaration*>, kMemVertexData>>;
    Map m_Declarations;
};
} // namespace Nuvra
