#pragma once
// Inside the download cache: writing an info file (an item's or the cache's).

#include "Runtime/Core/Utilities/EngineString.h"

namespace Nuvra
{
// Opens the file for writing, marks it as left out of backups (best effort:
// a file system without the mark still caches), writes the whole text and
// closes it; false when any step but the mark fails.
bool WriteCacheInfoFile(const EngineString& path, const EngineString& text);
} // namespace Nuvra
