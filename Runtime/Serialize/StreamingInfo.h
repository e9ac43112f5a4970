#pragma once
// StreamingInfo: where an object's bulk data lies outside the object, as a
// byte range of another file. Stored as a struct of its three fields; the
// alignment after the path closes it.
//
//   StreamingInfo info;
//   info.offset = 4096; info.size = 65536; info.path = "archive:/CAB-1/CAB-1.resS";
//   transfer.Transfer(info, "m_StreamData");

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
struct StreamingInfo
{
    static constexpr const char* kTypeName = "StreamingInfo";
    // Older files store it under other type names; it is read by its fields.
    static constexpr bool kAcceptsAnyStoredType = true;

    uint32_t offset = 0;
    uint32_t size = 0;
    EngineString path;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(offset, "offset");
        transfer.Transfer(size, "size");
        transfer.Transfer(path, "path");
    }

    friend bool operator==(const StreamingInfo& a, const StreamingInfo& b)
    {
        return a.offset == b.offset && a.size == b.size && a.path == b.path;
    }
};
} // namespace Nuvra
