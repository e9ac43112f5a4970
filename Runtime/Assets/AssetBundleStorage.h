#pragma once
// Where a stream load keeps a bundle's archive: a folder holding "__data"
// (and "__lock" while it is written), either an entry of the download cache
// on disk or a folder of the in-memory file system ("mem:/"). The folder
// belongs to the load until the bundle takes it over, and is given back
// when the bundle is unloaded.
//
//   ReleaseBundleFolder(bundle->m_FolderPath, bundle->m_IsCacheEntry);

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Core/Utilities/Hash128.h"

namespace Nuvra
{
constexpr const char* kMemoryFolderRoot = "mem:/";

// A cache entry goes back to the cache (it stays on disk); any other
// folder is deleted with everything in it.
void ReleaseBundleFolder(const EngineString& folder, bool isCacheEntry);
// The download cache's key of a bundle download; empty when caching is
// unavailable.
EngineString MakeBundleCacheKey(const char* url, const Hash128& version);
} // namespace Nuvra
