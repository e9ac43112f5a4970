// The game's world services: the core's track calls answered by the live
// track-level manager; the other services keep their neutral answers until
// their owners add them here.

#include "Game/World/TrackLevelManager.h"

#include "Platform/Vorpex/ManagedString.h"

#include <string>

namespace Game
{
namespace
{
class GameWorldServices final : public WorldServices
{
public:
    void RefreshTrackLevels() override
    {
        if (TrackLevelManager* tracks = TrackLevelManager::get_Instance())
            tracks->RestoreSavedLevels();
    }

    bool GetTrackEntry(int32_t character, int32_t index, int32_t& kind, System::String*& payload, bool& named,
                       int32_t& value) override
    {
        TrackLevelManager* tracks = TrackLevelManager::get_Instance();
        TrackLevelManager::EntryList* track = tracks != nullptr ? tracks->GetTrack(character) : nullptr;
        if (track == nullptr || index < 0 || index >= track->GetCount() || (*track)[index] == nullptr)
            return false;
        LevelEntry* entry = (*track)[index];
        kind = entry->kind;
        named = entry->kind == 0;
        payload = entry->kind == 3 ? Nuvra::Vorpex::NewString(std::to_string(entry->upgradeType).c_str())
                                   : entry->GetPayloadName();
        value = entry->amount;
        return true;
    }
};

GameWorldServices s_GameWorld;
} // namespace

void InstallWorldServices() { SetWorldServices(&s_GameWorld); }
} // namespace Game
