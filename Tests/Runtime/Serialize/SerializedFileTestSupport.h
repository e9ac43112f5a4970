#pragma once
// Helpers for the serialized-file tests: two small asset classes (the
// current layout and an older one with an extra field, to be stored under
// the current one's class ID), the tree-guided endian swapper the writer
// uses for big-endian files, a reference seam that names objects by path
// ID, and a temporary folder to write files into.
//
//   SerializedFileWriter writer(17, true, true);
//   writer.SetDataSwapper(SwapObjectDataThroughTree);   // big-endian data
//   TemporaryFolder folder;
//   writer.WriteToFile(folder.Path("level0").c_str());

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Serialize/SerializedFile.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Nuvra
{
class TypeTree;

// The current layout: a number, a text and a reference. Stands in for the
// Mesh row of the class table.
class SmallAsset : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(SmallAsset, ClassIDs::Mesh, EditorExtension)
public:
    SmallAsset(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    void ResetToDefaults() override
    {
        m_Value = -1;
        m_Label = "default";
        m_Target = PPtr<Object>();
    }

    int32_t m_Value = 0;
    EngineString m_Label;
    PPtr<Object> m_Target;

protected:
    ~SmallAsset() override = default;
};

// An older layout of the same data: an extra field in the middle. Stands in
// for the Shader row; tests store it under the Mesh class ID.
class SmallAssetV1 : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(SmallAssetV1, ClassIDs::Shader, EditorExtension)
public:
    SmallAssetV1(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    int32_t m_Value = 0;
    int64_t m_Removed = 0;
    EngineString m_Label;
    PPtr<Object> m_Target;

protected:
    ~SmallAssetV1() override = default;
};

// An old script component: an enabled byte, then the reference to its
// script. Stands in for the ScriptBehaviour row.
class OldScriptComponent : public EditorExtension
{
    NUVRA_DECLARE_STAND_IN_CLASS(OldScriptComponent, ClassIDs::ScriptBehaviour, EditorExtension)
public:
    OldScriptComponent(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    bool m_Enabled = true;
    PPtr<Object> m_Script;
    EngineString m_Name;

protected:
    ~OldScriptComponent() override = default;
};

// Turns one object's little-endian data big-endian by walking the object's
// generated type tree: every value of 2, 4 or 8 bytes is reversed, array
// counts included, with the padding each node's meta flags ask for; a
// packed "ColorRGBA" keeps its bytes, as on every machine.
void SwapObjectDataThroughTree(Object& object, dynamic_array<uint8_t>& bytes);
// The same walk over a given tree; answers the position after the data.
size_t SwapDataThroughTree(const TypeTree& tree, dynamic_array<uint8_t>& bytes);

// Stored references read back as fake instance IDs: (file, path) gives
// 1000 × file + path + 100000, so a test can tell which pair was stored.
class PathIDReferenceSeam final : public PersistentManagerInterface
{
public:
    static int32_t IDFor(int32_t fileID, int64_t pathID)
    {
        // Wraps instead of overflowing for the huge pairs corrupted files hold.
        return static_cast<int32_t>(100000u + static_cast<uint32_t>(fileID) * 1000u + static_cast<uint32_t>(pathID));
    }

    PathIDReferenceSeam() : m_Replaced(SetPersistentManagerInterface(this)) {}
    ~PathIDReferenceSeam() override { SetPersistentManagerInterface(m_Replaced); }

    Object* LoadObject(int32_t) override { return nullptr; }
    Object* FindLoadedPendingObject(int32_t) override { return nullptr; }
    bool IsObjectAvailable(int32_t) override { return false; }
    void MakeObjectUnpersistent(int32_t, bool) override {}
    void InstanceIDToLocal(int32_t, int32_t& fileID, int64_t& pathID) override
    {
        fileID = 0;
        pathID = 0;
    }
    int32_t LocalToInstanceID(int32_t fileID, int64_t pathID) override { return IDFor(fileID, pathID); }
    Object* FindOrCreateObject(int32_t) override { return nullptr; }

private:
    PersistentManagerInterface* m_Replaced;
};

// A fresh folder under the system's temporary folder, removed at the end.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    std::string Path(const char* name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

// Writes the bytes as a file of the folder; answers its path.
std::string WriteTestFile(const TemporaryFolder& folder, const char* name,
                          const dynamic_array<uint8_t>& bytes);

// Opens a file; the result of Init, and the file (null unless it opened).
struct OpenedFile
{
    int m_Result = kSerializedFileUnusable;
    SerializedFile* m_File = nullptr;

    OpenedFile() = default;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile()
    {
        if (m_File != nullptr)
            m_File->Release();
    }
};
void OpenTestFile(OpenedFile& opened, const std::string& path, uint32_t options = 0,
                  bool withSideFiles = false);
} // namespace Nuvra
