#include "Runtime/Serialize/ReferenceRemapper.h"

namespace Nuvra
{
namespace
{
constexpr size_t kReservedNesting = 4;
}

ReferenceRemapper::ReferenceRemapper(uint32_t flags, bool storeResults)
    : m_Flags(flags), m_MetaFlagStack(kMemSerialization), m_StoreResults(storeResults)
{
    m_MetaFlagStack.reserve(kReservedNesting);
    m_MetaFlagStack.push_back(kMetaNoFlags);
}

void ReferenceRemapper::PushMetaFlags(uint32_t flags)
{
    m_CurrentMetaFlags |= flags;
    m_MetaFlagStack.push_back(m_CurrentMetaFlags);
}

void ReferenceRemapper::PopMetaFlags()
{
    // The bottom entry stays: a pop without a push leaves the flags at 0.
    if (m_MetaFlagStack.size() > 1)
        m_MetaFlagStack.pop_back();
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}
} // namespace Nuvra
