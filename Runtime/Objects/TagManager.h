#pragma once
// TagManager: the project's tags, the 32 layer names and the sorting
// layers. Game objects store a tag number and a layer index; renderers store
// a sorting layer's unique ID. The manager maps them to names and back.
//
//   TagManager& tags = GetTagManager();
//   tags.StringToTag("Player");                 // 6
//   tags.TagToString(20000);                    // the first user tag, or ""
//   tags.StringToLayer("Water");                // 4
//   tags.GetSortingLayerValueFromUniqueID(id);  // position relative to "Default"
//
// User tags are numbered from 20000 in the order they are stored; layers
// 0-7 are built in and keep their names whatever a file says. Main thread
// only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/STLAllocator.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/GameManager.h"

#include <cstdint>
#include <map>

namespace Nuvra
{
struct SortingLayerEntry
{
    static constexpr const char* kTypeName = "SortingLayerEntry";

    EngineString m_Name;
    uint32_t m_UniqueID = 0; // 0 is the default layer

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "name");
        transfer.Align();
        transfer.Transfer(m_UniqueID, "uniqueID");
    }
};

class TagManager : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(TagManager, GlobalGameManager)
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kFirstUserLayer = 8;
    static constexpr int32_t kFirstUserTag = 20000;
    static constexpr int32_t kLastUserTag = 30000;

    TagManager(MemLabel label, ObjectCreationMode mode);

    // The built-in tags, layers and the "Default" sorting layer only.
    void ResetToDefaults() override;

    // Keep the first registration of a name or number (plain log messages).
    void RegisterTag(int32_t tag, const char* name);
    void RegisterLayer(int32_t index, const char* name);

    // -1 for a name without a tag.
    int32_t StringToTag(const char* name) const;
    // The empty text for a number without a tag.
    const char* TagToString(int32_t tag) const;
    // -1 for a name no layer has.
    int32_t StringToLayer(const char* name) const;
    // The empty text, with an error, for an index of 32 or more.
    const char* LayerToString(uint32_t index) const;

    // 0 for unique ID 0 and for IDs no layer has; otherwise the layer's
    // position minus the default layer's.
    int32_t GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const;
    const dynamic_array<SortingLayerEntry>& GetSortingLayers() const { return m_SortingLayers; }
    int32_t GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }

protected:
    ~TagManager() override;

private:
    template <class Key, class Value>
    using LabelledMap = std::map<Key, Value, std::less<Key>, STLAllocator<std::pair<const Key, Value>, kMemManager>>;

    void ClearAll();
    // Registers stored user tags from kFirstUserTag on (empty names take no number).
    void RegisterUserTags(const dynamic_array<EngineString>& names);
    void RegisterUserLayers(const dynamic_array<EngineString>& names);
    // Puts "Default" in front when no layer has unique ID 0 and finds its index.
    void FinishSortingLayers();

    LabelledMap<EngineString, int32_t> m_TagsByName;
    LabelledMap<int32_t, EngineString> m_TagNames;
    LabelledMap<EngineString, int32_t> m_LayersByName;
    EngineString m_LayerNames[kLayerCount];
    dynamic_array<SortingLayerEntry> m_SortingLayers;
    int32_t m_DefaultSortingLayerIndex = 0;
};

// The tag manager of the manager table (index 2); it must be loaded.
TagManager& GetTagManager();
} // namespace Nuvra
