#include "Game/Player/Character/CountdownStep.h"

#include "ScriptingAPI/Math/Mathf.h"

#include <algorithm>

namespace Game
{
namespace
{
// Above any real countdown: the search for the most urgent starts here.
constexpr float kNoCountdown = 1000.0f;
constexpr float kNoCountdownLimit = 999.0f;
} // namespace

bool StartCountdown(Countdowns& countdowns, int32_t id, float seconds, bool lastChanceActive)
{
    if (lastChanceActive)
        return false;
    countdowns.m_Ids.push_back(id);
    for (CountdownEntry& entry : countdowns.m_Entries)
    {
        if (entry.m_Id != id)
            continue;
        if (seconds < entry.m_Remaining)
            entry.m_Remaining = seconds;
        return false;
    }
    countdowns.m_Entries.push_back({id, seconds, seconds});
    return true;
}

bool CancelCountdown(Countdowns& countdowns, int32_t id)
{
    std::vector<int32_t>& ids = countdowns.m_Ids;
    const auto start = std::find(ids.begin(), ids.end(), id);
    if (start == ids.end())
        return false; // not running: nothing changes
    ids.erase(start);
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
        return false;
    std::vector<CountdownEntry>& entries = countdowns.m_Entries;
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [id](const CountdownEntry& e) { return e.m_Id == id; });
    if (entry != entries.end())
        entries.erase(entry);
    return entries.empty();
}

CountdownTick TickCountdowns(Countdowns& countdowns, float deltaTime)
{
    CountdownTick tick;
    for (CountdownEntry& entry : countdowns.m_Entries)
    {
        entry.m_Remaining -= deltaTime;
        if (entry.m_Remaining <= 0.0f)
        {
            tick.m_RanOut = true;
            return tick;
        }
    }
    return tick;
}

CountdownLabel DescribeCountdownLabel(const Countdowns& countdowns)
{
    CountdownLabel label;
    float smallest = kNoCountdown;
    float ratio = 0.0f;
    for (const CountdownEntry& entry : countdowns.m_Entries)
    {
        if (entry.m_Remaining < smallest)
        {
            smallest = entry.m_Remaining;
            ratio = entry.m_Total > 0.0f ? entry.m_Remaining / entry.m_Total : 0.0f;
        }
    }
    if (smallest <= 0.0f || smallest >= kNoCountdownLimit)
        return label;
    label.m_Shown = true;
    label.m_Phase = NuvraEngine::Mathf::CeilToInt(ratio * 3.0f);
    if (label.m_Phase == 1 && NuvraEngine::Mathf::RoundToInt(ratio * 30.0f) % 2 != 0)
        label.m_Colour = LabelColour::Red;
    return label;
}
} // namespace Game
