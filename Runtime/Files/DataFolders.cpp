/*
 * Builds the application's folder paths and creates directories through FileSystemEntry. The
 * contents folder is the root from which the data and streaming paths are joined, without checking
 * that they exist. The persistent folder is created on request, and an empty string is the failure
 * answer.
 */
#include "Runtime/Files/DataFolders.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Core/Platform/Linux/PlatformServices.h"

namespace Nuvra
{
namespace
{
bool IsDirectoryPath(const EngineString& path)
{
    FileSystemEntry entry(path.c_str());
    return entry.IsDirectory();
}
} // namespace

// Recurses up to the nearest existing directory and creates the missing levels on the way back.
// For "/tmp/a/b/c" with only /tmp present, it makes a, then b, then c.
bool CreateDirectoryRecursive(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return true;
    const EngineString target(path);
    if (IsDirectoryPath(target))
        return true;
    const EngineString parent = GetParentPath(target);
    if (parent.empty())
        return true;
    if (!IsDirectoryPath(parent) && !CreateDirectoryRecursive(parent.c_str()))
        return false;
    FileSystemEntry entry(path);
    // The target was not a directory above, so something found here is usually a file in the way,
    // and the answer is false.
    if (entry.Exists())
        return entry.IsDirectory();
    // The second test covers another thread or process creating the directory first: the creation
    // fails, but the wanted directory is there.
    return entry.CreateDirectory() || entry.IsDirectory();
}

EngineString GetApplicationContentsPath()
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr ? fileSystem->GetApplicationContentsFolder() : EngineString();
}

EngineString GetDataPath()
{
    return JoinPath(GetApplicationContentsPath(), "Data");
}

EngineString GetStreamingAssetsPath()
{
    return JoinPath(GetDataPath(), "Raw");
}

EngineString GetPersistentDataPath()
{
    const std::string& documents = GetDocumentsFolderPath();
    // No documents folder is known, so the caller gets the empty answer without an error being
    // logged.
    if (documents.empty())
        return EngineString();
    // Runs on every call, so a folder deleted during the session is made again.
    if (!CreateDirectoryRecursive(documents.c_str()))
    {
        // Callers join their file names to the answer: the empty text means
        // "nothing lasting is kept", and the player hears of it once.
        static bool s_Reported = false;
        if (!s_Reported)
        {
            s_Reported = true;
            ErrorString(FormatString("The persistent data folder '%s' cannot be made; nothing is saved or read "
                                     "this session",
                                     documents.c_str())
                            .c_str());
        }
        return EngineString();
    }
    return EngineString(documents.c_str());
}

const char* GetSharedCacheFolderName()
{
    return "Shared";
}

EngineString CreateTemporaryCacheDirectory(const char* base, int attempts)
{
    // The base is a plain text prefix with no separator added: "/tmp/cache/" puts the new
    // directory inside cache, while "/tmp/cache" puts it beside it.
    const EngineString prefix(base != nullptr ? base : "");
    // An existing path and a failed creation each use up one attempt, and each attempt draws a new
    // GUID.
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        GUID guid;
        GenerateGUID(guid);
        const EngineString path = prefix + GUIDToString(guid);
        FileSystemEntry entry(path.c_str());
        if (entry.Exists())
        {
            WarningString(FormatString("Temporary cache directory '%s' exists", path.c_str()).c_str());
            continue;
        }
        // Creating one level fails on an existing directory, so a directory
        // made by someone else between the check and now is not taken.
        if (entry.CreateDirectory())
            return path;
        WarningString(FormatString("Failed to create temporary cache directory '%s'", path.c_str()).c_str());
    }
    return EngineString();
}
} // namespace Nuvra
