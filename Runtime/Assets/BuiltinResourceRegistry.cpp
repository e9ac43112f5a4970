/*
 * Finds built-in assets for engine code by class ID and name. RegisterBuiltinResources turns the
 * static table into entries, each with an instance ID from the persistent manager, and sorts them
 * so that look-ups can use a binary search. FindResource and GetResource share one path: a name
 * check, the search, then resolving the ID to an object; only GetResource logs a miss. The single
 * registry is created and destroyed through the init/clean-up registration and starts empty, so
 * the table has to be registered before a look-up can succeed.
 */
#include "Runtime/Assets/BuiltinResourceRegistry.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Nuvra
{
namespace
{
// The class IDs for the table's third column. Look-ups compare them exactly, so a row is found
// only under the class written there.
constexpr int32_t kMaterial = 21;
constexpr int32_t kTexture2D = 28;
constexpr int32_t kMesh = 43;
constexpr int32_t kShader = 48;
constexpr int32_t kScriptBehaviour = 114;
constexpr int32_t kScriptAsset = 115;
constexpr int32_t kFont = 128;

// Registration order is the order instance IDs are handed out in.
constexpr BuiltinResourceRow kBuiltinResourceTable[] = {
    {17, "Internal-ErrorShader.shader", kShader},
    {62, "Camera-DepthNormalTexture.shader", kShader},
    {64, "Internal-PrePassCollectShadows.shader", kShader},
    {65, "Internal-CombineDepthNormals.shader", kShader},
    {66, "Internal-BlitCopy.shader", kShader},
    {68, "Internal-Clear.shader", kShader},
    {69, "Internal-Colored.shader", kShader},
    {70, "Internal-SplashShadowCaster.shader", kShader},
    {71, "Internal-SplashShadowBlur.shader", kShader},
    {72, "Internal-SplashShadowReceiver.shader", kShader},
    {73, "Internal-SplashShadowReceiverSimple.shader", kShader},
    {102, "Internal-Flare.shader", kShader},
    {105, "Internal-Halo.shader", kShader},
    {10001, "Soft.psd", kTexture2D},
    {9000, "Internal-GUITextureClip.shader", kShader},
    {9001, "Internal-GUITextureClipText.shader", kShader},
    {9002, "Internal-GUITexture.shader", kShader},
    {9003, "Internal-GUITextureBlit.shader", kShader},
    {10100, "Arial.ttf", kMaterial},
    {10101, "Font.shader", kShader},
    {10102, "Arial.ttf", kFont},
    {10103, "Arial.ttf", kTexture2D},
    {10202, "Cube.fbx", kMesh},
    {10206, "New-Cylinder.fbx", kMesh},
    {10207, "New-Sphere.fbx", kMesh},
    {10208, "New-Capsule.fbx", kMesh},
    {10209, "New-Plane.fbx", kMesh},
    {10210, "Quad.fbx", kMesh},
    {10211, "icosphere.fbx", kMesh},
    {10212, "icosahedron.fbx", kMesh},
    {10213, "pyramid.fbx", kMesh},
    {10200, "Sphere.fbx", kMesh},
    {10203, "Cylinder.fbx", kMesh},
    {10204, "Plane.fbx", kMesh},
    {10205, "Capsule.fbx", kMesh},
    {10401, "EscToExit_back.png", kTexture2D},
    {10402, "EscToExit_text.png", kTexture2D},
    {10411, "WarningSign.psd", kTexture2D},
    {10403, "NuvraSplash-cube.png", kTexture2D},
    {10404, "NuvraSplash-text.png", kTexture2D},
    {10753, "Sprites-Default.shader", kShader},
    {10754, "Sprites-Default.mat", kMaterial},
    {10755, "Unlit-Texture.shader", kShader},
    {10756, "Lit-Texture.shader", kShader},
    {11000, "GameSkin/GameSkin.guiskin", kScriptBehaviour},
    {11001, "GameSkin/box.png", kTexture2D},
    {11002, "GameSkin/button active.png", kTexture2D},
    {11003, "GameSkin/button hover.png", kTexture2D},
    {11004, "GameSkin/button on hover.png", kTexture2D},
    {11005, "GameSkin/button on.png", kTexture2D},
    {11006, "GameSkin/button.png", kTexture2D},
    {11007, "GameSkin/horizontal scrollbar thumb.png", kTexture2D},
    {11008, "GameSkin/horizontal scrollbar.png", kTexture2D},
    {11009, "GameSkin/horizontalslider.png", kTexture2D},
    {11010, "GameSkin/slider thumb active.png", kTexture2D},
    {11011, "GameSkin/slider thumb.png", kTexture2D},
    {11012, "GameSkin/slidert humb hover.png", kTexture2D},
    {11013, "GameSkin/toggle active.png", kTexture2D},
    {11014, "GameSkin/toggle hover.png", kTexture2D},
    {11015, "GameSkin/toggle on hover.png", kTexture2D},
    {11016, "GameSkin/toggle on.png", kTexture2D},
    {11017, "GameSkin/toggle on active.png", kTexture2D},
    {11018, "GameSkin/toggle.png", kTexture2D},
    {11019, "GameSkin/vertical scrollbar thumb.png", kTexture2D},
    {11020, "GameSkin/vertical scrollbar.png", kTexture2D},
    {11021, "GameSkin/verticalslider.png", kTexture2D},
    {11022, "GameSkin/window on.png", kTexture2D},
    {11023, "GameSkin/window.png", kTexture2D},
    {11024, "GameSkin/textfield.png", kTexture2D},
    {11025, "GameSkin/textfield on.png", kTexture2D},
    {11026, "GameSkin/textfield hover.png", kTexture2D},
    {11998, "DeveloperConsole", kScriptAsset},
    {11999, "UserAuthorizationDialog", kScriptAsset},
    {12001, "GUISkin", kScriptAsset},
    // The deferred loops' lighting shaders, registered last so the rows
    // before them keep their instance IDs.
    {10757, "Internal-DeferredShading.shader", kShader},
    {10758, "Internal-PrePassLighting.shader", kShader},
    {10759, "Internal-DeferredReflections.shader", kShader},
};

// The names served before the table is registered (three are no rows).
constexpr const char* kRestrictedNames[] = {
    "Internal-Halo.shader",     "Internal-GUITexture.shader", "Soft.psd",
    "UI/UI-Default.shader",     "UI/UI-DefaultFont.shader",   "Normal-Diffuse.shader",
};

// Names compare as unsigned bytes, then class IDs ascending.
bool EntryLess(const char* nameA, int32_t classA, const char* nameB, int32_t classB)
{
    const int order = std::strcmp(nameA, nameB); // strcmp compares as unsigned char
    // The class breaks ties between equal names: the three Arial.ttf rows sort as 21, 28, 128. Two
    // entries equal in both give false either way round, as the sort requires.
    return order != 0 ? order < 0 : classA < classB;
}

// Matches the whole name, case included. The list is short and unsorted, so it is scanned from the
// start.
bool IsRestrictedName(const char* name)
{
    return std::any_of(std::begin(kRestrictedNames), std::end(kRestrictedNames),
                       [name](const char* restricted) { return std::strcmp(name, restricted) == 0; });
}

BuiltinResourceRegistry* s_Registry = nullptr;

// Adapts the creation function to the callback signature; the user data is not used.
void CreateRegistry(void*)
{
    CreateBuiltinResourceRegistry();
}
void DestroyRegistry(void*)
{
    DestroyBuiltinResourceRegistry();
}
// Constructing this static object is what registers the pair, so no other code has to call them by
// hand.
InitCleanupRegistration s_RegistryLifetime(&CreateRegistry, &DestroyRegistry, 0, nullptr);
} // namespace

const BuiltinResourceRow* GetBuiltinResourceTable(size_t& count)
{
    // The rows are static storage in registration order, not in the sorted order of the registry's
    // entries, and the caller must not free them.
    count = std::size(kBuiltinResourceTable);
    return kBuiltinResourceTable;
}

BuiltinResourceRegistry::BuiltinResourceRegistry() : m_Entries(kMemResource)
{
}

// Appends to whatever m_Entries already holds; UnloadAllResources is what empties it.
void BuiltinResourceRegistry::RegisterBuiltinResources()
{
    // Set before the loop because RegisterResource passes this path to the persistent manager with
    // each identifier.
    m_ResourceFilePath = kResourceFilePath;
    // Opens look-ups to names outside the restricted list. Nothing sets it back to false.
    m_AllowAllNames = true;
    for (const BuiltinResourceRow& row : kBuiltinResourceTable)
        RegisterResource(row.m_ObjectIdentifier, row.m_Name, row.m_ClassID);
    // GetResourceInstanceID searches with the same ordering, so both must change together. A
    // stable sort keeps rows with equal name and class in registration order, and the search lands
    // on the earliest of them.
    std::stable_sort(m_Entries.begin(), m_Entries.end(), [](const BuiltinResourceEntry& a, const BuiltinResourceEntry& b) {
        return EntryLess(a.m_Name, a.m_ClassID, b.m_Name, b.m_ClassID);
    });
}

int32_t BuiltinResourceRegistry::RegisterResource(int64_t objectIdentifier, const char* name, int32_t classID)
{
    // The persistent manager keeps the ID of a pair it already knows, so
    // registering again after a graphics restart hands out the same IDs.
    PersistentManager* manager = GetPersistentManagerPtr();
    // Without a persistent manager the row is still added, but with ID 0, which look-ups treat the
    // same as no row.
    const int32_t instanceID =
        manager != nullptr ? manager->PathAndPathIDToInstanceID(m_ResourceFilePath.c_str(), objectIdentifier) : 0;
    // The field order is that of BuiltinResourceEntry, name first, while a table row starts with
    // its identifier. Only the name pointer is stored, so the text must outlive the registry.
    m_Entries.push_back(BuiltinResourceEntry{name, classID, objectIdentifier, instanceID});
    return instanceID;
}

int32_t BuiltinResourceRegistry::GetResourceInstanceID(int32_t classID, const char* name) const
{
    // The 0 is a placeholder that the comparison ignores; the real key is the captured name and
    // class.
    const auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), 0,
                                        [classID, name](const BuiltinResourceEntry& entry, int) {
                                            return EntryLess(entry.m_Name, entry.m_ClassID, name, classID);
                                        });
    // The search gives the first entry not less than the key, which may be a different row. Asking
    // for Arial.ttf as a shader (48) passes 21 and 28 and stops at the font row, 128; the class
    // differs, so the answer is 0. The end test comes first because the end can't be dereferenced.
    if (found == m_Entries.end() || found->m_ClassID != classID || std::strcmp(found->m_Name, name) != 0)
        return 0;
    return found->m_InstanceID;
}

Object* BuiltinResourceRegistry::FindResource(int32_t classID, const char* name)
{
    if (!m_AllowAllNames && !IsRestrictedName(name))
        return nullptr;
    const int32_t instanceID = GetResourceInstanceID(classID, name);
    // ID 0 is never resolved. For a real ID, this is the step that may read the object from the
    // file.
    Object* object = instanceID != 0 ? ResolveInstanceId(instanceID) : nullptr;
    // The loaded object's own class is tested too, so a caller may cast the result to the class it
    // asked for. Here a derived class also passes, unlike in the table search.
    return object != nullptr && IsDerivedFrom(object->GetClassID(), classID) ? object : nullptr;
}

Object* BuiltinResourceRegistry::GetResource(int32_t classID, const char* name)
{
    // Repeats FindResource's check so that a refused name returns null quietly. Without it, the
    // null from FindResource would be logged as a failed load.
    if (!m_AllowAllNames && !IsRestrictedName(name))
        return nullptr;
    if (Object* object = FindResource(classID, name))
        return object;
    const EngineString message =
        EngineString("The resource ") + name + " could not be loaded from the resource file!";
    // Logging doesn't stop the call: the caller still receives null and has to handle it.
    LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0, 0, 0);
    return nullptr;
}

void BuiltinResourceRegistry::UnloadAllResources()
{
    // Only what was requested is live; the rest was never read.
    for (const BuiltinResourceEntry& entry : m_Entries)
    {
        // Looks in the map of existing objects instead of calling ResolveInstanceId, which could
        // load an asset only to destroy it.
        if (Object* object = FindInObjectIDMap(entry.m_InstanceID))
            DestroySingleObject(object);
    }
    // All names stay allowed after this, so until the table is registered again GetResource logs
    // an error for whatever name it is given.
    m_Entries.clear();
}

BuiltinResourceRegistry* GetBuiltinResourceRegistry()
{
    return s_Registry;
}

void CreateBuiltinResourceRegistry()
{
    // A second call keeps the existing registry and its entries.
    if (s_Registry == nullptr)
        s_Registry = NUVRA_NEW(BuiltinResourceRegistry, kMemResource)();
}

void DestroyBuiltinResourceRegistry()
{
    // This frees the entries but not the objects they refer to; UnloadAllResources is the step
    // that destroys those.
    NUVRA_DELETE(s_Registry, kMemResource);
    // Cleared so that the getter answers null and a later create call builds a new registry.
    s_Registry = nullptr;
}

void InitializeBuiltinResources()
{
    // Does nothing when the registry has not been created yet, so creation has to come first.
    if (s_Registry != nullptr)
        s_Registry->RegisterBuiltinResources();
}
} // namespace Nuvra
