/*
 * Turns live objects into the bytes of one serialized file. The Add and Map calls only collect
 * entries; Write then serializes the objects first, places their data, builds the metadata from
 * the resulting sizes and starts, and finally assembles header, metadata and data in one buffer.
 * The object list, the byte arrays and the starts run in parallel by index, in ascending path ID
 * order. While object data is written, a temporary mapping stands in for the persistent manager,
 * so references come out as the file's own pairs. WriteToFile puts the result on disk, followed by
 * the side files.
 */
#include "Runtime/Serialize/SerializedFileWriter.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeStoredForms.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace Nuvra
{
namespace
{
// Objects start at multiples of this, from the data offset.
constexpr uint32_t kObjectAlignment = 8;
// The data offset is a multiple of this.
constexpr uint32_t kDataOffsetAlignment = 16;
// Padding inside the metadata; unlike the two alignments above, it is not measured from a position
// in the file.
constexpr uint32_t kMetadataAlignment = 4;
// From the type-index format on, a type entry with this class ID takes a second hash.
constexpr int32_t kScriptBehaviourClassID = ClassIDs::ScriptBehaviour;
// Stored in the 16-bit script field of older object tables when an object has no script type.
constexpr uint16_t kNoScriptIndex16 = 0xFFFF;

// Works for any non-zero alignment, not just powers of two. With alignment 8, 13 becomes (13 + 7)
// / 8 * 8 = 16, while 0 and 16 stay as they are.
uint64_t AlignUp(uint64_t value, uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// The header numbers are big-endian in every file, whatever byte order the metadata and data use,
// so this does not look at m_BigEndian. 0x01020304 is stored as 01 02 03 04.
void PutBigEndian(uint8_t* destination, uint32_t value)
{
    destination[0] = static_cast<uint8_t>(value >> 24);
    destination[1] = static_cast<uint8_t>(value >> 16);
    destination[2] = static_cast<uint8_t>(value >> 8);
    destination[3] = static_cast<uint8_t>(value);
}
} // namespace

// The writer's reference conversion: objects of the file give (0, path ID),
// mapped objects their external pair, anything else (0, 0). Every other
// request goes to the seam it replaces.
class SerializedFileWriter::ReferenceMapping final : public PersistentManagerInterface
{
public:
    // Every object of the file references others: the pairs are looked up
    // by instance ID rather than searched for, the file's own objects first
    // and the first entry of an ID winning, as a search in order would find.
    explicit ReferenceMapping(const SerializedFileWriter& writer)
        : m_Forward(&GetPersistentManagerInterface()), m_Replaced(SetPersistentManagerInterface(this))
    {
        m_Local.reserve(writer.m_Objects.size() + writer.m_Mapped.size());
        // emplace leaves an existing key alone, so filling from m_Objects before m_Mapped is what
        // gives the file's own objects precedence.
        for (const ObjectEntry& entry : writer.m_Objects)
            m_Local.emplace(entry.m_Object->GetInstanceID(), LocalPair{0, entry.m_PathID});
        for (const MappedObject& mapped : writer.m_Mapped)
            m_Local.emplace(mapped.m_InstanceID, LocalPair{mapped.m_FileIndex, mapped.m_PathID});
    }
    // Puts back exactly what was installed, null included, and not m_Forward, which may be a
    // fallback that was never installed.
    ~ReferenceMapping() override { SetPersistentManagerInterface(m_Replaced); }

    // No error is raised for an ID found in neither list, so a forgotten MapExternalObject shows
    // up only as (0, 0) in the written data.
    void InstanceIDToLocal(int32_t instanceID, int32_t& fileID, int64_t& pathID) override
    {
        const auto found = m_Local.find(instanceID);
        fileID = found != m_Local.end() ? found->second.m_FileID : 0;
        pathID = found != m_Local.end() ? found->second.m_PathID : 0;
    }
    Object* LoadObject(int32_t instanceID) override { return m_Forward->LoadObject(instanceID); }
    Object* FindLoadedPendingObject(int32_t instanceID) override
    {
        return m_Forward->FindLoadedPendingObject(instanceID);
    }
    bool IsObjectAvailable(int32_t instanceID) override { return m_Forward->IsObjectAvailable(instanceID); }
    void MakeObjectUnpersistent(int32_t instanceID, bool recordDestroyed) override
    {
        m_Forward->MakeObjectUnpersistent(instanceID, recordDestroyed);
    }
    int32_t LocalToInstanceID(int32_t fileID, int64_t pathID) override
    {
        return m_Forward->LocalToInstanceID(fileID, pathID);
    }
    Object* FindOrCreateObject(int32_t instanceID) override
    {
        return m_Forward->FindOrCreateObject(instanceID);
    }

private:
    struct LocalPair
    {
        int32_t m_FileID;
        int64_t m_PathID;
    };
    std::unordered_map<int32_t, LocalPair> m_Local;
    // Must stay declared before m_Replaced: members are initialized in declaration order, and the
    // current interface has to be fetched before this object is installed. The other way round,
    // the forwarded calls would come back here without end.
    PersistentManagerInterface* m_Forward;  // what answered before (never null)
    PersistentManagerInterface* m_Replaced; // what was installed (null: none)
};

// Metadata bytes in the file's byte order; alignment counts from the first
// byte of the metadata proper.
class SerializedFileWriter::MetadataBuilder
{
public:
    MetadataBuilder(dynamic_array<uint8_t>& bytes, bool swap) : m_Bytes(bytes), m_Swap(swap) {}

    // The type of the argument decides how many bytes are stored, which is why callers cast
    // explicitly. The bytes are copied with memcpy because the position may be unaligned after a
    // text or a single byte.
    template <class T> void Write(T value)
    {
        if (m_Swap)
            value = SwapEndianBytes(value);
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
    }
    // The terminating zero is stored too and no padding follows, so the next value can start at
    // any offset.
    void Text(const char* text)
    {
        const size_t length = std::strlen(text) + 1;
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + length);
        std::memcpy(m_Bytes.data() + at, text, length);
    }
    void Hash() { Zeros(16); }
    void Zeros(size_t count) { m_Bytes.resize(m_Bytes.size() + count); }
    void Align() { m_Bytes.resize(AlignUp(m_Bytes.size(), kMetadataAlignment)); }
    // The older, 32-bit form is unpadded. For object path IDs the narrowing loses nothing, because
    // Write has already refused values outside the 32-bit range.
    void PathID(uint32_t version, int64_t pathID)
    {
        if (version < kSerializedFileWith64BitPathIDs)
        {
            Write(static_cast<int32_t>(pathID));
            return;
        }
        Align();
        Write(pathID);
    }
    dynamic_array<uint8_t>& Bytes() { return m_Bytes; }
    bool IsSwapped() const { return m_Swap; }

private:
    dynamic_array<uint8_t>& m_Bytes;
    bool m_Swap;
};

SerializedFileWriter::SerializedFileWriter(uint32_t version, bool bigEndian, bool withTypeTrees)
    : m_Version(version), m_BigEndian(bigEndian), m_WithTypeTrees(withTypeTrees)
{
}

int32_t SerializedFileWriter::AddExternalReference(const char* path, const uint32_t (&guid)[4], int32_t type)
{
    ExternalEntry entry{EngineString(path), {guid[0], guid[1], guid[2], guid[3]}, type};
    m_Externals.push_back(entry);
    // The size after the append makes the index start at 1; file index 0 stands for this file
    // itself in the pairs that ReferenceMapping gives.
    return static_cast<int32_t>(m_Externals.size());
}

int32_t SerializedFileWriter::AddExternalReference(const char* path)
{
    const uint32_t noGUID[4] = {};
    return AddExternalReference(path, noGUID, 0);
}

int16_t SerializedFileWriter::AddScriptType(int32_t localFileIndex, int64_t pathID)
{
    m_ScriptTypes.push_back(ScriptEntry{localFileIndex, pathID});
    // Counts from 0, unlike the external references.
    return static_cast<int16_t>(m_ScriptTypes.size() - 1);
}

void SerializedFileWriter::MapExternalObject(int32_t instanceID, int32_t localFileIndex, int64_t pathID)
{
    // Mapping the same instance ID again has no effect on the output: the lookup keeps the first
    // entry.
    m_Mapped.push_back(MappedObject{instanceID, localFileIndex, pathID});
}

// Only the address of the object is kept, and its fields are read when Write runs, so it must stay
// alive until then and later changes to it are written.
void SerializedFileWriter::AddObject(Object& object, int64_t pathID, int32_t storedClassID,
                                     int16_t scriptTypeIndex)
{
    ObjectEntry entry{&object, pathID, storedClassID < 0 ? object.GetClassID() : storedClassID,
                      scriptTypeIndex};
    // Kept sorted by path ID: the table must be ascending.
    const auto at = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                                     [](const ObjectEntry& e, int64_t key) { return e.m_PathID < key; });
    // Taken before push_back, which may move the array and invalidate the iterator.
    const size_t index = static_cast<size_t>(at - m_Objects.begin());
    m_Objects.push_back(entry);
    // Moves the appended entry to its place and shifts the rest up by one. Adding 4 to 1, 5, 9
    // finds index 1, appends to get 1, 5, 9, 4 and rotates to 1, 4, 5, 9. A repeated path ID lands
    // next to its equal, where Write finds it.
    std::rotate(m_Objects.begin() + index, m_Objects.end() - 1, m_Objects.end());
}

void SerializedFileWriter::AddSideFile(const char* suffix, const dynamic_array<uint8_t>& bytes)
{
    SideFile side{EngineString(suffix), bytes};
    m_SideFiles.push_back(std::move(side));
}

// Adds one byte array per object, in the order of m_Objects, so that the callers can pair the two
// by index. An empty result still takes its place.
bool SerializedFileWriter::WriteObjectData(dynamic_array<dynamic_array<uint8_t>>& objectBytes)
{
    // Lives to the end of the function, so the previous interface returns on the failure path as
    // well.
    ReferenceMapping mapping(*this);
    for (const ObjectEntry& entry : m_Objects)
    {
        // This reference is used only within one pass, since the next emplace_back may move the
        // arrays.
        dynamic_array<uint8_t>& bytes = objectBytes.emplace_back(kMemSerialization);
        MemoryCacheWriter provider(bytes);
        BinaryStreamWriter writer(kTransferSerializedFile);
        writer.GetCachedWriter().Open(&provider);
        entry.m_Object->VirtualTransferWrite(writer);
        if (!writer.GetCachedWriter().Finish())
        {
            ErrorString(FormatString("The data of object %lld (class %d) could not be written",
                                     static_cast<long long>(entry.m_PathID), entry.m_Object->GetClassID())
                            .c_str());
            return false;
        }
        // Runs before Write takes any sizes, so the starts and the object table describe the
        // swapped bytes.
        if (m_BigEndian)
            m_Swapper(*entry.m_Object, bytes);
    }
    return true;
}

bool SerializedFileWriter::Write(dynamic_array<uint8_t>& output)
{
    // The output is resized only after the last check, so it is empty whenever this returns false.
    output.clear();
    // Checked up front because calling an empty std::function would throw in the middle of the
    // object loop.
    if (m_BigEndian && !m_Swapper)
    {
        ErrorString("A big-endian serialized file needs a data swapper");
        return false;
    }
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        // The list is sorted, so comparing with the previous entry is enough to find every
        // duplicate. Duplicates and out-of-range IDs share one message.
        const int64_t pathID = m_Objects[i].m_PathID;
        if ((m_Version < kSerializedFileWith64BitPathIDs && (pathID < INT32_MIN || pathID > INT32_MAX)) ||
            (i > 0 && pathID == m_Objects[i - 1].m_PathID))
        {
            ErrorString(FormatString("Path ID %lld cannot be stored in format %u",
                                     static_cast<long long>(pathID), m_Version)
                            .c_str());
            return false;
        }
    }

    dynamic_array<dynamic_array<uint8_t>> objectBytes(kMemSerialization);
    if (!WriteObjectData(objectBytes))
        return false;

    // Object starts relative to the data offset.
    dynamic_array<uint32_t> byteStarts(kMemSerialization);
    const bool metadataAtEnd = m_Version < kSerializedFileMetadataAfterHeader;
    // Before format 9 the data offset is 0, so data starts after the header.
    uint64_t dataEnd = metadataAtEnd ? AlignUp(kSerializedFileHeaderSize, kObjectAlignment) : 0;
    // Each start is rounded up, but the end is not. With a data offset above 0, sizes 5, 12 and 3
    // give starts 0, 8 and 24 and an end of 27. The cast to 32 bits may cut a huge start short,
    // but the size check below then rejects the file before anything uses it.
    for (const dynamic_array<uint8_t>& bytes : objectBytes)
    {
        dataEnd = AlignUp(dataEnd, kObjectAlignment);
        byteStarts.push_back(static_cast<uint32_t>(dataEnd));
        dataEnd += bytes.size();
    }

    dynamic_array<uint8_t> metadata(kMemSerialization);
    MetadataBuilder builder(metadata, m_BigEndian);
    // Needs the sizes and starts from above. The starts are relative, so they do not depend on the
    // metadata size, which is known only after this call.
    WriteMetadata(builder, byteStarts, objectBytes);

    uint64_t metadataSize = 0;
    uint64_t dataOffset = 0;
    uint64_t fileSize = 0;
    if (metadataAtEnd)
    {
        metadataSize = metadata.size() + 1; // the endianness byte leads the block
        fileSize = dataEnd + metadataSize;
    }
    else
    {
        metadataSize = metadata.size();
        // A header and metadata of 1001 bytes together put the data at 1008. As 16 is a multiple
        // of 8, objects aligned within the data are aligned in the file too.
        dataOffset = AlignUp(kSerializedFileHeaderSize + metadataSize, kDataOffsetAlignment);
        fileSize = dataOffset + dataEnd;
    }
    if (fileSize > UINT32_MAX - 1)
    {
        ErrorString("A serialized file cannot hold 4 GiB");
        return false;
    }

    output.resize(static_cast<size_t>(fileSize));
    // The copies below skip the gaps between objects and before the data, so clearing first keeps
    // the padding zero and the output repeatable.
    std::memset(output.data(), 0, output.size());
    PutBigEndian(output.data(), static_cast<uint32_t>(metadataSize));
    PutBigEndian(output.data() + 4, static_cast<uint32_t>(fileSize));
    PutBigEndian(output.data() + 8, m_Version);
    PutBigEndian(output.data() + 12, static_cast<uint32_t>(dataOffset));
    const uint8_t endianness = m_BigEndian ? kSerializedFileBigEndian : kSerializedFileLittleEndian;
    if (metadataAtEnd)
    {
        // The block starts right at dataEnd, unpadded, so it can be found from the header as file
        // size minus metadata size.
        output[static_cast<size_t>(dataEnd)] = endianness;
        std::memcpy(output.data() + dataEnd + 1, metadata.data(), metadata.size());
    }
    else
    {
        output[16] = endianness;
        std::memcpy(output.data() + kSerializedFileHeaderSize, metadata.data(), metadata.size());
    }
    for (size_t i = 0; i < objectBytes.size(); ++i)
    {
        // An empty array may have no buffer, and memcpy must not be given a null pointer even for
        // 0 bytes.
        if (!objectBytes[i].empty())
            std::memcpy(output.data() + dataOffset + byteStarts[i], objectBytes[i].data(),
                        objectBytes[i].size());
    }
    return true;
}

// Fields are written in stored order, and each version test adds or drops a field of that format.
// Moving a write or changing its width shifts everything after it.
void SerializedFileWriter::WriteMetadata(MetadataBuilder& metadata, const dynamic_array<uint32_t>& byteStarts,
                                         const dynamic_array<dynamic_array<uint8_t>>& objectBytes)
{
    const uint32_t version = m_Version;
    if (version >= kSerializedFileWithVersionText)
        metadata.Text(m_VersionText.c_str());
    if (version >= kSerializedFileWithPlatform)
        metadata.Write(m_TargetPlatform);

    // Types: one per stored class (and script type from format 17 on), in
    // the order the objects first use them; each object's type key.
    struct TypeEntry
    {
        int32_t m_ClassID;
        int16_t m_ScriptTypeIndex;
        const ObjectEntry* m_First;
    };
    dynamic_array<TypeEntry> types(kMemSerialization);
    dynamic_array<int32_t> typeKeys(kMemSerialization);
    for (const ObjectEntry& entry : m_Objects)
    {
        // Older formats ignore the script here, so objects of one class share a single type entry
        // whatever their scripts.
        const int16_t script =
            version >= kSerializedFileWithTypeIndex ? entry.m_ScriptTypeIndex : int16_t(-1);
        size_t index = 0;
        while (index < types.size() &&
               (types[index].m_ClassID != entry.m_StoredClassID || types[index].m_ScriptTypeIndex != script))
            ++index;
        if (index == types.size())
            types.push_back(TypeEntry{entry.m_StoredClassID, script, &entry});
        // For objects of classes 4, 21, 4 without scripts, the types are 4 and 21; the keys are 0,
        // 1, 0 with type indices and 4, 21, 4 before them.
        typeKeys.push_back(version >= kSerializedFileWithTypeIndex ? static_cast<int32_t>(index)
                                                                   : entry.m_StoredClassID);
    }
    // The first object that uses a type supplies the tree for all objects of that type. The tree
    // is appended to the builder's own array, so later writes continue behind it.
    auto writeTree = [&](const TypeEntry& type)
    {
        TypeTree tree(kMemTypeTree);
        BuildObjectTypeTree(*type.m_First->m_Object, tree, kTransferSerializedFile);
        if (type.m_ClassID != type.m_First->m_Object->GetClassID())
            tree.SetTypeName(tree.Root(), GetClassName(type.m_ClassID));
        WriteTypeTree(tree, metadata.Bytes(), static_cast<int>(version), metadata.IsSwapped());
    };
    if (version < kSerializedFileWithTypeTreeFlag)
    {
        // Here a file has trees exactly when it lists types.
        metadata.Write(static_cast<int32_t>(m_WithTypeTrees ? types.size() : 0));
        if (m_WithTypeTrees)
        {
            for (const TypeEntry& type : types)
            {
                metadata.Write(type.m_ClassID);
                writeTree(type);
            }
        }
    }
    else
    {
        metadata.Write(static_cast<uint8_t>(m_WithTypeTrees ? 1 : 0));
        metadata.Write(static_cast<int32_t>(types.size()));
        for (const TypeEntry& type : types)
        {
            metadata.Write(type.m_ClassID);
            // Before type indices a negative class ID marks a script type; from then on the class
            // ID itself does, and the script is told apart by its index.
            bool isScript = type.m_ClassID < 0;
            if (version >= kSerializedFileWithTypeIndex)
            {
                metadata.Write(static_cast<uint8_t>(0)); // not stripped
                metadata.Write(type.m_ScriptTypeIndex);
                isScript = type.m_ClassID == kScriptBehaviourClassID;
            }
            // A script type takes two hashes, 32 bytes, and any other type one, 16 bytes.
            if (isScript)
                metadata.Hash();
            metadata.Hash();
            if (m_WithTypeTrees)
                writeTree(type);
        }
    }
    if (version >= kSerializedFileWithVersionText && version <= kSerializedFileWithTypeTreeFlag)
        metadata.Write(static_cast<uint32_t>(0));

    metadata.Write(static_cast<int32_t>(m_Objects.size()));
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const ObjectEntry& entry = m_Objects[i];
        // With 64-bit path IDs this also pads the previous row: one ending in the single flag byte
        // is 25 bytes long, so the next starts 28 bytes after it.
        metadata.PathID(version, entry.m_PathID);
        metadata.Write(byteStarts[i]);
        metadata.Write(static_cast<uint32_t>(objectBytes[i].size()));
        metadata.Write(typeKeys[i]);
        // These formats repeat the class ID in 16 bits beside the 32-bit key. A script index is
        // stored only if the format has a script table to look it up in.
        if (version < kSerializedFileWithTypeIndex)
        {
            metadata.Write(static_cast<uint16_t>(entry.m_StoredClassID));
            const bool hasScript = version >= kSerializedFileWithScriptTypes && entry.m_ScriptTypeIndex >= 0;
            metadata.Write(hasScript ? static_cast<uint16_t>(entry.m_ScriptTypeIndex) : kNoScriptIndex16);
            if (version >= kSerializedFileWithStrippedFlag)
                metadata.Write(static_cast<uint8_t>(0));
        }
    }

    if (version >= kSerializedFileWithScriptTypes)
    {
        metadata.Write(static_cast<int32_t>(m_ScriptTypes.size()));
        for (const ScriptEntry& script : m_ScriptTypes)
        {
            metadata.Write(script.m_FileIndex);
            metadata.PathID(version, script.m_PathID);
        }
    }

    // The order of this list defines the file indices that AddExternalReference handed out, so it
    // must not be sorted or thinned out.
    metadata.Write(static_cast<int32_t>(m_Externals.size()));
    for (const ExternalEntry& external : m_Externals)
    {
        if (version >= kSerializedFileExternalsWithText)
            metadata.Text("");
        if (version >= kSerializedFileExternalsWithGUID)
        {
            // Written word by word so that each one is swapped on its own in a big-endian file.
            for (uint32_t word : external.m_GUID)
                metadata.Write(word);
            metadata.Write(external.m_Type);
        }
        metadata.Text(external.m_Path.c_str());
    }
    if (version >= kSerializedFileExternalsWithGUID)
        metadata.Text("");
}

bool SerializedFileWriter::WriteToFile(const char* path)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    // The whole file is built in memory first, so a refused Write leaves the disk untouched.
    if (!Write(bytes) || !WriteBytesToFile(bytes.data(), bytes.size(), path))
        return false;
    for (const SideFile& side : m_SideFiles)
    {
        // The suffix is joined to the full path: "Data/level0" with ".resG" gives
        // "Data/level0.resG". The first failure ends the loop, and files written before it stay on
        // disk.
        const EngineString sidePath = EngineString(path) + side.m_Suffix;
        if (!WriteBytesToFile(side.m_Bytes.data(), side.m_Bytes.size(), sidePath.c_str()))
            return false;
    }
    return true;
}
} // namespace Nuvra
