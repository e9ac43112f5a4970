/*
 * Connects the procedural texture system to the game clock, the download cache and script
 * exceptions through one static host object. Starting installs the host before the system is made,
 * and stopping destroys the system before the host is taken out, so the system has its host for
 * its whole life. Cached outputs are handled as full paths, while a folder's info file holds bare
 * file names; the host converts between the two when it reads and writes that file.
 */
#include "Runtime/Player/ProceduralMaterialServices.h"

#include "Runtime/Core/Platform/Linux/PlatformServices.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Player/Caching/DownloadCache.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Textures/Procedural/SubstanceSystem.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
// "a/b/c.bin" gives "c.bin"; a path without a slash comes back whole, and one that ends in a slash
// gives an empty name.
std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class PlayerSubstanceHost final : public SubstanceHostServices
{
public:
    float GetCurrentTime() override
    {
        TimeManager* time = GetTimeManagerPtr();
        // Without a time manager the time stands at 0.
        return time != nullptr ? static_cast<float>(time->GetCurrentTime()) : 0.0f;
    }
    // The caching manager is made on the main thread; the worker only uses it.
    void PrepareCache() override { GetCachingManager(); }
    bool GetCacheFolder(const std::string& name, bool create, std::string& path) override
    {
        const EngineString folder = GetCachingManager().GetCurrentCache().GetPath(name.c_str(), create);
        path.assign(folder.c_str(), folder.size());
        // An empty path from the cache is the failure signal; the caller's string is overwritten
        // in that case too.
        return !path.empty();
    }
    bool FreeCacheSpace(uint64_t bytes) override { return GetCachingManager().GetCurrentCache().FreeSpace(bytes); }
    void AddCacheFile(const std::string& path, uint64_t bytes) override
    {
        const size_t slash = path.rfind('/');
        // The cache counts bytes per folder, not per file: "/cache/ab/x.bin" adds its size to the
        // entry "/cache/ab". A path without a slash has no folder and is ignored.
        if (slash != std::string::npos)
            GetCachingManager().GetCurrentCache().AddEntry(path.substr(0, slash).c_str(), bytes);
    }
    // The info file names the folder's files; the system works with full paths.
    bool ReadCacheInfo(const std::string& folder, std::vector<std::string>& paths) override
    {
        uint64_t lastUsed = 0;
        std::vector<EngineString> names;
        if (!ReadItemInfo(folder.c_str(), lastUsed, &names))
            return false;
        // Cleared only after the read succeeded, so a failed read leaves the caller's list as it
        // was.
        paths.clear();
        for (const EngineString& name : names)
            paths.push_back(folder + "/" + std::string(name.c_str(), name.size()));
        return true;
    }
    bool WriteCacheInfo(const std::string& folder, const std::vector<std::string>& paths) override
    {
        std::vector<EngineString> names;
        for (const std::string& path : paths)
        {
            const std::string name = FileNameOf(path);
            // A name that fails the check is left out and the other names are still written.
            if (IsSafeItemFileName(name))
                names.emplace_back(name.c_str());
        }
        return WriteItemInfo(folder.c_str(), names) > 0;
    }
    void TouchCacheFolder(const std::string& folder) override
    {
        GetCachingManager().GetCurrentCache().TouchEntry(folder.c_str(), GetCachingTimeNow());
    }
    void DeleteCacheFolder(const std::string& folder) override { DeletePathRecursive(folder.c_str()); }
    void RaiseInvalidOperation(const std::string& message) override
    {
        // The message goes in as an argument, not as the format, so a percent sign in it stays
        // plain text.
        RaiseInvalidOperationException("%s", message.c_str());
    }
    // The namespace is spelled out because the plain name would find this one-argument member and
    // not the free function.
    void SetExcludedFromBackup(const std::string& path) override { Nuvra::SetExcludedFromBackup(path.c_str(), true); }
};

PlayerSubstanceHost s_Host;
} // namespace

void StartProceduralMaterials()
{
    if (GetSubstanceKit() == nullptr)
        return;
    InstallSubstanceHostServices(&s_Host);
    CreateSubstanceSystem();
}

void StopProceduralMaterials()
{
    DestroySubstanceSystem();
    InstallSubstanceHostServices(nullptr);
}
} // namespace Nuvra
