#pragma once
// The player's deadly countdowns, kept apart from the component so the
// rules can be checked without an engine: several run at once under int
// ids, a start of a running id can only shorten it, an id ends when every
// start of it was cancelled, and the label shows the most urgent one as a
// phase of three that blinks in its last third.

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ClassRegistration.h"

#include <cstdint>

namespace Game
{
struct CountdownEntry
{
    VORPEX_VALUE_TYPE(CountdownEntry)
    int32_t id;
    float remaining;
    float total;
};

// The player's two lists, seen together.
struct Countdowns
{
    System::Collections::Generic::List<CountdownEntry>* m_Entries;
    // One occurrence per start not cancelled yet.
    System::Collections::Generic::List<int32_t>* m_Ids;
};

// Whether a new entry was made (the label then shows its seconds).
bool StartCountdown(Countdowns& countdowns, int32_t id, float seconds, bool lastChanceActive);
// Whether the last entry went (the label's panel then closes).
bool CancelCountdown(Countdowns& countdowns, int32_t id);

struct CountdownTick
{
    bool m_RanOut = false;
};

// Counts every entry down by the engine's frame time; stops at the first
// that runs out.
CountdownTick TickCountdowns(Countdowns& countdowns, float deltaTime);

enum class LabelColour
{
    White,
    Red,
};

struct CountdownLabel
{
    bool m_Shown = false; // false: no countdown, the panel closes
    int32_t m_Phase = 0;  // 3, 2 or 1
    LabelColour m_Colour = LabelColour::White;
};

CountdownLabel DescribeCountdownLabel(const Countdowns& countdowns);
} // namespace Game
