#include "Runtime/Serialize/TypeTreeGenerator.h"

namespace Nuvra
{
void TypeTreeGenerator::BeginNode(const char* name, const char* typeName, const void* address, uint32_t metaFlags)
{
    ++m_Depth;
}

void TypeTreeGenerator::EndNode()
{
    --m_Depth;
}

void TypeTreeGenerator::BeginArray(const char* name, const char* typeName, const void* sizeAddress,
                                   uint32_t metaFlags)
{
    BeginNode(name, typeName, nullptr, metaFlags);
    int32_t size = 0;
    BeginNode("size", "int", sizeAddress != nullptr ? sizeAddress : &size, kMetaNoFlags);
    SetByteSize(static_cast<int32_t>(sizeof(int32_t)));
    EndNode();
}

void TypeTreeGenerator::EndArray()
{
    SetByteSize(-1);
    EndNode();
}

void TypeTreeGenerator::SetByteSize(int32_t byteSize) {}

void TypeTreeGenerator::SetVersion(int version) {}

void TypeTreeGenerator::Align() {}

void TypeTreeGenerator::TransferTypeless(uint32_t& byteSize, const char* name, uint32_t metaFlags)
{
    BeginArray(name, "TypelessData", &byteSize, metaFlags);
    BeginNode("data", "UInt8", nullptr, metaFlags);
    SetByteSize(1);
    EndNode();
    m_TypelessDataPending = true;
    EndArray();
    Align();
}
} // namespace Nuvra
