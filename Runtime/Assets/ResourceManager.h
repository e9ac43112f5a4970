#pragma once
// ResourceManager: the global manager holding the player's Resources
// catalogue: every asset scripts may load by path, and for each asset the
// assets to load before it is used. It holds instance IDs only and never
// keeps an asset loaded; what it hands out is unloaded like any stored asset.
//
//   ResourceManager* resources = GetResourceManager();
//   ClassIDResourceFilter textures(ClassIDs::Texture2D);
//   Object* hero = resources->Load(ConvertResourcePath("Sprites\\Hero").c_str(), textures);   // case folded
//
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Nuvra
{
struct ResourceManager_Dependency
{
    static constexpr const char* kTypeName = "ResourceManager_Dependency";

    PPtr<Object> m_Object;
    std::vector<PPtr<Object>> m_Dependencies; // loaded before m_Object is used, in this order

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// What an asset found in the catalogue gives for the requested type: the
// asset itself, one of its components, or null when it does not fit.
class ResourceTypeFilter
{
public:
    virtual Object* Accept(Object& asset) = 0;

protected:
    ~ResourceTypeFilter() = default;
};

// The filter of engine code: the asset when its class derives from the
// class ID, else the first such component of a game-object asset.
class ClassIDResourceFilter final : public ResourceTypeFilter
{
public:
    explicit ClassIDResourceFilter(int32_t classID) : m_ClassID(classID) {}
    Object* Accept(Object& asset) override;

private:
    int32_t m_ClassID;
};

class ResourceManager : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(ResourceManager, GlobalGameManager)
public:
    using Container = std::multimap<EngineString, PPtr<Object>>;
    using Range = std::pair<Container::const_iterator, Container::const_iterator>;

    ResourceManager(MemLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // The entries whose key equals the path with ASCII capitals lowered.
    Range GetPathRange(const char* path) const;
    Range GetAll() const { return {m_Container.begin(), m_Container.end()}; }
    // Loads what the asset depends on: every script asset below it first,
    // then the rest depth first in stored order. The asset itself is not loaded.
    void PreloadDependencies(int32_t instanceID);

    // The first entry under the path the filter accepts (null when none).
    // Entries visited before it stay loaded with their dependencies.
    Object* Load(const char* path, ResourceTypeFilter& filter);
    // The instance IDs of every accepted entry inside the folder, in key order.
    void LoadAll(const char* path, ResourceTypeFilter& filter, dynamic_array<int32_t>& instanceIDs);

    // Adding keeps equal keys in the order they were added.
    void AddResource(const char* key, Object* asset) { m_Container.emplace(EngineString(key), PPtr<Object>(asset)); }
    // Sorts by asset, as every read does.
    void SetDependencies(std::vector<ResourceManager_Dependency> dependencies);

    const Container& GetContainer() const { return m_Container; }
    const std::vector<ResourceManager_Dependency>& GetDependentAssets() const { return m_DependentAssets; }

protected:
    ~ResourceManager() override = default;

private:
    const ResourceManager_Dependency* FindDependencies(int32_t instanceID) const;
    void PreloadDependenciesPass(int32_t instanceID, bool scriptsOnly);
    void SortDependentAssets();

    Container m_Container;
    std::vector<ResourceManager_Dependency> m_DependentAssets;
};

// Entry 12 of the global manager table; null while none is loaded.
ResourceManager* GetResourceManager();

// Backslashes of a script's path become "/".
EngineString ConvertResourcePath(const char* path);
// Whether the key lies inside the folder (or is the file) the query names:
// ASCII case ignored; a match must end at the key's end or at a "/".
bool IsResourceInFolder(const EngineString& key, const EngineString& query);
} // namespace Nuvra
