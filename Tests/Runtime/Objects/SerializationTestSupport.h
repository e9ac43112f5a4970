#pragma once
// Writing an object's (or a struct's) field list to bytes and reading bytes
// back through the plain stream backends, for the object tests.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

#include <cstdint>
#include <vector>

namespace Nuvra::Testing
{
template <class T>
std::vector<uint8_t> WriteFieldsToBytes(T& data, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    MemoryCacheWriter provider(bytes);
    BinaryStreamWriter writer(flags);
    writer.GetCachedWriter().Open(&provider);
    data.Transfer(writer);
    writer.GetCachedWriter().Finish();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

template <class T>
void ReadFieldsFromBytes(T& data, const std::vector<uint8_t>& stored, uint32_t flags)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader provider(bytes);
    BinaryStreamReader reader(flags);
    reader.GetCachedReader().Open(&provider, 0, bytes.size());
    data.Transfer(reader);
}
} // namespace Nuvra::Testing
