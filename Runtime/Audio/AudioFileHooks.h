#pragma once
// The kit's file hooks: every file the kit opens goes through the engine's
// file system. Names come from data, so they are confined to the engine's
// roots: a relative name is taken below the first root, an absolute one
// must lie below one of them, and no ".." component is accepted.

#include "Platform/AudioKit/AudioKit.h"

#include <string>
#include <string_view>
#include <vector>

namespace Nuvra
{
// The engine path for a name, or empty when the name would leave the roots.
std::string MapAudioFileName(std::string_view name, const std::vector<std::string>& roots);
// The data folder the player runs on and the persistent data folder.
std::vector<std::string> GetAudioFileRoots();

AudioKit::Result AudioFileOpen(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
AudioKit::Result AudioFileClose(void* handle, void* userData);
AudioKit::Result AudioFileRead(void* handle, void* buffer, unsigned int size, unsigned int* bytesRead, void* userData);
AudioKit::Result AudioFileSeek(void* handle, unsigned int position, void* userData);
} // namespace Nuvra
