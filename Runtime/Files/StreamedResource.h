#pragma once
// StreamedResource: a reference to bytes kept in another file (audio clips
// stream from it). Serialized as source path (aligned to 4 after it), offset
// and size; its transfer bodies come with the serialization backends.

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
struct StreamedResource
{
    static constexpr const char* kTypeName = "StreamedResource";

    EngineString m_Source; // the file that holds the bytes
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;

    // Meta flag 1 on all three fields, as the stored layout has it.
    static constexpr uint32_t kStoredFieldMeta = 0x1;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Source, "m_Source", kStoredFieldMeta);
        transfer.Align();
        transfer.Transfer(m_Offset, "m_Offset", kStoredFieldMeta);
        transfer.Transfer(m_Size, "m_Size", kStoredFieldMeta);
    }

    friend bool operator==(const StreamedResource& a, const StreamedResource& b)
    {
        return a.m_Source == b.m_Source && a.m_Offset == b.m_Offset && a.m_Size == b.m_Size;
    }
};
} // namespace Nuvra
