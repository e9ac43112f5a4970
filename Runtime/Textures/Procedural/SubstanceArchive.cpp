/*
 * Creates the shared data together with the archive, serializes the packed assembly directly from
 * and into it, and gives up the archive's own reference on destruction.
 */
#include "Runtime/Textures/Procedural/SubstanceArchive.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
SubstanceArchive::SubstanceArchive(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_Data = NUVRA_NEW(SubstanceArchiveData, kMemSubstance)();
}

SubstanceArchive::~SubstanceArchive()
{
    // Materials still holding the data keep it alive.
    if (m_Data != nullptr)
        m_Data->Release(kMemSubstance);
}

void SubstanceArchive::SetAssembly(std::vector<uint8_t> assembly)
{
    // The bytes change inside the existing shared record, so materials that already hold the
    // record see the new assembly without being handed another pointer.
    m_Data->m_Assembly = std::move(assembly);
}

template <class TransferFunction> void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DescriptionPath, "m_DescriptionPath");
    transfer.Align();
    transfer.Transfer(m_Data->m_Assembly, "m_PackedAssembly");
    transfer.Align();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(SubstanceArchive)
} // namespace Nuvra
