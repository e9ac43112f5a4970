/*
 * Stores and loads the procedural material records, classifies kit value types and manages the
 * memory and references the records hold. Each Transfer body serves both reading and writing, and
 * reading an input also normalizes its flags and UID list. The linked data cache keeps its own
 * copies of linked blocks by prototype name, behind a mutex. Generation records hold counted
 * references on linked data and archive data through two setters, which copying and destruction
 * also go through.
 */
#include "Runtime/Textures/Procedural/ProceduralTypes.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
// Codes 0 to 3 are pushed as floats and 4, 8, 9 and 10 as integers, with one to four components
// each, so 3 and 10 both answer 4. The image type 5 lands on -1, so test the result before using
// it as a count.
int32_t SubstanceComponentCount(int32_t internalType)
{
    switch (internalType)
    {
    case 0:
    case 4:
        return 1;
    case 1:
    case 8:
        return 2;
    case 2:
    case 9:
        return 3;
    case 3:
    case 10:
        return 4;
    default:
        return -1;
    }
}

bool IsSubstanceIntegerType(int32_t internalType)
{
    // The codes are not contiguous: the image type 5 lies between them, so a range test would be
    // wrong.
    return internalType == 4 || internalType == 8 || internalType == 9 || internalType == 10;
}

bool IsSubstanceLinkableConstant(const std::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}

template <class TransferFunction> void SubstanceValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Scalar[0], "scalar[0]");
    transfer.Transfer(m_Scalar[1], "scalar[1]");
    transfer.Transfer(m_Scalar[2], "scalar[2]");
    transfer.Transfer(m_Scalar[3], "scalar[3]");
    transfer.Transfer(m_Texture, "texture");
}
NUVRA_INSTANTIATE_STRUCT_TRANSFER(SubstanceValue)

template <class TransferFunction> void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Value, "value");
    transfer.Transfer(m_Text, "text");
    transfer.Align();
}
NUVRA_INSTANTIATE_STRUCT_TRANSFER(SubstanceEnumItem)

template <class TransferFunction> void SubstanceInput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Name, "name");
    transfer.Align();
    transfer.Transfer(m_Label, "label");
    transfer.Align();
    transfer.Transfer(m_Group, "group");
    transfer.Align();
    transfer.Transfer(m_VisibleIf, "visibleIf");
    transfer.Align();
    transfer.Transfer(m_Type, "type");
    transfer.Transfer(m_Value, "value");
    transfer.Transfer(m_InternalType, "internalType");
    transfer.Transfer(m_InternalIndex, "internalIndex");
    transfer.Transfer(m_InternalIdentifier, "internalIdentifier");
    transfer.Transfer(m_ComponentLabels, "componentLabels");
    transfer.Transfer(m_Minimum, "minimum");
    transfer.Transfer(m_Maximum, "maximum");
    transfer.Transfer(m_Step, "step");
    // Hint and dirty are reset by every read, so they are not stored.
    uint32_t flags = m_Flags;
    if constexpr (!TransferFunction::kIsReading)
        flags &= ~(kSubstanceInputHint | kSubstanceInputDirty);
    // The local copy is transferred, so a write leaves the live flags alone: 0x1A is stored as
    // 0x12 while the input stays dirty in memory.
    transfer.Transfer(flags, "flags");
    if constexpr (TransferFunction::kIsReading)
        m_Flags = flags;
    transfer.Transfer(m_AlteredTexturesUID, "alteredTexturesUID");
    transfer.Transfer(m_EnumValues, "enumValues");
    if constexpr (TransferFunction::kIsReading)
    {
        // Every read sends the input again and forgets a pending hint.
        m_Flags = (m_Flags & ~(kSubstanceInputHint | kSubstanceInputDirty)) | kSubstanceInputDirty;
        // ShuffleOutputs runs a binary search on this list, so it must be ordered. Sorting comes
        // first because unique drops only neighbouring duplicates: {7, 3, 7} becomes {3, 7}.
        std::sort(m_AlteredTexturesUID.begin(), m_AlteredTexturesUID.end());
        m_AlteredTexturesUID.erase(std::unique(m_AlteredTexturesUID.begin(), m_AlteredTexturesUID.end()),
                                   m_AlteredTexturesUID.end());
    }
}
NUVRA_INSTANTIATE_STRUCT_TRANSFER(SubstanceInput)

void FreeSubstanceOutputImage(SubstanceOutputImage& image)
{
    if (image.m_Pixels != nullptr)
        NUVRA_FREE(kMemSubstance, image.m_Pixels);
    // A second call on the same image then frees nothing.
    image.m_Pixels = nullptr;
}

ArchiveLinkedDataCache::~ArchiveLinkedDataCache()
{
    for (auto& [name, block] : m_Blocks)
        NUVRA_FREE(kMemSubstance, block.m_Data);
}

bool ArchiveLinkedDataCache::Has(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Blocks.count(name) != 0;
}

// On a miss, size is left untouched. The pointer outlives the lock because stored blocks are
// neither replaced nor freed before the cache is destroyed.
const void* ArchiveLinkedDataCache::Find(const std::string& name, size_t& size) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto found = m_Blocks.find(name);
    if (found == m_Blocks.end())
        return nullptr;
    size = found->second.m_Size;
    return found->second.m_Data;
}

bool ArchiveLinkedDataCache::StoreLinkedData(const std::string& name, const void* block, size_t size)
{
    // Held over both the check and the insert, so two threads cannot store the same name.
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Blocks.count(name) != 0)
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    // At least one byte is asked for, so null means failure even for an empty block; the real size
    // is still what gets recorded.
    void* copy = LabelledAlloc(std::max<size_t>(size, 1), 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory,
                               __FILE__, __LINE__);
    if (copy == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    std::memcpy(copy, block, size);
    m_Blocks[name] = Block{copy, size};
    return true;
}

void SubstanceLinkedData::Release()
{
    // fetch_sub answers the count before the decrement, so 1 means this was the last reference.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
    {
        system->UnregisterLinkedData(*this);
        if (m_EngineHandle != nullptr)
            system->ReleaseEngineHandle(m_EngineHandle);
    }
    else if (m_EngineHandle != nullptr && m_Kit != nullptr)
        m_Kit->ReleaseEngineHandle(m_EngineHandle);
    // Freed after the engine handle, which was opened over this block. A block owned by the
    // archive stays with its cache.
    if (!m_OwnedByArchive && m_Data != nullptr)
        NUVRA_FREE(kMemSubstance, m_Data);
    NUVRA_DELETE(this, kMemSubstance);
}

ProceduralMaterialData::ProceduralMaterialData(const ProceduralMaterialData& other)
{
    *this = other;
}

ProceduralMaterialData& ProceduralMaterialData::operator=(const ProceduralMaterialData& other)
{
    if (this == &other)
        return *this;
    // Linked data is swapped before archive data, here and in the destructor, because the old
    // linked block may lie in the old archive's cache, which must outlive its engine handle.
    SetLinkedData(other.m_LinkedData);
    SetArchiveData(other.m_ArchiveData);
    m_Material = other.m_Material;
    m_PrototypeName = other.m_PrototypeName;
    m_Flags = other.m_Flags;
    m_Inputs = other.m_Inputs;
    m_ImageInputs = other.m_ImageInputs;
    m_Outputs = other.m_Outputs;
    m_Hash = other.m_Hash;
    m_LoadingBehaviour = other.m_LoadingBehaviour;
    return *this;
}

ProceduralMaterialData::~ProceduralMaterialData()
{
    SetLinkedData(nullptr);
    SetArchiveData(nullptr);
}

void ProceduralMaterialData::SetLinkedData(SubstanceLinkedData* linked)
{
    if (linked == m_LinkedData)
        return;
    // The new reference is taken before the old one is dropped, and the field changes in between,
    // so it does not point at freed data.
    if (linked != nullptr)
        linked->Retain();
    SubstanceLinkedData* previous = m_LinkedData;
    m_LinkedData = linked;
    if (previous != nullptr)
        previous->Release();
}

void ProceduralMaterialData::SetArchiveData(SubstanceArchiveData* archive)
{
    if (archive == m_ArchiveData)
        return;
    if (archive != nullptr)
        archive->AddRef();
    SubstanceArchiveData* previous = m_ArchiveData;
    m_ArchiveData = archive;
    if (previous != nullptr)
        previous->Release(kMemSubstance);
}
} // namespace Nuvra
