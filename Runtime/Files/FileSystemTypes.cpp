/*
 * Decides from an item's name, kind and filter bits whether an enumeration drops it.
 */
#include "Runtime/Files/FileSystemTypes.h"

#include "Runtime/Core/Utilities/Word.h"

#include <cstring>

namespace Nuvra
{
bool IsRemovedByEnumerationFilter(const char* name, bool isDirectory, uint32_t filter)
{
    if (filter == 0)
        return false;
    const bool hidden = name[0] == '.';
    // Exactly one kind bit applies to an item, so kSkipFiles (8) keeps a file named ".a"; dropping
    // that too takes 8 | 2 = 10.
    uint32_t kindBit = 0;
    if (isDirectory)
        kindBit = hidden ? kSkipHiddenDirectories : kSkipDirectories;
    else
        kindBit = hidden ? kSkipHiddenFiles : kSkipFiles;
    if ((filter & kindBit) != 0)
        return true;

    const size_t length = std::strlen(name);
    if ((filter & kSkipIgnoredNames) != 0)
    {
        // The length test keeps an empty name from being indexed at -1.
        if (hidden || CompareIgnoreCase(name, "cvs") == 0 || (length > 0 && name[length - 1] == '~'))
            return true;
    }
    if ((filter & kSkipTempFiles) != 0 && !isDirectory && EndsWithIgnoreCase(name, length, ".tmp", 4))
        return true;
    return false;
}
} // namespace Nuvra
