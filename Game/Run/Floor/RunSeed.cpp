#include "Game/Run/Floor/RunSeed.h"

#include "Game/World/Noise/NoiseSeedSource.h"
#include "Game/World/Boss/DeviceClock.h"
#include "Game/World/Rooms/SpawnGroup.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace Game
{
namespace
{
std::string s_RunSeedText;
bool s_HasRunSeed = false;
// Set by a seeded start, cleared by the run's first floor.
bool s_FirstFloorPending = false;
// Keeps the loadout's stream apart from the floors' (which start from the
// seed itself), so the upgrades' order does not mirror the first draws of
// the run's plan.
constexpr int32_t kLoadoutStreamSalt = 0x4C6F6164;
// Where each side stream stopped in this run, and how many sections it has
// had (a section that drew nothing must not hand the next one its start).
struct SideStreamState
{
    int32_t state = 0;
    uint32_t sections = 0;
};
std::unordered_map<int32_t, SideStreamState> s_SideStreams;

// The given seed as a number; false when it is none.
bool ParseRunSeed(int32_t& seed);
// The same, logged when it is none.
bool ReadRunSeed(int32_t& seed);
} // namespace

void SetRunSeedText(const char* text)
{
    s_RunSeedText = text != nullptr ? text : "";
    s_HasRunSeed = true;
    // The noise tables follow the seed from the first instance on, so a
    // seeded run repeats its noise too. An unreadable seed is reported when
    // the run starts (the log is not up yet).
    int32_t seed = 0;
    if (ParseRunSeed(seed))
    {
        SetProgramNoiseSeed(seed);
        // The spawn shuffles that do not follow a room's seed repeat too.
        SpawnGroup::SetTickSeed(seed);
        // And the arena's clock shows one time of day.
        static FixedDeviceClock seededClock(10, 9, 30);
        SetDeviceClock(&seededClock);
    }
}

namespace
{
bool ParseRunSeed(int32_t& seed)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(s_RunSeedText.c_str(), &end, 10);
    if (s_RunSeedText.empty() || end == nullptr || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX)
        return false;
    seed = static_cast<int32_t>(value);
    return true;
}

bool ReadRunSeed(int32_t& seed)
{
    if (!ParseRunSeed(seed))
    {
        char line[160];
        std::snprintf(line, sizeof line, "Run seed '%.40s' is no whole number; the run is not seeded",
                      s_RunSeedText.c_str());
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(line));
        return false;
    }
    return true;
}
} // namespace

void ApplyRunSeed()
{
    int32_t seed = 0;
    s_FirstFloorPending = s_HasRunSeed && ReadRunSeed(seed);
    // A new run starts every side stream again from the seed.
    s_SideStreams.clear();
    if (s_FirstFloorPending)
        NuvraEngine::Random::set_seed(seed);
}

void ApplyRunSeedToLoadout()
{
    int32_t seed = 0;
    if (s_HasRunSeed && ParseRunSeed(seed))
        NuvraEngine::Random::set_seed(seed ^ kLoadoutStreamSalt);
}

void ApplyRunSeedToFirstFloorState()
{
    int32_t seed = 0;
    if (s_FirstFloorPending && ReadRunSeed(seed))
        NuvraEngine::Random::set_seed(seed);
}

void ApplyRunSeedToFirstFloor()
{
    if (!s_FirstFloorPending)
        return;
    s_FirstFloorPending = false;
    int32_t seed = 0;
    if (ReadRunSeed(seed))
        NuvraEngine::Random::set_seed(seed);
}
RunSideStream::RunSideStream(int32_t salt) : m_Salt(salt)
{
    int32_t seed = 0;
    if (!s_HasRunSeed || !ParseRunSeed(seed))
        return;
    m_Open = true;
    m_Outer = NuvraEngine::Random::get_seed();
    auto found = s_SideStreams.find(salt);
    if (found == s_SideStreams.end())
    {
        NuvraEngine::Random::set_seed(seed ^ salt);
        return;
    }
    const uint32_t mixed = static_cast<uint32_t>(found->second.state) ^ (found->second.sections * 0x9E3779B9u);
    NuvraEngine::Random::set_seed(static_cast<int32_t>(mixed));
}

RunSideStream::~RunSideStream()
{
    if (!m_Open)
        return;
    SideStreamState& stream = s_SideStreams[m_Salt];
    stream.state = NuvraEngine::Random::get_seed();
    ++stream.sections;
    NuvraEngine::Random::set_seed(m_Outer);
}
} // namespace Game
