/*
 * Serves the audio kit's open, close, read and seek calls from the engine's file system. A
 * successful open hands the kit a FileAccessor as its opaque handle; read and seek cast that
 * handle back, and close deletes it, so an opened handle needs exactly one close. Before anything
 * is opened, the name is mapped against the allowed roots, and a rejected name is reported just
 * like a missing file.
 */
#include "Runtime/Audio/AudioFileHooks.h"

#include "Runtime/Files/DataFolders.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileSystemTypes.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Player/PlayerStartup.h"

#include <new>

namespace Nuvra
{
using namespace AudioKit;

namespace
{
// True when path lies strictly below root. The match must end at a component boundary: "/data"
// accepts "/data/a.wav" but neither "/database/a.wav" nor "/data" itself.
bool IsBelow(std::string_view path, std::string_view root)
{
    // Trailing slashes go first, so that the character after the prefix is the separator. A lone
    // "/" stays and is let through by the last test.
    while (root.size() > 1 && root.back() == '/')
        root.remove_suffix(1);
    if (root.empty() || path.size() <= root.size() || path.compare(0, root.size(), root) != 0)
        return false;
    return path[root.size()] == '/' || root == "/";
}
} // namespace

std::string MapAudioFileName(std::string_view name, const std::vector<std::string>& roots)
{
    if (name.empty() || roots.empty() || name.find('\\') != std::string_view::npos || PathHasParentComponent(name))
        return std::string();
    if (name.front() != '/')
    {
        // A relative name is tried against the first root alone, even if the file exists only
        // below the second.
        std::string path = roots.front();
        if (path.empty())
            return std::string();
        if (path.back() != '/')
            path += '/';
        return path.append(name);
    }
    for (const std::string& root : roots)
        if (IsBelow(name, root))
            return std::string(name);
    return std::string();
}

std::vector<std::string> GetAudioFileRoots()
{
    // The Data folder the player started on, which need not sit beside the
    // executable (a bundle written elsewhere, as tests write theirs): clips
    // name their resource file relative to it. Before start-up, the folder
    // beside the executable.
    EngineString data = GetPlayerDataFolder();
    if (data.empty())
        data = GetDataPath();
    return {data.c_str(), GetPersistentDataPath().c_str()};
}

Result AudioFileOpen(const char* name, int, unsigned int* fileSize, void** handle, void**)
{
    FileAccessor* accessor = new (std::nothrow) FileAccessor();
    if (!accessor)
        return kResultMemory;
    const std::string path = name ? MapAudioFileName(name, GetAudioFileRoots()) : std::string();
    if (path.empty() || !accessor->Open(path.c_str(), kFileOpenRead, 0))
    {
        delete accessor;
        return kResultFileNotFound;
    }
    *fileSize = static_cast<unsigned int>(accessor->GetLength());
    *handle = accessor;
    return kResultOK;
}

Result AudioFileClose(void* handle, void*)
{
    if (!handle)
        return kResultBadFile;
    FileAccessor* accessor = static_cast<FileAccessor*>(handle);
    const bool closed = accessor->Close();
    delete accessor;
    return closed ? kResultOK : kResultBadFile;
}

Result AudioFileRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void*)
{
    if (!handle)
        return kResultInvalidFileHandle;
    uint64_t got = 0;
    if (!static_cast<FileAccessor*>(handle)->Read(size, buffer, got))
        return kResultBadFile;
    *bytesRead = static_cast<unsigned int>(got);
    // A short read still delivers its bytes: asking for 4096 with 1000 left sets bytesRead to 1000
    // and returns the end-of-file result.
    return got < size ? kResultFileEOF : kResultOK;
}

Result AudioFileSeek(void* handle, unsigned int position, void*)
{
    if (!handle)
        return kResultInvalidFileHandle;
    return static_cast<FileAccessor*>(handle)->Seek(position, kFileSeekBegin) ? kResultOK : kResultBadFile;
}
} // namespace Nuvra
