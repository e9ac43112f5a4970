/*
 * Keeps several countdowns in two parallel lists: one entry per id with its times, and one id
 * occurrence per start that still needs a cancel. StartCountdown and CancelCountdown keep the two
 * in step, TickCountdowns lowers the times, and DescribeCountdownLabel turns the entry with the
 * least time left into what the label shows.
 */
#include "Game/Player/Character/CountdownStep.h"

#include "Game/Core/Support/ListEdits.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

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
    // Added before the search, so a repeated start is counted even when it leaves the entry
    // unchanged.
    countdowns.m_Ids->Add(id);
    for (int32_t i = 0; i < countdowns.m_Entries->GetCount(); ++i)
    {
        CountdownEntry& entry = (*countdowns.m_Entries)[i];
        if (entry.id != id)
            continue;
        // Only remaining is shortened; total keeps the first length. Starting an id with 10
        // seconds and again with 4 leaves 4 of 10, so the label's ratio drops to 0.4 at once.
        if (seconds < entry.remaining)
            entry.remaining = seconds;
        return false;
    }
    countdowns.m_Entries->Add(CountdownEntry{id, seconds, seconds});
    return true;
}

bool CancelCountdown(Countdowns& countdowns, int32_t id)
{
    if (!ListRemove(countdowns.m_Ids, id))
        return false; // not running: nothing changes
    // Another start of this id is still open, so its entry keeps running.
    if (ListIndexOf(countdowns.m_Ids, id) >= 0)
        return false;
    for (int32_t i = 0; i < countdowns.m_Entries->GetCount(); ++i)
    {
        if ((*countdowns.m_Entries)[i].id == id)
        {
            ListRemoveAt(countdowns.m_Entries, i);
            break;
        }
    }
    return countdowns.m_Entries->GetCount() == 0;
}

CountdownTick TickCountdowns(Countdowns& countdowns, float deltaTime)
{
    CountdownTick tick;
    for (int32_t i = 0; i < countdowns.m_Entries->GetCount(); ++i)
    {
        CountdownEntry& entry = (*countdowns.m_Entries)[i];
        entry.remaining -= deltaTime;
        if (entry.remaining <= 0.0f)
        {
            // The entry that ran out stays in the list, and those after it are not lowered in this
            // call.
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
    for (int32_t i = 0; i < countdowns.m_Entries->GetCount(); ++i)
    {
        const CountdownEntry& entry = (*countdowns.m_Entries)[i];
        // Urgency goes by seconds left, not by ratio: 3 of 30 seconds wins over 4 of 5. On a tie
        // the earlier entry stays.
        if (entry.remaining < smallest)
        {
            smallest = entry.remaining;
            ratio = entry.total > 0.0f ? entry.remaining / entry.total : 0.0f;
        }
    }
    // Covers an empty list, where smallest is still the starting value, and an entry that has run
    // out. A countdown of 999 seconds or more is not shown either.
    if (smallest <= 0.0f || smallest >= kNoCountdownLimit)
        return label;
    label.m_Shown = true;
    // Rounding up gives 3 above two thirds, 2 above one third and 1 below that: 5 of 10 seconds
    // gives 1.5 and so phase 2.
    label.m_Phase = NuvraEngine::Mathf::CeilToInt(ratio * 3.0f);
    // The colour changes with each thirtieth of the total: a ratio of 0.3 gives 9, which is odd
    // and red, and 0.2 gives 6, which stays white. A longer countdown therefore blinks more
    // slowly.
    if (label.m_Phase == 1 && NuvraEngine::Mathf::RoundToInt(ratio * 30.0f) % 2 != 0)
        label.m_Colour = LabelColour::Red;
    return label;
}
} // namespace Game

VORPEX_BEGIN_VALUE_TYPE(Game::CountdownEntry, "Game", "CountdownEntry", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(remaining, kFieldPublic)
    VORPEX_FIELD(total, kFieldPublic)
VORPEX_END_CLASS()
