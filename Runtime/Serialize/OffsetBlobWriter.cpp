/*
 * Sizer and writer place values by the same rounding rule, so measured sizes match the written
 * layout. TransferLink computes a target's position before its bytes exist; the Reserve that
 * follows must therefore use the same alignment, with no output growth in between.
 */
#include "Runtime/Serialize/OffsetBlobWriter.h"

namespace Nuvra
{
namespace
{
constexpr size_t kReservedContexts = 16;

uint64_t RoundUp(uint64_t value, uint64_t alignment)
{
    // Division rather than a mask, so any alignment works: 13 at 8 gives 20 / 8 * 8 = 16.
    return alignment > 1 ? (value + alignment - 1) / alignment * alignment : value;
}

// Platforms whose blobs use 8-byte links besides the running one.
bool HasEightByteLinks(int32_t targetPlatform)
{
    return targetPlatform == kTargetPlatformRunning || targetPlatform == 19 || targetPlatform == 24 ||
           targetPlatform == 25;
}
} // namespace

void OffsetBlobSizer::Place(uint64_t size, uint64_t alignment)
{
    m_Layout.m_Size = RoundUp(m_Layout.m_Size, alignment) + size;
    if (alignment > m_Layout.m_Alignment)
        m_Layout.m_Alignment = alignment;
}

OffsetBlobWriter::OffsetBlobWriter(dynamic_array<uint8_t>& output, uint32_t flags, int32_t targetPlatform)
    : m_Flags(flags), m_Output(output), m_TargetPlatform(targetPlatform),
      m_EightByteLinks(HasEightByteLinks(targetPlatform)), m_Swap((flags & kTransferSwapEndian) != 0),
      m_Contexts(kMemSerialization)
{
    m_Contexts.reserve(kReservedContexts);
}

void OffsetBlobWriter::Reserve(uint64_t size, const void* source, uint64_t alignment)
{
    const uint64_t start = RoundUp(m_Output.size(), alignment);
    m_Contexts.push_back(WriteContext{start, 0, source, size});
    m_Output.resize(start + size);
}

uint64_t OffsetBlobWriter::NextSlot(uint64_t alignment)
{
    WriteContext& context = m_Contexts.back();
    // Rounding within the context aligns the output offset only while m_Start is itself a multiple
    // of the alignment.
    context.m_LaidOut = RoundUp(context.m_LaidOut, alignment);
    return context.m_Start + context.m_LaidOut;
}

void OffsetBlobWriter::TransferLink(bool present, uint64_t alignment)
{
    // 4-byte links also start on 8, as in the sizer; a 4-byte field may fill the rest.
    const uint64_t slot = NextSlot(OffsetBlobSizer::kLinkAlignment);
    const uint64_t target = RoundUp(m_Output.size(), alignment);
    // Slot 8, output size 20, alignment 8: target 24, distance 16.
    const int64_t distance = present ? static_cast<int64_t>(target) - static_cast<int64_t>(slot) : 0;
    if (m_EightByteLinks)
        WriteScalar(slot, distance);
    else
        WriteScalar(slot, static_cast<int32_t>(distance));
    m_Contexts.back().m_LaidOut += GetLinkWidth();
    m_ReserveNext = present;
}
} // namespace Nuvra
