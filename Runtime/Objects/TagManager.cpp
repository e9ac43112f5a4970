/*
 * Keeps tag names, layer names and sorting layers, answers lookups between names and numbers, and
 * loads and saves the lists. RegisterTag and RegisterLayer fill the lookup tables for built-in and
 * stored entries alike. Reading starts from ResetToDefaults, so that built-in entries win over
 * stored ones, then adds the user entries and ends with FinishSortingLayers, which finds the
 * position sorting values are measured from. Writing rebuilds plain lists of tags and layers in
 * which the order alone carries the numbers.
 */
#include "Runtime/Objects/TagManager.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cassert>
#include <string>

namespace Nuvra
{
namespace
{
constexpr int kTagManagerVersion = 2;
// The version that stored the layers as 32 separate fields.
constexpr int kVersionWithLayerFields = 1;
// Carried on the stored "tags" and "layers" nodes.
constexpr uint32_t kMetaTagManagerList = 0x800;

struct BuiltinTag
{
    int32_t m_Number;
    const char* m_Name;
};
// In registration order.
constexpr BuiltinTag kBuiltinTags[] = {
    {0, "Untagged"}, {1, "Respawn"}, {2, "Finish"}, {3, "EditorOnly"}, {5, "MainCamera"}, {7, "GameController"}, {6, "Player"},
};
// Indices 3, 6 and 7 have no name here, so after a reset LayerToString gives the empty text for
// them; names stored for them are not taken over either.
constexpr BuiltinTag kBuiltinLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
};
constexpr const char* kDefaultSortingLayerName = "Default";
} // namespace

TagManager::TagManager(MemLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode), m_SortingLayers(label)
{
}

TagManager::~TagManager() = default;

// Empties the tables but leaves m_DefaultSortingLayerIndex alone, so the caller has to set the
// index again once the sorting layers are refilled.
void TagManager::ClearAll()
{
    m_TagsByName.clear();
    m_TagNames.clear();
    m_LayersByName.clear();
    for (EngineString& name : m_LayerNames)
        name.clear();
    m_SortingLayers.clear();
}

void TagManager::ResetToDefaults()
{
    ClearAll();
    m_SortingLayers.push_back(SortingLayerEntry{EngineString(kDefaultSortingLayerName), 0});
    m_DefaultSortingLayerIndex = 0;
    for (const BuiltinTag& tag : kBuiltinTags)
        RegisterTag(tag.m_Number, tag.m_Name);
    for (const BuiltinTag& layer : kBuiltinLayers)
        RegisterLayer(layer.m_Number, layer.m_Name);
}

// Fills the two directions independently: a known name keeps its first number, yet the new number
// is still entered with that name. After 20000 and 20001 are both registered as "Enemy",
// StringToTag gives 20000 and TagToString gives "Enemy" for either.
void TagManager::RegisterTag(int32_t tag, const char* name)
{
    const EngineString text(name != nullptr ? name : "");
    if (!m_TagsByName.emplace(text, tag).second && !text.empty())
        NUVRA_LOG_AT(("Default GameObject Tag: " + std::string(text.c_str()) + " already registered").c_str(), kLogModeLog, GetInstanceID());
    if (!m_TagNames.emplace(tag, text).second)
        NUVRA_LOG_AT(("Default GameObject Tag for name: " + std::string(text.c_str()) + " already registered").c_str(), kLogModeLog,
                     GetInstanceID());
}

void TagManager::RegisterLayer(int32_t index, const char* name)
{
    if (index < 0 || index >= kLayerCount)
    {
        ErrorStringObject("Layer index out of bounds", GetInstanceID());
        return;
    }
    const EngineString text(name != nullptr ? name : "");
    if (!m_LayersByName.emplace(text, index).second && !text.empty())
        NUVRA_LOG_AT(("Default GameObject BitMask: " + std::string(text.c_str()) + " already registered").c_str(), kLogModeLog,
                     GetInstanceID());
    // A slot that has a name keeps it; an empty one can still be filled, which is how user layers
    // arrive after a reset.
    if (!m_LayerNames[index].empty())
    {
        NUVRA_LOG_AT(("Default GameObject BitMask for name: " + std::string(text.c_str()) + " already registered").c_str(),
                     kLogModeLog, GetInstanceID());
        return;
    }
    m_LayerNames[index] = text;
}

int32_t TagManager::StringToTag(const char* name) const
{
    auto found = m_TagsByName.find(EngineString(name != nullptr ? name : ""));
    return found != m_TagsByName.end() ? found->second : -1;
}

const char* TagManager::TagToString(int32_t tag) const
{
    auto found = m_TagNames.find(tag);
    // The pointer belongs to the string kept in the map, so it must not be held across a reset or
    // a new read.
    return found != m_TagNames.end() ? found->second.c_str() : "";
}

int32_t TagManager::StringToLayer(const char* name) const
{
    auto found = m_LayersByName.find(EngineString(name != nullptr ? name : ""));
    return found != m_LayersByName.end() ? found->second : -1;
}

const char* TagManager::LayerToString(uint32_t index) const
{
    // The unsigned type covers negative arguments too: -1 arrives as 4294967295 and fails the same
    // comparison.
    if (index >= static_cast<uint32_t>(kLayerCount))
    {
        ErrorStringObject("Layer index out of bounds", GetInstanceID());
        return "";
    }
    return m_LayerNames[index].c_str();
}

int32_t TagManager::GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        // With the stored order Back (ID 7), Default (ID 0), Front (ID 9) the default index is 1,
        // so ID 7 gives 0 - 1 = -1 and ID 9 gives 2 - 1 = 1.
        if (m_SortingLayers[i].m_UniqueID == uniqueID)
            return static_cast<int32_t>(i) - m_DefaultSortingLayerIndex;
    }
    return 0;
}

void TagManager::RegisterUserTags(const dynamic_array<EngineString>& names)
{
    int32_t next = kFirstUserTag;
    for (const EngineString& name : names)
    {
        // Only a non-empty name advances the number: "Enemy", "", "Boss" become 20000 for "Enemy"
        // and 20001 for "Boss".
        if (!name.empty())
            RegisterTag(next++, name.c_str());
    }
}

void TagManager::RegisterUserLayers(const dynamic_array<EngineString>& names)
{
    // Entries past the 32nd are ignored, and a list of 8 or fewer names registers nothing because
    // the loop starts at 8.
    const size_t end = std::min(names.size(), static_cast<size_t>(kLayerCount));
    for (size_t index = kFirstUserLayer; index < end; ++index)
        RegisterLayer(static_cast<int32_t>(index), names[index].c_str());
}

void TagManager::FinishSortingLayers()
{
    auto isDefault = [](const SortingLayerEntry& entry) { return entry.m_UniqueID == 0; };
    size_t index = 0;
    while (index < m_SortingLayers.size() && !isDefault(m_SortingLayers[index]))
        ++index;
    if (index == m_SortingLayers.size())
    {
        m_SortingLayers.push_back(SortingLayerEntry{});
        // Moves the entries one place back, last one first so that none is overwritten: A, B,
        // blank becomes a free slot, A, B.
        for (size_t i = m_SortingLayers.size() - 1; i > 0; --i)
            m_SortingLayers[i] = std::move(m_SortingLayers[i - 1]);
        m_SortingLayers[0] = SortingLayerEntry{EngineString(kDefaultSortingLayerName), 0};
        index = 0;
    }
    m_DefaultSortingLayerIndex = static_cast<int32_t>(index);
}

namespace
{
// Each element of the three lists is followed by alignment. Strings and
// sorting-layer entries end aligned, so there is no padding to write or
// skip; only the stored tree records it.
template <class TransferFunction> void AlignListElements(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsTypeTreeGenerator)
        transfer.AlignLastArrayElements();
}
} // namespace

template <class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kTagManagerVersion);
    if constexpr (TransferFunction::kIsRemapper)
    {
        // The tag manager references no object.
        return;
    }
    else if constexpr (TransferFunction::kIsReading)
    {
        // Has to come first: user entries are added to these defaults, and entries left from an
        // earlier read would otherwise block the new ones.
        ResetToDefaults();
        dynamic_array<EngineString> tags(kMemTempAlloc);
        transfer.Transfer(tags, "tags", kMetaTagManagerList);
        bool tagsPresent = true;
        if constexpr (TransferFunction::kIsGuidedReader)
            tagsPresent = transfer.LastFieldWasRead();
        if (tagsPresent)
            RegisterUserTags(tags);

        bool layersAsFields = false;
        if constexpr (TransferFunction::kIsGuidedReader)
            layersAsFields = transfer.IsVersion(kVersionWithLayerFields);
        if (layersAsFields)
        {
            if constexpr (TransferFunction::kIsGuidedReader)
            {
                for (int index = 0; index < kLayerCount; ++index)
                {
                    EngineString name;
                    const EngineString field = index < kFirstUserLayer ? FormatString("Builtin Layer %d", index)
                                                                       : FormatString("User Layer %d", index);
                    transfer.Transfer(name, field.c_str());
                    // The eight built-in fields are read but not registered, so the defaults stay;
                    // registration starts with "User Layer 8".
                    if (index >= kFirstUserLayer && transfer.LastFieldWasRead())
                        RegisterLayer(index, name.c_str());
                }
            }
        }
        else
        {
            dynamic_array<EngineString> layers(kMemTempAlloc);
            transfer.Transfer(layers, "layers", kMetaTagManagerList);
            bool layersPresent = true;
            if constexpr (TransferFunction::kIsGuidedReader)
                layersPresent = transfer.LastFieldWasRead();
            if (layersPresent)
                RegisterUserLayers(layers);
        }

        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
        // The list just read may hold the default layer at another position or lack it, so the
        // index can be worked out only now.
        FinishSortingLayers();
    }
    else
    {
        // Writing and type trees: user tags in ascending number, 20000 to 30000.
        dynamic_array<EngineString> tags(kMemTempAlloc);
        // Only the names are stored, so the numbers come back from the order: tags 20000 and 20001
        // are written as items 0 and 1 and read back under the same numbers.
        for (auto it = m_TagNames.lower_bound(kFirstUserTag); it != m_TagNames.end() && it->first <= kLastUserTag; ++it)
            tags.push_back(it->second);
        transfer.Transfer(tags, "tags", kMetaTagManagerList);
        AlignListElements(transfer);
        dynamic_array<EngineString> layers(kMemTempAlloc);
        // All 32 slots are written, empty ones included, because an item's position in the list is
        // its layer index.
        for (const EngineString& name : m_LayerNames)
            layers.push_back(name);
        transfer.Transfer(layers, "layers", kMetaTagManagerList);
        AlignListElements(transfer);
        transfer.Transfer(m_SortingLayers, "m_SortingLayers");
        AlignListElements(transfer);
    }
}

TagManager& GetTagManager()
{
    // The cast is unchecked, so the slot at kTagManagerIndex must already hold a TagManager.
    GameManager* manager = GetManagerFromTable(kTagManagerIndex);
    assert(manager != nullptr);
    return *static_cast<TagManager*>(manager);
}

NUVRA_IMPLEMENT_OBJECT_CLASS(TagManager)
} // namespace Nuvra
