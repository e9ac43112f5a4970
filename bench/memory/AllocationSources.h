#pragma once
// The two sides every memory benchmark compares: glibc malloc/free and the
// engine's labelled entry points, behind one Allocate/Free shape so a
// benchmark body is written once for both.

#include "Runtime/Core/Memory/MemoryManager.h"

#include <cstdlib>

namespace Nuvra
{
struct GlibcSource
{
    void* Allocate(size_t size) { return std::malloc(size); }
    void Free(void* pointer) { std::free(pointer); }
};

struct LabelledSource
{
    static constexpr int kAlignment = 16;
    MemLabel m_Label;
    void* Allocate(size_t size) { return LabelledAlloc(size, kAlignment, m_Label, 0, __FILE__, __LINE__); }
    void Free(void* pointer) { LabelledFree(pointer, m_Label); }
};
} // namespace Nuvra
