#pragma once
// SerializedFile: one serialized file (a scene, an asset file, the global
// managers) opened for reading. Opening reads and checks the header and the
// metadata (version text, target platform, the type table with optional type
// trees, the object table, script types, external references) and keeps the
// tables; afterwards single objects are read on demand into engine objects
// that the caller has created, with the backend the file needs: plain,
// byte-swapping for big-endian files, or guided by the stored type tree when
// the stored layout differs from the class's current one.
//
//   SerializedFile* file = SerializedFile::Create();
//   ResourceImageGroup images;
//   LoadResourceImages(path, images);
//   if (file->Init(path, images, FileCacherRead::kSerializedFileCacheSize, 2, 0, 0, -1) != kSerializedFileOk)
//       { file->Release(); return; }
//   const TypeTree* stored; bool guided;
//   file->ReadObject(pathID, 1, true, stored, guided, *object);
//   file->Release();                                    // the last release destroys it
//
// Everything in the file is outside input: every count is checked against
// the bytes that could hold it before anything is allocated from it, every
// index against its table, and a file that fails any check does not open
// (-1). External-reference paths must stay inside the folders they are
// resolved against (IsContainedExternalPath), or the open fails.
//
// Threads: used by one thread at a time (the persistent manager's load
// lock); only the reference count may be dropped from any thread.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/SerializedFileFormat.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>

namespace Nuvra
{
class FileCacherRead;
class Object;
class TypeTree;
class TypeTreeReadPlan;

// A type of the type table. The stored tree is owned by the file.
struct SerializedType
{
    uint32_t m_ScriptHash[4] = {};
    uint32_t m_TypeHash[4] = {};
    TypeTree* m_Tree = nullptr;
    int32_t m_CompareState = kSerializedTypeNotCompared;
    // How objects of a differing stored layout are read, laid out from
    // m_Tree by the first of them.
    TypeTreeReadPlan* m_ReadPlan = nullptr;
};

struct SerializedObjectInfo
{
    int64_t m_PathID = 0;
    uint32_t m_ByteStart = 0; // from the file's start, data offset included
    uint32_t m_ByteSize = 0;
    int32_t m_TypeKey = 0; // format 17: type-table index; before: the class ID
    int32_t m_ClassID = 0;
    int16_t m_ScriptTypeIndex = -1;
    uint8_t m_Stripped = 0;
};

// The script asset that defines a script type, named as a reference is:
// file index 0 is this file, n is external reference n.
struct ScriptTypeReference
{
    int32_t m_LocalFileIndex = 0;
    int64_t m_PathID = 0;
};

struct ExternalFileReference
{
    EngineString m_Path;
    int32_t m_Type = 0;
    uint32_t m_GUID[4] = {};
};

class SerializedFile
{
public:
    using TypeMap = std::map<int32_t, SerializedType, std::less<int32_t>,
                             STLAllocator<std::pair<const int32_t, SerializedType>, kMemSerialization>>;
    // Entries never move once added: the persistent manager keeps pointers.
    using ExternalReferences =
        std::deque<ExternalFileReference, STLAllocator<ExternalFileReference, kMemSerialization>>;

    // A file with one reference (label "Serialization").
    static SerializedFile* Create();

    // Opens the file at path: [startOffset, startOffset + size) of it (size -1:
    // up to the file's end), read through a cache of cacheBlockSize blocks.
    // Takes ownership of the resource images. Answers kSerializedFileOk,
    // kSerializedFileTooNew (format above 17) or kSerializedFileUnusable.
    int Init(const char* path, const ResourceImageGroup& resourceImages, uint64_t cacheBlockSize,
             int32_t cacheBlockCount, uint32_t options, uint32_t startOffset, int64_t size);

    // Reads the stored object's data into object. loadFlag 1 resolves
    // immediate references by creating their unread targets; persistent
    // becomes the object's persistent flag. storedTree: the type's stored tree
    // (null without one); readThroughTree: whether the guided backend read it.
    // A path ID the table lacks leaves the object untouched.
    void ReadObject(int64_t pathID, int32_t loadFlag, bool persistent, const TypeTree*& storedTree,
                    bool& readThroughTree, Object& object);

    bool IsAvailable(int64_t pathID) const { return FindObject(pathID) != nullptr; }
    // -1 when the table lacks the path ID.
    int32_t GetClassID(int64_t pathID) const;
    // False when absent; the script reference is (-1, 0) for an object
    // without a script type.
    bool GetObjectInfo(int64_t pathID, int32_t& classID, ScriptTypeReference& scriptReference,
                       MemLabel& memoryLabel) const;
    // The last table entry's path ID; 0 for an empty table.
    int64_t GetHighestPathID() const;
    // Appends every entry whose class has a factory.
    void GetProducibleObjects(dynamic_array<int64_t>& pathIDs) const;
    SerializedType& GetOrCreateType(int32_t typeKey);
    void AddExternalReference(const ExternalFileReference& reference);

    // Relaxed: a new reference is made from one the caller holds, so the
    // count cannot reach zero meanwhile and nothing else needs ordering.
    void Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last one destroys the file.
    void Release();

    bool HasTypeTrees() const { return m_HasTypeTrees; }
    bool IsSwapped() const { return m_Swap != 0; }
    uint32_t GetVersion() const { return m_Header.m_Version; }
    uint32_t GetOptions() const { return m_Options; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    const EngineString& GetVersionText() const { return m_VersionText; }
    const TypeMap& GetTypes() const { return m_Types; }
    const dynamic_array<SerializedObjectInfo>& GetObjects() const { return m_Objects; }
    const dynamic_array<ScriptTypeReference>& GetScriptTypes() const { return m_ScriptTypes; }
    const ExternalReferences& GetExternalReferences() const { return m_ExternalReferences; }
    const ResourceImageGroup& GetResourceImages() const { return m_ResourceImages; }
    bool IsLoadedExplicitly() const { return m_LoadedExplicitly != 0; }
    void SetLoadedExplicitly(bool explicitly) { m_LoadedExplicitly = explicitly ? 1 : 0; }

private:
    class MetadataCursor;

    SerializedFile();
    ~SerializedFile();
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    int ReadSerializedFileHeader();
    bool ReadSerializedFileMetadata(const uint8_t* begin, const uint8_t* end, uint32_t dataOffset,
                                    uint64_t dataBound);
    bool ReadTypes(MetadataCursor& cursor, dynamic_array<SerializedObjectInfo>& typeEntries);
    bool ReadObjectTable(MetadataCursor& cursor, const dynamic_array<SerializedObjectInfo>& typeEntries,
                         uint32_t dataOffset, uint64_t dataBound);
    bool PassesVersionTextRule() const;
    bool ReadScriptTypes(MetadataCursor& cursor);
    bool ReadExternalReferences(MetadataCursor& cursor);
    // Indices the tables hand each other must name entries.
    bool CheckTableIndices() const;
    bool ExtractScriptTypes();
    void PatchClassIDs();

    const SerializedObjectInfo* FindObject(int64_t pathID) const;
    bool TypeMatchesObject(const SerializedObjectInfo& info, int32_t objectClassID) const;
    void CompareWithCurrentLayout(SerializedType& type, Object& object);
    void ReportSerializationSizeMismatch(int32_t classID, uint32_t expected, uint64_t read, Object& object);
    const char* StreamPath() const;

    TypeMap m_Types;
    uint32_t m_StartOffset = 0;
    uint32_t m_StreamSize = 0;
    dynamic_array<SerializedObjectInfo> m_Objects{kMemSerialization};
    uint8_t m_Swap = 0;
    uint8_t m_LoadedExplicitly = 0;
    uint32_t m_Options = 0;
    bool m_HasTypeTrees = false;
    int32_t m_TargetPlatform = kSerializedFileNoTargetPlatform;
    MemLabel m_MemoryLabel = kMemBaseObject;
    dynamic_array<ScriptTypeReference> m_ScriptTypes{kMemSerialization};
    ExternalReferences m_ExternalReferences;
    FileCacherRead* m_Reader = nullptr;
    ResourceImageGroup m_ResourceImages;
    // Releases come from any thread; the count alone is shared.
    std::atomic<int32_t> m_ReferenceCount{1};

    SerializedFileHeader m_Header;
    EngineString m_VersionText;
};

// Whether an external-reference path read from a file stays inside the
// folder it is resolved against: relative, without a ".." component and
// without a handler prefix (a ':'), except a leading "archive:/" (the mounted
// archives' own namespace). '\\' counts as a separator.
bool IsContainedExternalPath(const char* path);
} // namespace Nuvra
