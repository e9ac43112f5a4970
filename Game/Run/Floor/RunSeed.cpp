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
} // namespace

void SetRunSeedText(const char* text)
{
    s_RunSeedText = text != nullptr ? text : "";
    s_HasRunSeed = true;
}

void ApplyRunSeed()
{
    if (!s_HasRunSeed)
        return;
    char* end = nullptr;
    errno = 0;
    const long long seed = std::strtoll(s_RunSeedText.c_str(), &end, 10);
    if (s_RunSeedText.empty() || end == nullptr || *end != '\0' || errno != 0 || seed < INT_MIN || seed > INT_MAX)
    {
        char line[160];
        std::snprintf(line, sizeof line, "Run seed '%.40s' is no whole number; the run is not seeded",
                      s_RunSeedText.c_str());
        NuvraEngine::Debug::LogWarning(Nuvra::Vorpex::NewString(line));
        return;
    }
    NuvraEngine::Random::set_seed(static_cast<int32_t>(seed));
}
} // namespace Game
