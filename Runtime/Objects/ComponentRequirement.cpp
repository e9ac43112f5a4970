/*
 * Answers per-class questions about which components a class needs, which it excludes and whether
 * it may repeat, from arrays indexed directly by class ID. The first query with an ID in range
 * allocates the arrays and fills them from the hard-coded rules in BuildTables, spreading the
 * required and conflicting rules over derived classes through the class registry. Later queries
 * are plain look-ups that share the one table object until it is released.
 */
#include "Runtime/Objects/ComponentRequirement.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Threads/ThreadIdentity.h"
#include "Runtime/Objects/ClassRegistry.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>

namespace Nuvra
{
namespace
{
struct ComponentRequirementTables
{
    ComponentRequirementTables()
    {
        for (int32_t i = 0; i < kClassLimit; ++i)
        {
            // The array elements are default-constructed, so a list made with the memory label is
            // assigned to each slot.
            m_Required[i] = dynamic_array<int32_t>(kMemBaseObject);
            m_Conflicting[i] = dynamic_array<int32_t>(kMemBaseObject);
        }
    }

    dynamic_array<int32_t> m_Required[kClassLimit];
    dynamic_array<int32_t> m_Conflicting[kClassLimit];
    bool m_Multiple[kClassLimit] = {};
};

// Built on the first query, released at runtime clean-up; main thread only.
ComponentRequirementTables* s_Tables = nullptr;

bool IsTableIndex(int32_t classID)
{
    return classID >= 0 && classID < kClassLimit;
}

// Calls visit for the class and every class registered as derived from it.
template <class Visit>
void ForClassAndDerived(int32_t classID, Visit visit)
{
    dynamic_array<int32_t> classes(kMemTempAlloc);
    GetClassRegistry().FindAllDerivedClasses(classID, classes, false);
    for (int32_t derived : classes)
    {
        // Derived classes with IDs outside the arrays are skipped here; the queries apply the same
        // test and give them an empty list or false.
        if (IsTableIndex(derived))
            visit(derived);
    }
}

void AddRequired(ComponentRequirementTables& tables, std::initializer_list<int32_t> classes,
                 std::initializer_list<int32_t> required)
{
    for (int32_t key : classes)
    {
        ForClassAndDerived(key, [&](int32_t derived) {
            dynamic_array<int32_t>& list = tables.m_Required[derived];
            for (int32_t r : required)
            {
                // Kept ascending and without repeats: removal looks them up by bisection.
                if (std::binary_search(list.begin(), list.end(), r))
                    continue;
                list.push_back(r);
                // Sorted after each insertion, not once at the end, because the next r is bisected
                // in this same list.
                std::sort(list.begin(), list.end());
            }
        });
    }
}

// Lists stay in insertion order, so repeats are found by a linear search. Only the key side
// spreads to derived classes; the conflicting IDs are stored as written.
void AddConflicting(ComponentRequirementTables& tables, std::initializer_list<int32_t> classes,
                    std::initializer_list<int32_t> conflicting)
{
    for (int32_t key : classes)
    {
        ForClassAndDerived(key, [&](int32_t derived) {
            dynamic_array<int32_t>& list = tables.m_Conflicting[derived];
            for (int32_t c : conflicting)
            {
                if (std::find(list.begin(), list.end(), c) == list.end())
                    list.push_back(c);
            }
        });
    }
}

void BuildTables(ComponentRequirementTables& tables)
{
    using namespace ClassIDs;
    AddRequired(tables, {Renderer}, {Transform});
    AddRequired(tables, {MeshFilter, ParticleSystem, Camera, Light, Rigidbody, Rigidbody2D, AudioSource, AudioListener},
                {Transform});
    AddRequired(tables, {Collider2D, BoxCollider2D}, {Transform});
    AddRequired(tables, {GUIElement}, {Transform});
    AddRequired(tables, {Collider}, {Transform});
    AddRequired(tables, {TextMesh}, {Transform, MeshRenderer});
    AddRequired(tables, {Joint}, {Rigidbody});
    AddRequired(tables, {FlareLayer, GUILayer}, {Camera});

    // A conflict is stored for the key class only, so each pair is written from both sides:
    // MeshFilter lists TextMesh, and TextMesh lists MeshFilter.
    AddConflicting(tables, {MeshFilter}, {TextMesh, SpriteRenderer});
    AddConflicting(tables, {TextMesh}, {MeshFilter});
    AddConflicting(tables, {MeshRenderer}, {SpriteRenderer});
    AddConflicting(tables, {SpriteRenderer}, {MeshFilter, MeshRenderer});
    AddConflicting(tables, {Rigidbody, Collider, Joint}, {Rigidbody2D, Collider2D});
    AddConflicting(tables, {Rigidbody2D, Collider2D}, {Rigidbody, Collider, Joint});

    // Set without ForClassAndDerived or a range test: a derived class must be listed itself, and
    // each ID must be below kClassLimit.
    for (int32_t multiple : {AudioSource, ScriptBehaviour, CharacterJoint, NetworkView, MeshCollider, BoxCollider,
                             SphereCollider, CapsuleCollider, BoxCollider2D})
        tables.m_Multiple[multiple] = true;
}

ComponentRequirementTables& GetTables()
{
    assert(IsMainThread());
    if (s_Tables == nullptr)
    {
        // Classes registered after this point get no inherited rules until the tables are released
        // and built again.
        s_Tables = NUVRA_NEW(ComponentRequirementTables, kMemBaseObject)();
        BuildTables(*s_Tables);
    }
    return *s_Tables;
}

const dynamic_array<int32_t>& EmptyList()
{
    // Static, so the reference handed out for an ID out of range outlives the call.
    static const dynamic_array<int32_t> empty(kMemBaseObject);
    return empty;
}

void ReleaseTablesAtCleanup(void*)
{
    ReleaseComponentRequirementTables();
}

InitCleanupRegistration s_ComponentRequirementRegistration(nullptr, &ReleaseTablesAtCleanup, 0, nullptr);
} // namespace

// The reference points into the tables, so callers must not hold it across
// ReleaseComponentRequirementTables.
const dynamic_array<int32_t>& FindRequiredComponents(int32_t classID)
{
    return IsTableIndex(classID) ? GetTables().m_Required[classID] : EmptyList();
}

const dynamic_array<int32_t>& FindConflictingComponents(int32_t classID)
{
    return IsTableIndex(classID) ? GetTables().m_Conflicting[classID] : EmptyList();
}

bool AllowsMultipleComponents(int32_t classID)
{
    return IsTableIndex(classID) && GetTables().m_Multiple[classID];
}

void ReleaseComponentRequirementTables()
{
    NUVRA_DELETE(s_Tables, kMemBaseObject);
    // Without the reset, the next GetTables would return the freed tables instead of building new
    // ones.
    s_Tables = nullptr;
}
} // namespace Nuvra
