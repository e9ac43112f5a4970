/*
 * Snapshots the loaded objects into a flat array, decides which of them start out reachable, and
 * marks others as references to them are reported. FindLiveObjects has to run first, since
 * CreateObjectMapping indexes the entries it left unmarked and MarkInstanceID looks IDs up in that
 * index. The mark bit in each entry is the shared state, and the caller's stack receives the
 * indices whose references are still to be followed.
 */
#include "Runtime/Objects/LiveObjectTable.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"

namespace Nuvra
{
namespace
{
// The class ID is masked to 29 bits so that it cannot spill into the flag bits above it. The mark
// bit starts clear.
uint32_t PackEntryBits(const Object& object)
{
    uint32_t bits = static_cast<uint32_t>(object.GetClassIDFromFlags()) & LiveObjectEntry::kClassIDMask;
    if (object.IsPersistent())
        bits |= LiveObjectEntry::kPersistentBit;
    if ((object.GetHideFlags() & kHideFlagDontUnload) != 0)
        bits |= LiveObjectEntry::kDontUnloadBit;
    return bits;
}
} // namespace

LiveObjectTable::LiveObjectTable() : m_Entries(kMemTempAlloc)
{
    // The instance-ID map's settings: no object carries either sentinel. The
    // default construction starts at 32 buckets.
    m_IndexMap.set_empty_key(kObjectIDMapEmptyKey);
    m_IndexMap.set_deleted_key(kObjectIDMapDeletedKey);
}

// Objects of these classes are still marked when reached; they are just not pushed, so nothing is
// reached through them.
bool LiveObjectTable::IsNoFollowClass(int32_t classID)
{
    switch (classID)
    {
    case ClassIDs::Texture:
    case ClassIDs::Texture2D:
    case ClassIDs::Mesh:
    case ClassIDs::TagManager:
    case ClassIDs::RenderTexture:
    case ClassIDs::Cubemap:
    case ClassIDs::ScriptAsset:
    case ClassIDs::Texture3D:
    case ClassIDs::AssetBundle:
    case ClassIDs::ResourceManager:
    case ClassIDs::NetworkManager:
    case ClassIDs::PreloadData:
        return true;
    default:
        return false;
    }
}

LiveObjectTable::Selection LiveObjectTable::Select(const LiveObjectEntry& entry)
{
    // Persistence is tested first, so a game object or component that lives in a file is an
    // ordinary candidate. The class rules below apply to the other objects only.
    if (entry.IsPersistent())
        return entry.IsDontUnload() ? Selection::kRoot : Selection::kCandidate;

    const int32_t classID = entry.GetClassID();
    if (classID == ClassIDs::GameObject || classID == ClassIDs::Transform)
        return Selection::kTakeOut;
    // A script object without a game object is not a root by class; it falls through to the
    // hide-flag test at the end.
    if (classID == ClassIDs::ScriptBehaviour)
    {
        // The class table derives 114 from Component, so its objects are components.
        if (static_cast<const Component*>(entry.m_Object)->GetGameObjectPtr() != nullptr)
            return Selection::kRoot;
    }
    else if (IsDerivedFrom(classID, ClassIDs::Component))
    {
        return Selection::kRoot;
    }
    return entry.IsDontUnload() ? Selection::kRoot : Selection::kCandidate;
}

void LiveObjectTable::FindLiveObjects(IndexStack& roots)
{
    const ObjectIDMap& map = GetObjectIDMap();
    m_Entries.clear();
    m_Entries.reserve(map.GetCount());
    // Iteration passes over the empty and deleted buckets.
    for (const auto& [instanceID, object] : map)
        m_Entries.push_back(LiveObjectEntry{object, instanceID, PackEntryBits(*object)});

    // An entry taken out is replaced by the last one, which is examined next.
    size_t index = 0;
    // With entries A, T, B and T taken out at index 1, B moves to index 1 and is examined there
    // without advancing. Entries before the index never move, so indices already pushed by Mark
    // stay valid.
    while (index < m_Entries.size())
    {
        switch (Select(m_Entries[index]))
        {
        case Selection::kTakeOut:
            m_Entries[index] = m_Entries.back();
            m_Entries.pop_back();
            continue;
        case Selection::kRoot:
            Mark(static_cast<uint32_t>(index), roots);
            break;
        case Selection::kCandidate:
            break;
        }
        ++index;
    }
}

void LiveObjectTable::CreateObjectMapping()
{
    size_t unmarked = 0;
    for (const LiveObjectEntry& entry : m_Entries)
        unmarked += entry.IsMarked() ? 0 : 1;
    // Sizing for the exact number of unmarked entries up front avoids rehashing during the
    // inserts.
    m_IndexMap.resize(unmarked);
    for (size_t index = 0; index < m_Entries.size(); ++index)
    {
        const LiveObjectEntry& entry = m_Entries[index];
        if (!entry.IsMarked())
            m_IndexMap.insert(IndexMap::value_type(entry.m_InstanceID, static_cast<uint32_t>(index)));
    }
}

void LiveObjectTable::MarkInstanceID(int32_t instanceID, IndexStack& stack)
{
    // dense_hash_map does not allow a look-up of its empty or deleted key, so those IDs are turned
    // away before find.
    if (ObjectIDMap::IsSentinelKey(instanceID))
        return;
    // An entry stays mapped after it is marked, so the bit test is what keeps it from being pushed
    // twice and lets reference cycles end.
    IndexMap::const_iterator found = m_IndexMap.find(instanceID);
    if (found == m_IndexMap.end() || m_Entries[found->second].IsMarked())
        return;
    Mark(found->second, stack);
}

void LiveObjectTable::Mark(uint32_t index, IndexStack& stack)
{
    LiveObjectEntry& entry = m_Entries[index];
    entry.m_Bits |= LiveObjectEntry::kMarkedBit;
    if (!IsNoFollowClass(entry.GetClassID()))
        stack.push_back(index);
}
} // namespace Nuvra
