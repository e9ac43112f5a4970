/*
 * Turns class registrations into the look-ups the rest of the engine asks: entry by ID, ID by
 * name, and a bit matrix for derivation. Callback records arrive first, in an array indexed by
 * class ID. InitializeClasses then runs their register functions, which can come back through
 * RegisterClassFromTable and EnsureClassRegistered to put bases first, and AddClassToRegistry
 * stores each entry. The matrix is built last, from the finished entries. CleanupClasses drops the
 * callback records but leaves entries, names and matrix in place.
 */
#include "Runtime/Objects/ClassRegistry.h"

#include "Runtime/Core/Callbacks/DeferredStatic.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/Object.h"

namespace Nuvra
{
namespace
{
constexpr uint32_t kBitsPerWord = 32;

DeferredStatic<ClassRegistry> s_ClassRegistry("Objects", "ClassRegistry", kMemBaseObject,
                                              kDeferredStaticCreateOnFirstAccess, 0);
} // namespace

ClassRegistry& GetClassRegistry()
{
    return *s_ClassRegistry.Get();
}

const char* GetClassNameOfObject(const Object& object)
{
    return GetClassName(object.GetClassIDFromFlags());
}

ClassRegistry::ClassRegistry()
    : m_Callbacks(kMemBaseObject), m_DerivationMatrix(kMemBaseObject), m_RegisteredSet(kMemBaseObject)
{
}

void ClassRegistry::SetClassRegistrationCallback(int32_t classID, RegisterFunction registerFunction,
                                                 ClassCallback initialize, ClassCallback postInitialize,
                                                 ClassCallback cleanup)
{
    if (classID < 0 || classID >= kClassLimit)
    {
        ErrorString(FormatString("Class ID %d is outside the class table", classID).c_str());
        return;
    }
    // The array reaches only to the highest ID seen: a first registration of ID 4 gives five
    // records, and the loops skip the gaps because their functions are null.
    if (static_cast<size_t>(classID) >= m_Callbacks.size())
        m_Callbacks.resize(static_cast<size_t>(classID) + 1);

    ClassCallbacks& record = m_Callbacks[static_cast<size_t>(classID)];
    // One non-null function marks the record as taken; a class registered with four nulls still
    // counts as free.
    if (record.m_Register != nullptr || record.m_Initialize != nullptr || record.m_PostInitialize != nullptr ||
        record.m_Cleanup != nullptr)
    {
        LogMessage(FormatString("ClassID: %d is already registered. ClassID's have to be unique", classID).c_str(), 0,
                   __FILE__, __LINE__, kLogModeFatalForModule, 0, 0, 0);
    }
    record.m_Register = registerFunction;
    record.m_Initialize = initialize;
    record.m_PostInitialize = postInitialize;
    record.m_Cleanup = cleanup;
}

const ClassRegistryEntry* ClassRegistry::AddClassToRegistry(int32_t classID, int32_t baseClassID, const char* name,
                                                           ObjectFactory factory, bool isAbstract)
{
    // The first registration wins, so a factory passed in a later call for the same ID is ignored.
    auto found = m_Entries.find(classID);
    if (found != m_Entries.end())
        return &found->second;

    // Looked up once and not filled in later: a base registered after its derived class would
    // leave this chain cut short.
    const ClassRegistryEntry* base = baseClassID == kNoBaseClassID ? nullptr : FindClassRegistryEntry(baseClassID);
    // std::map nodes never move, so entries may point at their bases.
    ClassRegistryEntry& entry = m_Entries[classID];
    entry = ClassRegistryEntry{base, factory, classID, name, isAbstract};
    // The unsigned comparison also rejects negative IDs, as -1 becomes 4294967295. Such entries
    // stay reachable through the map.
    if (static_cast<uint32_t>(classID) < static_cast<uint32_t>(kClassLimit))
        m_EntryOfClass[classID] = &entry;
    // The map keeps the pointer, not the text, so the name must outlive the registry.
    m_Names[name] = classID;
    return &entry;
}

void ClassRegistry::RegisterClassFromTable(int32_t classID, ObjectFactory factory)
{
    const ClassTableRow* row = FindClassTableRow(classID);
    if (row == nullptr)
        return;
    // Recurses up the table until a base is already registered or a row has no base.
    if (row->m_BaseClassID != kNoBaseClassID)
        EnsureClassRegistered(row->m_BaseClassID);
    AddClassToRegistry(row->m_ClassID, row->m_BaseClassID, row->m_Name, row->m_IsAbstract ? nullptr : factory,
                       row->m_IsAbstract);
}

void ClassRegistry::EnsureClassRegistered(int32_t classID)
{
    if (IsClassRegistered(classID))
        return;
    if (classID >= 0 && static_cast<size_t>(classID) < m_Callbacks.size() &&
        m_Callbacks[static_cast<size_t>(classID)].m_Register != nullptr)
    {
        m_Callbacks[static_cast<size_t>(classID)].m_Register(*this);
        return;
    }
    RegisterClassFromTable(classID, nullptr);
}

void ClassRegistry::InitializeClasses()
{
    // A class may already be registered here, pulled in as the base of a lower ID.
    for (size_t classID = 0; classID < m_Callbacks.size(); ++classID)
    {
        if (m_Callbacks[classID].m_Register != nullptr && !IsClassRegistered(static_cast<int32_t>(classID)))
            m_Callbacks[classID].m_Register(*this);
    }
    // Rows no library has implemented yet: registered without a factory so
    // that names and derivation answers are complete.
    for (const ClassTableRow& row : kClassTable)
        EnsureClassRegistered(row.m_ClassID);
    BuildDerivationMatrix();
}

void ClassRegistry::BuildDerivationMatrix()
{
    m_ClassLimit = 0; // readers see "nothing derives" while the matrix changes
    const uint32_t limit = static_cast<uint32_t>(kClassLimit);
    const uint32_t bitCount = limit * limit;
    m_DerivationMatrix.clear();
    // Rounds up to whole words: 33 bits would take (33 + 31) / 32 = 2. Clearing first matters
    // because the loop below only sets bits, so old ones would survive.
    m_DerivationMatrix.resize((bitCount + kBitsPerWord - 1) / kBitsPerWord);
    m_RegisteredSet.clear();
    m_RegisteredSet.resize((limit + kBitsPerWord - 1) / kBitsPerWord);

    for (const auto& [classID, entry] : m_Entries)
    {
        if (classID < 0 || classID >= kClassLimit)
            continue;
        const uint32_t derived = static_cast<uint32_t>(classID);
        m_RegisteredSet[derived / kBitsPerWord] |= 1u << (derived % kBitsPerWord);
        // Starts at the class itself, which is why a class counts as derived from itself.
        for (const ClassRegistryEntry* ancestor = &entry; ancestor != nullptr; ancestor = ancestor->m_Base)
        {
            // Skips only this ancestor; its own bases are still recorded.
            if (ancestor->m_ClassID < 0 || ancestor->m_ClassID >= kClassLimit)
                continue;
            // Row is the derived class, column the ancestor, as IsDerivedFrom reads it. With a
            // limit of 100, class 5 deriving from 3 would be bit 503: word 15, bit 23.
            const uint32_t bit = derived * limit + static_cast<uint32_t>(ancestor->m_ClassID);
            m_DerivationMatrix[bit / kBitsPerWord] |= 1u << (bit % kBitsPerWord);
        }
    }
    // Set last, since IsDerivedFrom uses it both as its range check and as the row width.
    m_ClassLimit = kClassLimit;
}

void ClassRegistry::CallEachCallback(ClassCallback ClassCallbacks::*which)
{
    // Ascending ID is not base-first: a base with a higher ID than its derived class is called
    // after it. Indexing with a fresh size keeps the loop valid if a callback registers a record
    // and the array grows.
    for (size_t classID = 0; classID < m_Callbacks.size(); ++classID)
    {
        if (ClassCallback callback = m_Callbacks[classID].*which)
            callback();
    }
}

void ClassRegistry::CallClassInitializeCallbacks()
{
    CallEachCallback(&ClassCallbacks::m_Initialize);
}

void ClassRegistry::CallClassPostInitializeCallbacks()
{
    CallEachCallback(&ClassCallbacks::m_PostInitialize);
}

void ClassRegistry::CleanupClasses()
{
    CallEachCallback(&ClassCallbacks::m_Cleanup);
    m_Callbacks = dynamic_array<ClassCallbacks>(kMemBaseObject);
}

const ClassRegistryEntry* ClassRegistry::FindEntryOutsideTable(int32_t classID) const
{
    auto found = m_Entries.find(classID);
    return found != m_Entries.end() ? &found->second : nullptr;
}

const char* ClassRegistry::GetClassName(int32_t classID) const
{
    const ClassRegistryEntry* entry = FindClassRegistryEntry(classID);
    return entry != nullptr ? entry->m_Name : "";
}

int32_t ClassRegistry::ClassIDFromName(const char* name) const
{
    // The name map compares with strcmp, which must not be given null.
    if (name == nullptr)
        return -1;
    auto found = m_Names.find(name);
    return found != m_Names.end() ? found->second : -1;
}

int32_t ClassRegistry::GetSuperClassID(int32_t classID) const
{
    const ClassRegistryEntry* entry = FindClassRegistryEntry(classID);
    return entry != nullptr && entry->m_Base != nullptr ? entry->m_Base->m_ClassID : 0;
}

void ClassRegistry::FindAllDerivedClasses(int32_t baseClassID, dynamic_array<int32_t>& classIDs,
                                          bool onlyConcrete) const
{
    for (const auto& [classID, entry] : m_Entries)
    {
        if (onlyConcrete && entry.m_IsAbstract)
            continue;
        // Uses the matrix, so nothing is appended before InitializeClasses or for IDs outside the
        // table.
        if (IsDerivedFrom(classID, baseClassID))
            classIDs.push_back(classID);
    }
}
} // namespace Nuvra
