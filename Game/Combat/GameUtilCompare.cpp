// The shared comparison of a statistic's value with a target.

#include "Game/Combat/GameUtil.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"

#include <algorithm>
#include <string>

namespace Game
{
namespace
{
void LogUnknownMode(int32_t mode)
{
    const std::string text = "Unknown comparison mode " + std::to_string(mode);
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(text.c_str()));
}

// value / target in [0, 1]; a target of 0 has no ratio, so the answer is
// whether the condition holds.
double ClampedRatio(int32_t value, int32_t target, bool holds)
{
    if (target == 0)
        return holds ? 1.0 : 0.0;
    return std::clamp(static_cast<double>(value) / static_cast<double>(target), 0.0, 1.0);
}
} // namespace

bool GameUtil::CompareProgress(int32_t mode, int32_t value, int32_t target, double& progress)
{
    switch (mode)
    {
    case 0:
    {
        const bool met = value >= target;
        progress = ClampedRatio(value, target, met);
        return met;
    }
    case 1:
        return value == target;
    case 2:
    {
        const bool met = target >= value;
        if (target < 0)
            progress = ClampedRatio(value, target, met);
        return met;
    }
    default:
        LogUnknownMode(mode);
        return false;
    }
}

double GameUtil::RatioProgress(int32_t mode, int32_t value, int32_t target)
{
    switch (mode)
    {
    case 0:
        return ClampedRatio(value, target, value >= target);
    case 2:
        return ClampedRatio(value, target, target >= value);
    case 1:
        return 0.0;
    default:
        LogUnknownMode(mode);
        return 0.0;
    }
}
} // namespace Game
