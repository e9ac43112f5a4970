/*
 * Answers layout requests from a map, calling the derived cache's creation hook on a miss.
 */
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

namespace Nuvra
{
VertexDeclaration* VertexDeclarationCache::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    const auto found = m_Declarations.find(layout);
    if (found != m_Declarations.end())
        return found->second;
    VertexDeclaration* declaration = CreateVertexDeclaration(layout);
    // A null result is stored too, so a failed layout is not tried again before Clear.
    m_Declarations.emplace(layout, declaration);
    return declaration;
}

// Calls a virtual hook, so derived destructors must run it themselves.
void VertexDeclarationCache::Clear()
{
    for (auto& entry : m_Declarations)
        DestroyVertexDeclaration(entry.second);
    m_Declarations.clear();
}
} // namespace Nuvra
