#pragma once
// SerializedFileWriter: writes live objects as one serialized file, for the
// tools that build Data folders and for tests (the player only reads). It
// writes the header, the metadata of format 17 or, for tests, of any older
// format down to 2, the type table (with trees generated from the objects'
// field lists unless asked not to), the object table sorted by path ID, and
// each object's data through a BinaryStreamWriter, objects starting at
// multiples of 8. References are written as (file ID, path ID) through the
// writer's own mapping: objects added to the file, and objects of other
// files mapped to an external reference.
//
//   SerializedFileWriter writer(kSerializedFileCurrentVersion, false, true);
//   const int32_t shared = writer.AddExternalReference("sharedassets0.assets");
//   writer.MapExternalObject(texture->GetInstanceID(), shared, 5);
//   writer.AddObject(*material, 1);
//   writer.AddObject(*mesh, 2);
//   writer.WriteToFile("Data/level0");
//
// Big-endian files need a data swapper that turns the little-endian bytes
// of one object into big-endian ones. AddObject's stored class ID stores an
// object's data under another class's ID (with the tree's root renamed to
// it), which makes files of older layouts for guided-read tests.
//
// Main thread: object references are converted through the persistent
// manager's seam, which the writer replaces while it writes.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Serialize/SerializedFileFormat.h"

#include <cstdint>
#include <functional>

namespace Nuvra
{
class Object;

class SerializedFileWriter
{
public:
    // Turns one object's little-endian bytes into big-endian ones in place.
    using DataSwapper = std::function<void(Object& object, dynamic_array<uint8_t>& bytes)>;

    SerializedFileWriter(uint32_t version, bool bigEndian, bool withTypeTrees);

    void SetVersionText(const char* text) { m_VersionText = text; }
    void SetTargetPlatform(int32_t platform) { m_TargetPlatform = platform; }
    void SetDataSwapper(DataSwapper swapper) { m_Swapper = std::move(swapper); }

    // Appends an external reference; answers its file index (1, 2, ...).
    int32_t AddExternalReference(const char* path, const uint32_t (&guid)[4], int32_t type);
    int32_t AddExternalReference(const char* path);
    // Appends a script type; answers its index.
    int16_t AddScriptType(int32_t localFileIndex, int64_t pathID);
    // References to the instance ID are written as (localFileIndex, pathID).
    void MapExternalObject(int32_t instanceID, int32_t localFileIndex, int64_t pathID);
    // Adds the object under the path ID. storedClassID (-1: the object's own)
    // is the class ID the file gives it.
    void AddObject(Object& object, int64_t pathID, int32_t storedClassID = -1, int16_t scriptTypeIndex = -1);
    // Side-file contents written beside the file as path + suffix
    // (".resG", ".res").
    void AddSideFile(const char* suffix, const dynamic_array<uint8_t>& bytes);

    // The whole file; false (logged) when the objects cannot be stored in
    // the format (path IDs beyond 32 bits before format 14, no swapper for a
    // big-endian file, a file beyond 4 GiB).
    bool Write(dynamic_array<uint8_t>& bytes);
    // Writes the file and its side files.
    bool WriteToFile(const char* path);

private:
    struct ObjectEntry
    {
        Object* m_Object;
        int64_t m_PathID;
        int32_t m_StoredClassID;
        int16_t m_ScriptTypeIndex;
    };
    struct ExternalEntry
    {
        EngineString m_Path;
        uint32_t m_GUID[4];
        int32_t m_Type;
    };
    struct MappedObject
    {
        int32_t m_InstanceID;
        int32_t m_FileIndex;
        int64_t m_PathID;
    };
    struct ScriptEntry
    {
        int32_t m_FileIndex;
        int64_t m_PathID;
    };
    struct SideFile
    {
        EngineString m_Suffix;
        dynamic_array<uint8_t> m_Bytes;
    };
    class ReferenceMapping;
    class MetadataBuilder;

    bool WriteObjectData(dynamic_array<dynamic_array<uint8_t>>& objectBytes);
    void WriteMetadata(MetadataBuilder& metadata, const dynamic_array<uint32_t>& byteStarts,
                       const dynamic_array<dynamic_array<uint8_t>>& objectBytes);

    uint32_t m_Version;
    bool m_BigEndian;
    bool m_WithTypeTrees;
    EngineString m_VersionText = kSerializedFileEngineVersion;
    int32_t m_TargetPlatform = kSerializedFileTargetPlatform;
    DataSwapper m_Swapper;
    dynamic_array<ObjectEntry> m_Objects{kMemSerialization};
    dynamic_array<ExternalEntry> m_Externals{kMemSerialization};
    dynamic_array<MappedObject> m_Mapped{kMemSerialization};
    dynamic_array<ScriptEntry> m_ScriptTypes{kMemSerialization};
    dynamic_array<SideFile> m_SideFiles{kMemSerialization};
};
} // namespace Nuvra
