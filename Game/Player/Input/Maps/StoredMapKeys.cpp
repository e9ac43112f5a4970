/*
 * Builds the preference key for a map index and counts the stored texts from index 0 up.
 */
#include "Game/Player/Input/Maps/StoredMapKeys.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"

#include <algorithm>

namespace Game
{
std::string StoredMapKey(int32_t index)
{
    return "ControllerMap" + std::to_string(index);
}

int32_t CountStoredMapTexts(int32_t storedCount)
{
    const int32_t limit = storedCount < 0 ? kMaxStoredMaps : std::min(storedCount, kMaxStoredMaps);
    int32_t present = 0;
    // Stops at the first gap: with indexes 0, 1 and 3 stored, a count of 4 gives 2.
    while (present < limit && NuvraEngine::PlayerPrefs::HasKey(Nuvra::Vorpex::NewString(StoredMapKey(present).c_str())))
        ++present;
    return present;
}
} // namespace Game
