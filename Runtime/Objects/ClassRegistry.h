#pragma once
// ClassRegistry: every engine class by ID and by name, the class factories,
// the constant-time derivation test and the per-class start-up and
// shut-down callbacks.
//
//   RegisterEngineClasses();                      // each library registers its classes
//   GetClassRegistry().InitializeClasses();       // entries, names, derivation matrix
//   IsDerivedFrom(ClassIDs::RectTransform, ClassIDs::Transform);   // true
//   ClassIDFromName("Transform");                 // 4
//
// Libraries register a callback record for each class they implement
// (SetClassRegistrationCallback); InitializeClasses runs the records'
// register functions in ascending class ID and then registers every other
// row of the class table without a factory. A class's base is always
// registered before it, whatever the order.
//
// Threads: written on the main thread during start-up, read-only afterwards
// (reads from any thread take no lock).

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/ClassTable.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

namespace Nuvra
{
class Object;
enum ObjectCreationMode : int32_t;

using ObjectFactory = Object* (*)(MemLabel label, ObjectCreationMode mode);

struct ClassRegistryEntry
{
    const ClassRegistryEntry* m_Base; // null for Object (or an unregistered base)
    ObjectFactory m_Factory;          // null for abstract classes
    int32_t m_ClassID;
    const char* m_Name;
    bool m_IsAbstract;
};

class ClassRegistry
{
public:
    using RegisterFunction = void (*)(ClassRegistry& registry);
    using ClassCallback = void (*)();

    ClassRegistry();
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    // Class-list registration: stores the four functions (any may be null).
    // A record that already holds a function logs "ClassID: %d is already
    // registered. ClassID's have to be unique" and takes the new ones.
    void SetClassRegistrationCallback(int32_t classID, RegisterFunction registerFunction,
                                      ClassCallback initialize, ClassCallback postInitialize,
                                      ClassCallback cleanup);

    // Creates the entry (its base entry: null when baseClassID is -1 or not
    // registered) and maps the name to the ID; a later registration of the
    // same name takes it over. An ID already registered keeps its entry.
    const ClassRegistryEntry* AddClassToRegistry(int32_t classID, int32_t baseClassID, const char* name,
                                                 ObjectFactory factory, bool isAbstract);
    // Registers the class of a table row with the given factory, after its
    // base classes. What NUVRA_IMPLEMENT_OBJECT_CLASS's RegisterClass runs.
    void RegisterClassFromTable(int32_t classID, ObjectFactory factory);
    // Registers the class (and, first, its missing bases): through its
    // callback record's register function when it has one, else from its
    // table row without a factory. Unknown IDs are ignored.
    void EnsureClassRegistered(int32_t classID);

    // Start-up: register functions in ascending class ID, the remaining
    // table rows, then the derivation matrix.
    void InitializeClasses();
    void CallClassInitializeCallbacks();
    void CallClassPostInitializeCallbacks();
    // Engine clean-up: clean-up functions in ascending ID, then the
    // callback records are freed.
    void CleanupClasses();

    // One load for IDs of the class table (every object production asks);
    // the ordered map for any other ID.
    const ClassRegistryEntry* FindClassRegistryEntry(int32_t classID) const
    {
        if (static_cast<uint32_t>(classID) < static_cast<uint32_t>(kClassLimit))
            return m_EntryOfClass[classID];
        return FindEntryOutsideTable(classID);
    }
    bool IsClassRegistered(int32_t classID) const { return FindClassRegistryEntry(classID) != nullptr; }
    // The empty text for an unregistered ID.
    const char* GetClassName(int32_t classID) const;
    // -1 for a name that no class has.
    int32_t ClassIDFromName(const char* name) const;
    int32_t ClassIDFromName(const EngineString& name) const { return ClassIDFromName(name.c_str()); }
    // 0 when the class has no base (or is not registered).
    int32_t GetSuperClassID(int32_t classID) const;
    // One bit test; false for IDs outside [0, kClassLimit) and before
    // InitializeClasses.
    bool IsDerivedFrom(int32_t classID, int32_t baseClassID) const
    {
        if (static_cast<uint32_t>(classID) >= static_cast<uint32_t>(m_ClassLimit) ||
            static_cast<uint32_t>(baseClassID) >= static_cast<uint32_t>(m_ClassLimit))
            return false;
        const uint32_t bit = static_cast<uint32_t>(classID) * static_cast<uint32_t>(m_ClassLimit) +
                             static_cast<uint32_t>(baseClassID);
        return (m_DerivationMatrix[bit >> 5] >> (bit & 31)) & 1u;
    }
    // Appends, in ascending class ID, every registered class deriving from
    // the base (the base included); onlyConcrete leaves abstract ones out.
    void FindAllDerivedClasses(int32_t baseClassID, dynamic_array<int32_t>& classIDs, bool onlyConcrete) const;

    size_t GetRegisteredClassCount() const { return m_Entries.size(); }

private:
    struct ClassCallbacks
    {
        RegisterFunction m_Register = nullptr;
        ClassCallback m_Initialize = nullptr;
        ClassCallback m_PostInitialize = nullptr;
        ClassCallback m_Cleanup = nullptr;
    };
    struct NameLess
    {
        bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
    };
    template <class Key, class Value, class Less = std::less<Key>>
    using LabelledMap = std::map<Key, Value, Less, STLAllocator<std::pair<const Key, Value>, kMemBaseObject>>;

    void BuildDerivationMatrix();
    const ClassRegistryEntry* FindEntryOutsideTable(int32_t classID) const;
    void CallEachCallback(ClassCallback ClassCallbacks::*which);

    LabelledMap<int32_t, ClassRegistryEntry> m_Entries;
    // The entries of m_Entries with IDs below kClassLimit, by ID (null when unregistered).
    const ClassRegistryEntry* m_EntryOfClass[kClassLimit] = {};
    LabelledMap<const char*, int32_t, NameLess> m_Names;
    dynamic_array<ClassCallbacks> m_Callbacks;
    dynamic_array<uint32_t> m_DerivationMatrix;
    dynamic_array<uint32_t> m_RegisteredSet;
    int32_t m_ClassLimit = 0; // kClassLimit once the matrix is built
};

// The engine's registry, made at runtime start-up (label "BaseObject") and
// freed at runtime clean-up.
ClassRegistry& GetClassRegistry();

// The engine registry's look-ups, for brevity at call sites.
inline bool IsDerivedFrom(int32_t classID, int32_t baseClassID)
{
    return GetClassRegistry().IsDerivedFrom(classID, baseClassID);
}
inline const char* GetClassName(int32_t classID)
{
    return GetClassRegistry().GetClassName(classID);
}
inline int32_t ClassIDFromName(const char* name)
{
    return GetClassRegistry().ClassIDFromName(name);
}
inline int32_t ClassIDFromName(const EngineString& name)
{
    return GetClassRegistry().ClassIDFromName(name.c_str());
}
inline int32_t GetSuperClassID(int32_t classID)
{
    return GetClassRegistry().GetSuperClassID(classID);
}
inline const ClassRegistryEntry* FindClassRegistryEntry(int32_t classID)
{
    return GetClassRegistry().FindClassRegistryEntry(classID);
}
// The name of the class in the object's class bits.
const char* GetClassNameOfObject(const Object& object);
} // namespace Nuvra
