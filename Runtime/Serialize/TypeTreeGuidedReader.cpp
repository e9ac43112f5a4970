#include "Runtime/Serialize/TypeTreeGuidedReader.h"

namespace Nuvra
{
int TypeTreeGuidedReader::BeginTransfer(const char* name, const char* typeName, FieldConverter* converter,
                                        uint32_t options)
{
    if (converter != nullptr)
        *converter = nullptr;
    m_LastFieldWasRead = false;
    // No stored tree is attached: every field is absent.
    return kFieldAbsent;
}

void TypeTreeGuidedReader::EndTransfer()
{
    m_LastFieldWasRead = true;
}

bool TypeTreeGuidedReader::BeginArray(const char* name, const char* typeName, int32_t& size)
{
    if (BeginTransfer(name, typeName, nullptr, 0) == kFieldAbsent)
        return false;
    FieldConverter converter = nullptr;
    const int match = BeginTransfer("size", "int", &converter, 0);
    if (match > kFieldAbsent)
    {
        ReadPrimitive(size);
        EndTransfer();
    }
    else if (match == kFieldConverted)
    {
        if (converter != nullptr)
            converter(&size, *this);
        EndTransfer();
    }
    return true;
}

void TypeTreeGuidedReader::EndArray()
{
    EndTransfer();
}

void TypeTreeGuidedReader::TransferTypeless(uint32_t& byteSize, const char* name, uint32_t metaFlags)
{
    int32_t count = 0;
    m_TypelessDataPending = BeginArray(name, "TypelessData", count);
    if (!m_TypelessDataPending)
        return;
    byteSize = m_Cache.CheckReadCount(count, 1) ? static_cast<uint32_t>(count) : 0;
    EndArray();
}

void TypeTreeGuidedReader::TransferTypelessData(uint32_t byteSize, void* data, uint32_t metaFlags)
{
    if (!m_TypelessDataPending)
        return;
    m_TypelessDataPending = false;
    if (data != nullptr)
        m_Cache.ReadDirect(data, byteSize);
    else
        m_Cache.Skip(byteSize);
}
} // namespace Nuvra
