#pragma once
// BuildSettings: what the build pipeline wrote about the build into the
// global managers file: the scenes in build order and the files that hold
// them ("level0", "level1", ...), the engine version text, the preferred
// graphics APIs, a few switches, and the hashes of the run-time classes and
// scripts the build was made with (for the asset-bundle check).
//
//   BuildSettings& build = GetBuildSettings();
//   int index = build.GetSceneIndex("Boss");            // -1 when none
//   EngineString file = build.GetLevelFileName(index);  // "level3"
//
// While it exists it answers the object model's scene-list look-ups
// (SceneLoadInfoSources). Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/SceneLoadInfoSources.h"

#include <cstdint>
#include <utility>

namespace Nuvra
{
// A Hash128 in its stored form: sixteen bytes "bytes[0]" to "bytes[15]".
struct StoredHash128
{
    static constexpr const char* kTypeName = "Hash128";
    Hash128 m_Hash;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class BuildSettings : public GlobalGameManager
{
    NUVRA_DECLARE_OBJECT_CLASS(BuildSettings, GlobalGameManager)
public:
    static constexpr int kVersion = 2;
    static constexpr int kReservedByteCount = 10;
    using ClassHashEntry = std::pair<int32_t, StoredHash128>;
    using ScriptHashEntry = std::pair<StoredHash128, StoredHash128>;

    BuildSettings(MemLabel label, ObjectCreationMode mode);

    // Rebuilds the level file names and the packed version, and takes over
    // the scene-list look-ups.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // The build index of the first scene whose last path component, or
    // whose path after its first folder, names it (extensions dropped, ASCII
    // letters compared without case); -1 when none.
    int GetSceneIndex(const char* name) const;
    // "level<index>"; empty outside the scene list.
    EngineString GetLevelFileName(int index) const;
    // The stored hash; all zero when absent.
    Hash128 GetRuntimeClassHash(int32_t classID) const;
    Hash128 GetScriptHash(const Hash128& scriptHash) const;

    const dynamic_array<EngineString>& GetScenes() const { return scenes; }
    uint32_t GetIntVersion() const { return m_IntVersion; }

    // Stored fields.
    dynamic_array<EngineString> scenes;
    dynamic_array<EngineString> preloadedPlugins;
    bool isEmbedded = false;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    uint8_t m_Reserved[kReservedByteCount] = {}; // stored and read back, no meaning here
    EngineString m_Version;
    EngineString m_AuthToken;
    // Held sorted by key: class IDs as signed integers, script hashes as
    // two unsigned words, first word first.
    dynamic_array<ClassHashEntry> runtimeClassHashes;
    dynamic_array<ScriptHashEntry> scriptHashes;
    dynamic_array<int32_t> m_GraphicsAPIs;

protected:
    ~BuildSettings() override;

private:
    class Sources final : public SceneLoadInfoSources
    {
    public:
        explicit Sources(BuildSettings& owner) : m_Owner(owner) {}
        int32_t GetSceneCount() override { return static_cast<int32_t>(m_Owner.scenes.size()); }
        EngineString GetScenePath(int32_t buildIndex) override;
        int32_t GetLevelIndex(const char* sceneName) override { return m_Owner.GetSceneIndex(sceneName); }

    private:
        BuildSettings& m_Owner;
    };

    void SortHashes();

    dynamic_array<EngineString> m_LevelFileNames;
    uint32_t m_IntVersion = 0;
    Sources m_Sources{*this};
    bool m_SourcesInstalled = false;
};

BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();
} // namespace Nuvra
