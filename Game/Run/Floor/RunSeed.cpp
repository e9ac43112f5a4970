#include "Game/Run/Floor/RunSeed.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Game
{
namespace
{
std::string s_RunSeedText;
bool s_HasRunSeed = false;
// Set by a seeded start, cleared by the run's first floor.
bool s_FirstFloorPending = false;

// The given seed as a number; false (logged) when it is none.
bool ReadRunSeed(int32_t& seed);
} // namespace

void SetRunSeedText(const char* text)
{
    s_RunSeedText = text != nullptr ? text : "";
    s_HasRunSeed = true;
}

namespace
{
bool ReadRunSeed(int32_t& seed)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(s_RunSeedText.c_str(), &end, 10);
    if (s_RunSeedText.empty() || end == nullptr || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX)
    {
        char line[160];
        std::snprintf(line, sizeof line, "Run seed '%.40s' is no whole number; the run is not seeded",
                      s_RunSeedText.c_str());
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(line));
        return false;
    }
    seed = static_cast<int32_t>(value);
    return true;
}
} // namespace

void ApplyRunSeed()
{
    int32_t seed = 0;
    s_FirstFloorPending = s_HasRunSeed && ReadRunSeed(seed);
    if (s_FirstFloorPending)
        NuvraEngine::Random::set_seed(seed);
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
} // namespace Game
