#include "Runtime/GfxDevice/Threaded/ThreadedResources.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace Nuvra
{
VertexDeclaration* ThreadedVertexDeclarationCache::CreateVertexDeclaration(const VertexChannelsLayout&)
{
    return NUVRA_NEW(ThreadedVertexDeclaration, kMemGfxThread)();
}

void ThreadedVertexDeclarationCache::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    NUVRA_DELETE(declaration, kMemGfxThread);
}
} // namespace Nuvra
