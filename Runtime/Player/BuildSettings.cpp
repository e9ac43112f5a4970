/*
 * Loads and stores the build's record and answers look-ups from it: scene name to index, index to
 * level file, and hashes by class ID or script. Transfer fills the stored fields and, when
 * reading, sorts both hash lists for the binary searches. AwakeAfterLoad then derives the level
 * names and the packed version and installs m_Sources as the object model's scene list. The
 * position in scenes is the key that ties these together. Changing scenes or m_Version later
 * leaves the derived values stale until AwakeAfterLoad runs again.
 */
#include "Runtime/Player/BuildSettings.h"

#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Serialize/StructTransferInstantiation.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>

namespace Nuvra
{
namespace
{
// Data without a version text counts as this version.
constexpr const char* kDefaultVersionText = "1.6.0";

// Entry i names m_Reserved[i] in the stored data, so neither the spelling nor the order may
// change.
constexpr const char* kReservedByteNames[BuildSettings::kReservedByteCount] = {
    "m_Reserved0", "m_Reserved1", "m_Reserved2", "m_Reserved3", "m_Reserved4",
    "m_Reserved5", "m_Reserved6", "m_Reserved7", "m_Reserved8", "m_Reserved9",
};
constexpr const char* kHashByteNames[16] = {
    "bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
    "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]",
};

// Orders by m_Low and uses m_High only to break ties, so low 1, high 9 comes before low 2, high 0.
// Sorting and searching must share this order, or the binary search misses entries.
bool ScriptHashLess(const Hash128& a, const Hash128& b)
{
    return a.m_Low != b.m_Low ? a.m_Low < b.m_Low : a.m_High < b.m_High;
}

// Only A to Z change; the bytes of multi-byte UTF-8 letters pass through untouched, so accented
// letters still compare with case.
char LowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringASCIICase(std::string_view a, std::string_view b)
{
    // Equal length is also what keeps b[i] in range in the loop.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (LowerASCII(a[i]) != LowerASCII(b[i]))
            return false;
    }
    return true;
}

// The path without its extension; a "." counts only after the last "/".
std::string_view WithoutExtension(std::string_view path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // In "Assets/v1.2/Boss" the last dot is at 9 and the last slash at 11, so the dot belongs to a
    // folder and the path is returned whole.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}
} // namespace

// One body serves reading and writing: the hash is spread into bytes, each byte is transferred by
// name, and the bytes are put back. When writing, the last step restores the same value; when
// reading, it takes in the new one.
template <class TransferFunction> void StoredHash128::Transfer(TransferFunction& transfer)
{
    uint8_t bytes[16];
    std::memcpy(bytes, &m_Hash.m_Low, 8);
    std::memcpy(bytes + 8, &m_Hash.m_High, 8);
    for (int i = 0; i < 16; ++i)
        transfer.Transfer(bytes[i], kHashByteNames[i]);
    std::memcpy(&m_Hash.m_Low, bytes, 8);
    std::memcpy(&m_Hash.m_High, bytes + 8, 8);
}
// Other classes store hashes in the same form.
NUVRA_INSTANTIATE_STRUCT_TRANSFER(StoredHash128)

BuildSettings::BuildSettings(MemLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      scenes(label),
      preloadedPlugins(label),
      m_Version(kDefaultVersionText),
      runtimeClassHashes(label),
      scriptHashes(label),
      m_GraphicsAPIs(label),
      m_LevelFileNames(label)
{
    // Gives a record that is never loaded a packed version that agrees with its default text.
    m_IntVersion = ParseVersionNumber(m_Version.c_str());
}

// The sources are reset only if they are still this object's own, so destroying an old record does
// not disconnect a newer one that has taken over.
BuildSettings::~BuildSettings()
{
    // Back to "no scenes": the object model must not ask a destroyed list.
    if (m_SourcesInstalled && &GetSceneLoadInfoSources() == &m_Sources)
        SetSceneLoadInfoSources(nullptr);
}

// Everything is rebuilt from the stored fields, so a repeated load is fine: with three scenes the
// names are level0 to level2, and names from a longer earlier list are dropped. The sources are
// installed last, once the derived state is ready.
void BuildSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    m_LevelFileNames.resize(scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i)
        m_LevelFileNames[i] = FormatString("level%d", static_cast<int>(i));
    m_IntVersion = ParseVersionNumber(m_Version.c_str());
    SetSceneLoadInfoSources(&m_Sources);
    m_SourcesInstalled = true;
}

// "Assets/Levels/Boss.scene" is tried as "Boss" and as "Levels/Boss", so "boss" and "levels/BOSS"
// both find it. The wanted name is not trimmed, so "Boss.scene" and the full "Assets/Levels/Boss"
// do not. With duplicates the lowest index wins; a null name is treated as empty.
int BuildSettings::GetSceneIndex(const char* name) const
{
    const std::string_view wanted(name != nullptr ? name : "");
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        const std::string_view path = WithoutExtension(std::string_view(scenes[i].c_str(), scenes[i].size()));
        const size_t lastSlash = path.rfind('/');
        const std::string_view lastComponent = lastSlash == std::string_view::npos ? path : path.substr(lastSlash + 1);
        const size_t firstSlash = path.find('/');
        const std::string_view afterFirstFolder = firstSlash == std::string_view::npos ? path : path.substr(firstSlash + 1);
        if (EqualsIgnoringASCIICase(wanted, lastComponent) || EqualsIgnoringASCIICase(wanted, afterFirstFolder))
            return static_cast<int>(i);
    }
    return -1;
}

// The bound is the derived list, not scenes, so the answer is empty until AwakeAfterLoad has run.
EngineString BuildSettings::GetLevelFileName(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_LevelFileNames.size())
        return EngineString();
    return m_LevelFileNames[index];
}

Hash128 BuildSettings::GetRuntimeClassHash(int32_t classID) const
{
    const auto found = std::lower_bound(runtimeClassHashes.begin(), runtimeClassHashes.end(), classID,
                                        [](const ClassHashEntry& entry, int32_t key) { return entry.first < key; });
    // The search stops at the first key not below the wanted one, which may be a larger key: among
    // 1, 4 and 21, asking for 5 lands on 21. Hence the equality test.
    return found != runtimeClassHashes.end() && found->first == classID ? found->second.m_Hash : Hash128();
}

Hash128 BuildSettings::GetScriptHash(const Hash128& scriptHash) const
{
    const auto found =
        std::lower_bound(scriptHashes.begin(), scriptHashes.end(), scriptHash,
                         [](const ScriptHashEntry& entry, const Hash128& key) { return ScriptHashLess(entry.first.m_Hash, key); });
    return found != scriptHashes.end() && found->first.m_Hash == scriptHash ? found->second.m_Hash : Hash128();
}

void BuildSettings::SortHashes()
{
    // Stored data is outside input: its order is never trusted, and the
    // look-ups binary-search.
    std::stable_sort(runtimeClassHashes.begin(), runtimeClassHashes.end(),
                     [](const ClassHashEntry& a, const ClassHashEntry& b) { return a.first < b.first; });
    // Stable sorting keeps entries with equal keys in stored order, so the look-up returns the one
    // stored first.
    std::stable_sort(scriptHashes.begin(), scriptHashes.end(), [](const ScriptHashEntry& a, const ScriptHashEntry& b) {
        return ScriptHashLess(a.first.m_Hash, b.first.m_Hash);
    });
}

EngineString BuildSettings::Sources::GetScenePath(int32_t buildIndex)
{
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= m_Owner.scenes.size())
        return EngineString();
    return m_Owner.scenes[buildIndex];
}

// The order of these calls is the stored layout, for reading and writing alike; moving, adding or
// dropping one makes existing data read wrongly.
template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kVersion);
    transfer.Transfer(scenes, "scenes");
    transfer.Transfer(preloadedPlugins, "preloadedPlugins");
    // The reserved bytes are not contiguous in the data: 0 to 3 come before isEmbedded, 4 to 8
    // after it, and 9 after usesOnMouseEvents. They are held as bytes but declared as "bool" to
    // the transfer.
    for (int i = 0; i < 4; ++i)
        transfer.TransferWithTypeName(m_Reserved[i], kReservedByteNames[i], "bool");
    transfer.Transfer(isEmbedded, "isEmbedded");
    for (int i = 4; i < 9; ++i)
        transfer.TransferWithTypeName(m_Reserved[i], kReservedByteNames[i], "bool");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.TransferWithTypeName(m_Reserved[9], kReservedByteNames[9], "bool");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Align();
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.Align();
    // Both lists are stored as type "map" but held as arrays of pairs, which by themselves
    // guarantee neither order nor unique keys.
    transfer.TransferWithTypeName(runtimeClassHashes, "runtimeClassHashes", "map");
    transfer.TransferWithTypeName(scriptHashes, "scriptHashes", "map");
    transfer.Transfer(m_GraphicsAPIs, "m_GraphicsAPIs");
    // Sorting happens only in the reading instantiations; writing leaves the lists as they stand.
    if constexpr (TransferFunction::kIsReading)
        SortHashes();
}

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetManagerFromTable(kBuildSettingsIndex));
}

// For callers that know the record is loaded; where it may be absent, use GetBuildSettingsPtr and
// test for null.
BuildSettings& GetBuildSettings()
{
    BuildSettings* settings = GetBuildSettingsPtr();
    assert(settings != nullptr);
    return *settings;
}

NUVRA_IMPLEMENT_OBJECT_CLASS(BuildSettings)
} // namespace Nuvra
