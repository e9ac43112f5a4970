/*
 * Keeps a requested level and layout name as raw text until a run's first floor is made, then
 * checks them and passes them to the developer console. SetForcedRoomText only stores the text and
 * raises a pending flag, which ApplyForcedRoom consumes. The console is written only after every
 * check has passed, so a refused request leaves its settings as they were.
 */
#include "Game/Run/Floor/ForcedRoom.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Run/LevelDatabase.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <charconv>
#include <string>

namespace Game
{
namespace
{
constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 6;
// The layout tiers a combat room draws from.
constexpr int kLayoutTiers = 3;

std::string s_Level;
std::string s_Name;
bool s_Pending = false;

void Refuse(const std::string& why)
{
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(("Forced room: " + why + "; the run starts as drawn").c_str()));
}

} // namespace

// Tiers are searched from 0 up, so a name held by several gives the lowest. The match is exact,
// including case, and a tier without a list is skipped.
int ForcedRoomTier(int level, const std::string& name)
{
    LevelDatabase* data = LevelDatabase::get_Instance();
    if (!NuvraEngine::Obj<LevelDatabase>(data))
        return -1;
    for (int tier = 0; tier < kLayoutTiers; ++tier)
    {
        LevelDatabase::NameList* names = data->GetChunkNames(tier, level);
        for (int32_t i = 0; names != nullptr && i < names->GetCount(); ++i)
            if (Nuvra::Vorpex::StringToUtf8((*names)[i]).c_str() == name)
                return tier;
    }
    return -1;
}

void SetForcedRoomText(const char* level, const char* name)
{
    s_Level = level != nullptr ? level : "";
    s_Name = name != nullptr ? name : "";
    s_Pending = true;
}

void ApplyForcedRoom()
{
    if (!s_Pending)
        return;
    // Cleared before the checks, so a refused request is not tried or logged again on a later run.
    s_Pending = false;
    DevConsole* console = DevConsole::get_Instance();
    if (!NuvraEngine::Obj<DevConsole>(console))
    {
        Refuse("no console to hold it");
        return;
    }
    int level = 0;
    const char* end = s_Level.data() + s_Level.size();
    // The whole text must be a number: "3" passes, while "3x", " 3" and an empty text are refused.
    const auto [stop, error] = std::from_chars(s_Level.data(), end, level);
    if (error != std::errc() || stop != end || level < kLowestLevel || level > kHighestLevel)
    {
        Refuse("\"" + s_Level + "\" is no level from 1 to 6");
        return;
    }
    if (ForcedRoomTier(level, s_Name) < 0)
    {
        Refuse("level " + std::to_string(level) + " has no combat layout \"" + s_Name + "\"");
        return;
    }
    console->ForceLevel = true;
    console->ForcedLevel = level;
    console->ForceRoom = true;
    console->ForcedRoomName = Nuvra::Vorpex::NewString(s_Name.c_str());
    NuvraEngine::Debug::Log(
        Nuvra::Vorpex::NewString(("Forced room: level " + std::to_string(level) + ", start room " + s_Name).c_str()));
}
} // namespace Game
