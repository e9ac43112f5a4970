/*
 * Builds and answers the mapping between engine class IDs and managed classes, in both directions.
 * The build walks the class registry once and fills an array indexed by class ID and a vector
 * sorted by class handle; the look-up by ID indexes the first, the exact reverse look-up
 * binary-searches the second. GetClassIDForScriptingClass reads neither: it climbs the managed
 * base classes and asks the registry by name, using only the base class handles the build stored.
 * Before the build has run, a look-up by ID gives null and a look-up by class gives -1.
 */
#include "Runtime/Scripting/ScriptingClassTables.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Scripting/ScriptingClassSearch.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Nuvra
{
namespace
{
constexpr int32_t kObjectClassID = 0;
constexpr int32_t kScriptComponentClassID = 114;
// Searched in this order; the first namespace with a fitting class wins.
constexpr const char* kEngineNamespaces[] = {"NuvraEngine", "NuvraEngine.Audio", "NuvraEngine.Experimental.Director"};

struct ClassTables
{
    // Indexed by class ID, so it can be sparse: a slot whose ID no class uses holds null.
    std::vector<ScriptingClassPtr> m_ByClassID;
    // Sorted by class handle, one entry per class.
    std::vector<std::pair<ScriptingClassPtr, int32_t>> m_Reverse;
    ScriptingClassPtr m_ManagedObject = nullptr;
    ScriptingClassPtr m_ManagedScriptBehaviour = nullptr;
    ScriptingClassPtr m_ManagedScriptableObject = nullptr;
};

// Written on the main thread while the script assembly manager wakes, before
// anything asks for a wrapper; only read afterwards.
ClassTables& GetTables()
{
    // Created on the first call and not deleted by this code, so no static destructor takes the
    // tables away from a late reader.
    static ClassTables* tables = NUVRA_NEW(ClassTables, kMemScriptManager)();
    return *tables;
}
// The table's data for the readers that run most often.
const ScriptingClassPtr* s_ClassesByID = nullptr;
// Zero until a build finishes, which puts every ID out of range and keeps the null pointer above
// from being indexed.
size_t s_ClassCount = 0;

ScriptingClassPtr FindEngineClass(const char* namespaceName, const char* name)
{
    return FindScriptingClassInAssemblies(NuvraEngine::kEngineImageName, namespaceName, name);
}

// The managed class of exactly this engine class name, deriving from NuvraEngine.Object.
ScriptingClassPtr FindExactClass(const char* name, ScriptingClassPtr managedObject)
{
    // Without the managed base class no candidate could be checked, so nothing counts as a match.
    if (managedObject == nullptr || name == nullptr || *name == '\0')
        return nullptr;
    for (const char* nameSpace : kEngineNamespaces)
    {
        ScriptingClassPtr klass = FindEngineClass(nameSpace, name);
        // A class of the right name that does not derive from the managed base is passed over, and
        // the search goes on in the next namespace.
        if (klass != nullptr && ScriptingClassDerivesFrom(klass, managedObject))
            return klass;
    }
    return nullptr;
}

const char* EngineClassName(const ClassRegistry& registry, int32_t classID)
{
    const char* name = registry.GetClassName(classID);
    // FindExactClass rejects an empty name, so the root gets one here; otherwise the climb in the
    // build could end without a match at Object.
    return classID == kObjectClassID && *name == '\0' ? "Object" : name;
}
} // namespace

void BuildScriptingClassTables()
{
    ClassTables& tables = GetTables();
    const ClassRegistry& registry = GetClassRegistry();
    dynamic_array<int32_t> classIDs(kMemScriptManager);
    registry.FindAllDerivedClasses(kObjectClassID, classIDs, false);
    int32_t largest = 0;
    for (int32_t classID : classIDs)
        largest = std::max(largest, classID);
    // One slot more than the largest ID, because IDs are used as indices: a largest ID of 114
    // needs 115 slots. Assigning also wipes what an earlier build left.
    tables.m_ByClassID.assign(static_cast<size_t>(largest) + 1, nullptr);
    tables.m_Reverse.clear();
    // Has to be set before the loop below, which passes it to FindExactClass for each class.
    tables.m_ManagedObject = FindEngineClass("NuvraEngine", "Object");
    tables.m_ManagedScriptBehaviour = FindEngineClass("NuvraEngine", "ScriptBehaviour");
    tables.m_ManagedScriptableObject = FindEngineClass("NuvraEngine", "ScriptableObject");

    for (int32_t classID : classIDs)
    {
        ScriptingClassPtr exact = FindExactClass(EngineClassName(registry, classID), tables.m_ManagedObject);
        ScriptingClassPtr mapped = exact;
        // The nearest base with a managed class; Object itself maps to NuvraEngine.Object.
        for (int32_t base = classID; mapped == nullptr && base != kObjectClassID;)
        {
            // Steps up before searching, so the class's own name is not tried twice, and Object
            // itself is still tried before the loop condition ends the climb.
            base = registry.GetSuperClassID(base);
            mapped = FindExactClass(EngineClassName(registry, base), tables.m_ManagedObject);
        }
        tables.m_ByClassID[static_cast<size_t>(classID)] = mapped;
        // Inherited mappings stay out. If Cubemap falls back to the managed Texture2D, adding that
        // pair would give Texture2D two engine IDs.
        if (exact != nullptr)
            tables.m_Reverse.emplace_back(exact, classID);
    }

    ScriptingImagePtr core = ScriptingCoreLibraryImage();
    // The collision records are plain managed classes, not engine objects.
    const std::pair<ScriptingClassPtr, int32_t> pseudo[] = {
        {FindEngineClass("NuvraEngine", "Collision"), kPseudoClassIDCollision},
        {FindEngineClass("NuvraEngine", "Collision2D"), kPseudoClassIDCollision2D},
        {ScriptingClassFromName(core, "System", "Int32"), kPseudoClassIDInt32},
        {ScriptingClassFromName(core, "System", "Boolean"), kPseudoClassIDBoolean},
        {ScriptingClassFromName(core, "System", "Single"), kPseudoClassIDSingle},
    };
    for (const auto& entry : pseudo)
    {
        // A null handle must not become a key, or a reverse look-up of null would answer with a
        // pseudo ID.
        if (entry.first != nullptr)
            tables.m_Reverse.push_back(entry);
    }
    // The stable sort keeps equal handles in the order they were added, engine classes before
    // pseudo IDs, so the earliest entry is the one that survives the step below. std::less orders
    // unrelated pointers consistently, which a plain < does not promise.
    std::stable_sort(tables.m_Reverse.begin(), tables.m_Reverse.end(),
                     [](const auto& a, const auto& b) { return std::less<ScriptingClassPtr>()(a.first, b.first); });
    // std::unique only drops neighbours, so it depends on the sort above.
    tables.m_Reverse.erase(std::unique(tables.m_Reverse.begin(), tables.m_Reverse.end(),
                                       [](const auto& a, const auto& b) { return a.first == b.first; }),
                           tables.m_Reverse.end());

    // Taken last, since the assign above may have moved the array.
    s_ClassesByID = tables.m_ByClassID.data();
    s_ClassCount = tables.m_ByClassID.size();
}

ScriptingClassPtr GetScriptingClassForClassID(int32_t classID)
{
    // An ID outside the table (a class registered after the build, a bad
    // stored ID) maps to nothing rather than to memory past the table.
    if (classID < 0 || static_cast<size_t>(classID) >= s_ClassCount)
        return nullptr;
    return s_ClassesByID[classID];
}

int32_t GetClassIDForScriptingClassExact(ScriptingClassPtr klass)
{
    const auto& reverse = GetTables().m_Reverse;
    // Must order handles just as the sort in the build does. For an absent class the search stops
    // at the next larger handle or at the end, hence the equality test after it.
    auto found = std::lower_bound(reverse.begin(), reverse.end(), klass, [](const auto& entry, ScriptingClassPtr key) {
        return std::less<ScriptingClassPtr>()(entry.first, key);
    });
    return found != reverse.end() && found->first == klass ? found->second : -1;
}

int32_t GetClassIDForScriptingClass(ScriptingClassPtr klass)
{
    const ClassTables& tables = GetTables();
    const ClassRegistry& registry = GetClassRegistry();
    if (tables.m_ManagedObject == nullptr)
        return -1;
    // The null test comes first, so a null class, or a climb past the last base, ends with -1.
    for (ScriptingClassPtr current = klass; current != nullptr && ScriptingClassDerivesFrom(current, tables.m_ManagedObject);
         current = ScriptingClassParent(current))
    {
        const char* name = current == tables.m_ManagedScriptableObject ? "ScriptBehaviour" : ScriptingClassName(current);
        const int32_t classID = registry.ClassIDFromName(name);
        // The continue still moves on to the parent. A script class with a name the registry does
        // not know climbs this way until it reaches ScriptBehaviour or ScriptableObject.
        if (classID == -1)
            continue;
        const bool managedIsScript =
            (tables.m_ManagedScriptBehaviour != nullptr &&
             ScriptingClassDerivesFrom(current, tables.m_ManagedScriptBehaviour)) ||
            (tables.m_ManagedScriptableObject != nullptr &&
             ScriptingClassDerivesFrom(current, tables.m_ManagedScriptableObject));
        const bool engineIsScript = registry.IsDerivedFrom(classID, kScriptComponentClassID);
        // Guards against a script that shares an engine class's name: a "Camera" deriving from
        // ScriptBehaviour finds the engine's Camera, but one side is a script and the other is
        // not, so the climb goes on to the parent.
        if (managedIsScript == engineIsScript)
            return classID;
    }
    return -1;
}
} // namespace Nuvra
