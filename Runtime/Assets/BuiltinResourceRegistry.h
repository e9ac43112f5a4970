#pragma once
// BuiltinResourceRegistry: engine code's look-up of the default assets that
// ship in the player's built-in resources file (internal shaders, primitive
// meshes, the default font with its material and texture, the GUI skin's
// textures), by exact class ID and name. Registering the table gives every
// row its instance ID without opening the file; a row's object is read on
// its first request and then stays loaded like any file-backed asset.
//
//   InitializeBuiltinResources();                          // graphics start-up
//   Font* font = static_cast<Font*>(GetBuiltinResourceRegistry()->GetResource(ClassIDs::Font, "Arial.ttf"));
//
// It answers the engine's built-in resource query once the assets module
// installs it. Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Shaders/Shader.h"

#include <cstdint>

namespace Nuvra
{
class Object;

struct BuiltinResourceEntry
{
    const char* m_Name;       // static text, never copied
    int32_t m_ClassID;        // the exact class of the stored object
    int64_t m_ObjectIdentifier; // its path ID in the built-in resources file
    int32_t m_InstanceID;
};

// One row of the built-in resources table, in registration order.
struct BuiltinResourceRow
{
    int64_t m_ObjectIdentifier;
    const char* m_Name;
    int32_t m_ClassID;
};

// The table every player registers; the data builder writes its rows.
const BuiltinResourceRow* GetBuiltinResourceTable(size_t& count);

class BuiltinResourceRegistry final : public BuiltinResourceQuery
{
public:
    static constexpr const char* kResourceFilePath = "Library/nuvra default resources";
    // Built-in resources are hidden and never unloaded as unused.
    static constexpr uint32_t kHideFlags = 61;

    BuiltinResourceRegistry();

    void RegisterBuiltinResources();
    // Appends a row (unsorted until RegisterBuiltinResources sorts).
    int32_t RegisterResource(int64_t objectIdentifier, const char* name, int32_t classID);
    // The row's instance ID, 0 when there is none; never loads or logs.
    int32_t GetResourceInstanceID(int32_t classID, const char* name) const;
    Object* GetResource(int32_t classID, const char* name) override;
    Object* FindResource(int32_t classID, const char* name) override;
    // Destroys the rows' live objects and empties the table.
    void UnloadAllResources();

    const EngineString& GetResourceFilePath() const { return m_ResourceFilePath; }
    size_t GetEntryCount() const { return m_Entries.size(); }

private:
    dynamic_array<BuiltinResourceEntry> m_Entries;
    EngineString m_ResourceFilePath;
    bool m_AllowAllNames = false;
};

// The process's registry: null before runtime initialisation and after its clean-up.
BuiltinResourceRegistry* GetBuiltinResourceRegistry();
void CreateBuiltinResourceRegistry();
void DestroyBuiltinResourceRegistry();
// Registers the table on the process's registry (graphics start-up).
void InitializeBuiltinResources();
} // namespace Nuvra
