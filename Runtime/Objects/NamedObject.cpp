#include "Runtime/Objects/NamedObject.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cstring>

namespace Nuvra
{
void NamedObject::SetName(const char* name)
{
    const char* text = name != nullptr ? name : "";
    if (std::strcmp(text, m_Name.c_str()) == 0)
        return;
    m_Name.Assign(text, GetMemoryLabel());
}

template <class TransferFunction> void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    EngineString name(m_Name.c_str());
    transfer.Transfer(name, "m_Name", kMetaReferenceField);
    if constexpr (TransferFunction::kIsReading)
        m_Name.Assign(name.c_str(), kMemString);
    transfer.Align();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(NamedObject)
} // namespace Nuvra
