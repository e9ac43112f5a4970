#include "Runtime/Serialize/SerializedFile.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr int32_t kScriptBehaviourClassID = ClassIDs::ScriptBehaviour;
constexpr int32_t kLoadFlagResolveImmediately = 1;
constexpr uint32_t kAllHideFlags = 0x3F;
} // namespace

SerializedFile* SerializedFile::Create()
{
    return NUVRA_NEW(SerializedFile, kMemSerialization)();
}

SerializedFile::SerializedFile() = default;

SerializedFile::~SerializedFile()
{
    if (m_Reader != nullptr)
        NUVRA_DELETE(m_Reader, kMemFile);
    for (ResourceImage*& image : m_ResourceImages.m_Images)
    {
        DestroyResourceImage(image);
        image = nullptr;
    }
    for (auto& entry : m_Types)
    {
        NUVRA_DELETE(entry.second.m_ReadPlan, kMemTypeTree);
        NUVRA_DELETE(entry.second.m_Tree, kMemTypeTree);
    }
}

void SerializedFile::Release()
{
    // acq_rel: the releasing thread that reaches zero must see every write
    // the other holders made before their release.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        // The destructor is private: only the last release ends a file.
        this->~SerializedFile();
        LabelledFree(this, kMemSerialization);
    }
}

int SerializedFile::Init(const char* path, const ResourceImageGroup& resourceImages, uint64_t cacheBlockSize,
                         int32_t cacheBlockCount, uint32_t options, uint32_t startOffset, int64_t size)
{
    // The cache always keeps two blocks (one parsed, one read ahead).
    (void)cacheBlockCount;
    m_StartOffset = startOffset;
    m_Reader = NUVRA_NEW(FileCacherRead, kMemFile)(path, cacheBlockSize);
    if (m_Reader == nullptr)
        return kSerializedFileUnusable;
    const uint64_t streamSize = size < 0 ? m_Reader->TotalLength() : static_cast<uint64_t>(size);
    // Offsets are 32-bit in this format; a longer stream is seen up to there.
    m_StreamSize = static_cast<uint32_t>(std::min<uint64_t>(streamSize, UINT32_MAX));
    m_ResourceImages = resourceImages;
    m_Options = options | kSerializedFileOptionOpened;
    m_Swap = (options & kSerializedFileOptionSwapEndian) != 0 ? 1 : 0;
    return ReadSerializedFileHeader();
}

const char* SerializedFile::StreamPath() const
{
    return m_Reader != nullptr ? m_Reader->SourceName() : "";
}

const SerializedObjectInfo* SerializedFile::FindObject(int64_t pathID) const
{
    // Path IDs are sorted and usually dense (1, 2, 3 ...): the entry at the
    // ID's distance from the first one is then the one, found in one step.
    if (!m_Objects.empty())
    {
        const uint64_t index = static_cast<uint64_t>(pathID) - static_cast<uint64_t>(m_Objects[0].m_PathID);
        if (index < m_Objects.size() && m_Objects[index].m_PathID == pathID)
            return &m_Objects[index];
    }
    const auto found =
        std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                         [](const SerializedObjectInfo& info, int64_t key) { return info.m_PathID < key; });
    return found != m_Objects.end() && found->m_PathID == pathID ? &*found : nullptr;
}

int32_t SerializedFile::GetClassID(int64_t pathID) const
{
    const SerializedObjectInfo* info = FindObject(pathID);
    return info != nullptr ? info->m_ClassID : -1;
}

bool SerializedFile::GetObjectInfo(int64_t pathID, int32_t& classID, ScriptTypeReference& scriptReference,
                                   MemLabel& memoryLabel) const
{
    const SerializedObjectInfo* info = FindObject(pathID);
    if (info == nullptr)
        return false;
    classID = info->m_ClassID;
    scriptReference = ScriptTypeReference{-1, 0};
    if (info->m_ScriptTypeIndex >= 0)
        scriptReference = m_ScriptTypes[static_cast<size_t>(info->m_ScriptTypeIndex)];
    memoryLabel = m_MemoryLabel;
    return true;
}

int64_t SerializedFile::GetHighestPathID() const
{
    return m_Objects.empty() ? 0 : m_Objects.back().m_PathID;
}

void SerializedFile::GetProducibleObjects(dynamic_array<int64_t>& pathIDs) const
{
    for (const SerializedObjectInfo& info : m_Objects)
    {
        const ClassRegistryEntry* entry = FindClassRegistryEntry(info.m_ClassID);
        if (entry != nullptr && entry->m_Factory != nullptr)
            pathIDs.push_back(info.m_PathID);
    }
}

SerializedType& SerializedFile::GetOrCreateType(int32_t typeKey)
{
    return m_Types[typeKey];
}

void SerializedFile::AddExternalReference(const ExternalFileReference& reference)
{
    m_ExternalReferences.push_back(reference);
}

bool SerializedFile::TypeMatchesObject(const SerializedObjectInfo& info, int32_t objectClassID) const
{
    // Before format 17 the key is the class ID (script types have negative
    // keys and never match). From 17 on the key is a table index, so the
    // type's class decides; script types stay uncompared as before.
    if (m_Header.m_Version >= kSerializedFileWithTypeIndex)
        return info.m_ClassID == objectClassID && objectClassID != kScriptBehaviourClassID;
    return info.m_TypeKey == objectClassID;
}

void SerializedFile::CompareWithCurrentLayout(SerializedType& type, Object& object)
{
    type.m_CompareState = kSerializedTypeDiffers;
    if (type.m_Tree == nullptr)
        return;
    TypeTree current(kMemTypeTree);
    BuildObjectTypeTree(object, current, m_Options | kTransferTreeForComparison);
    if (TypeTreesEqual(type.m_Tree->Root(), current.Root()))
        type.m_CompareState = kSerializedTypeEqual;
}

void SerializedFile::ReadObject(int64_t pathID, int32_t loadFlag, bool persistent,
                                const TypeTree*& storedTree, bool& readThroughTree, Object& object)
{
    readThroughTree = false;
    storedTree = nullptr;
    const SerializedObjectInfo* info = FindObject(pathID);
    if (info == nullptr)
        return;
    SerializedType& type = GetOrCreateType(info->m_TypeKey);
    if (m_HasTypeTrees && type.m_CompareState == kSerializedTypeNotCompared &&
        TypeMatchesObject(*info, object.GetClassIDFromFlags()))
        CompareWithCurrentLayout(type, object);

    object.SetIsPersistent(persistent);
    uint32_t options = m_Options | kTransferSerializedFile;
    if (m_Swap != 0)
        options |= kTransferSwapEndian;
    if (loadFlag == kLoadFlagResolveImmediately)
        options |= kTransferResolveImmediately;

    const uint64_t position = static_cast<uint64_t>(m_StartOffset) + info->m_ByteStart;
    const uint64_t size = info->m_ByteSize;
    if (type.m_Tree != nullptr && type.m_CompareState != kSerializedTypeEqual)
    {
        if (type.m_ReadPlan == nullptr)
            type.m_ReadPlan = NUVRA_NEW(TypeTreeReadPlan, kMemTypeTree)(*type.m_Tree, kMemTypeTree);
        TypeTreeGuidedReader reader(options, m_MemoryLabel, type.m_Tree->Root(), *type.m_ReadPlan, position, size);
        reader.GetCachedReader().Open(m_Reader, position, size);
        object.ResetToDefaults();
        object.VirtualTransferGuidedRead(reader);
        const bool passedEnd = reader.GetCachedReader().HasError();
        const uint64_t read = reader.GetCachedReader().Close() - position;
        // Old layouts may hold fields no longer read: only a read past the
        // object's end is a mismatch.
        if (passedEnd || read > size)
            ReportSerializationSizeMismatch(info->m_ClassID, info->m_ByteSize, read, object);
        readThroughTree = true;
    }
    else if (m_Swap != 0)
    {
        SwappedBinaryStreamReader reader(options, m_MemoryLabel);
        reader.GetCachedReader().Open(m_Reader, position, size);
        object.VirtualTransferReadSwapped(reader);
        const uint64_t read = reader.GetCachedReader().Close() - position;
        if (read != size || reader.GetCachedReader().HasError())
            ReportSerializationSizeMismatch(info->m_ClassID, info->m_ByteSize, read, object);
    }
    else
    {
        BinaryStreamReader reader(options, m_MemoryLabel);
        reader.GetCachedReader().SetResourceImages(m_ResourceImages);
        reader.GetCachedReader().Open(m_Reader, position, size);
        object.VirtualTransferRead(reader);
        const uint64_t read = reader.GetCachedReader().Close() - position;
        if (read != size || reader.GetCachedReader().HasError())
            ReportSerializationSizeMismatch(info->m_ClassID, info->m_ByteSize, read, object);
    }
    storedTree = type.m_Tree;
    if ((m_Options & kSerializedFileOptionBuiltinResources) != 0)
        object.SetHideFlags(kAllHideFlags);
}

void SerializedFile::ReportSerializationSizeMismatch(int32_t classID, uint32_t expected, uint64_t read,
                                                     Object& object)
{
    const int readBytes = static_cast<int>(std::min<uint64_t>(read, INT32_MAX));
    const int expectedBytes = static_cast<int>(std::min<uint32_t>(expected, INT32_MAX));
    if (classID == kScriptBehaviourClassID)
    {
        // The script is named when it is in memory (live, or read with this
        // object and waiting for integration); it is never loaded for this.
        ObjectScriptingBridge& bridge = GetObjectScriptingBridge();
        EngineString name("script unknown or not yet loaded");
        if (const int32_t scriptID = bridge.GetScriptInstanceID(object); scriptID != 0)
        {
            Object* script = FindInObjectIDMap(scriptID);
            if (script == nullptr)
                script = GetPersistentManagerInterface().FindLoadedPendingObject(scriptID);
            if (script != nullptr)
                if (const EngineString className = bridge.GetScriptFullClassName(*script); !className.empty())
                    name = FormatString("probably %s?", className.c_str());
        }
        ErrorString(
            FormatString("A script behaviour (%s) has a different serialization layout when loading. (Read "
                         "%d bytes but expected %d bytes)\nDid you #ifdef NUVRA_EDITOR a section of your "
                         "serialized properties in any of your scripts?",
                         name.c_str(), readBytes, expectedBytes)
                .c_str());
        return;
    }
    ErrorString(
        FormatString(
            "Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
            GetClassName(classID), readBytes, expectedBytes)
            .c_str());
}
} // namespace Nuvra
