#pragma once
// RandomSlot: the bookkeeping of one group of behaviours that take turns.
// The group's slots lie side by side in [0, total]; one roll, drawn in
// that range, says whose turn it is; while the group rests the roll reads
// as 1000, outside every slot.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
class RandomSlot : public System::Object
{
    VORPEX_CLASS(RandomSlot, System::Object)
public:
    // What a resting group answers: no slot reaches it.
    static constexpr float kRestingRoll = 1000.0f;

    static RandomSlot* New(float width);
    // The old total (where the new slot starts); the roll moves there, so
    // the newest slot has the next turn.
    float Grow(float width);
    void Set(float value);
    // Rests until now + seconds and draws the roll that follows the rest.
    void StartRest(float seconds);
    // Draws at once when never drawn; 1000 while resting; else the roll.
    float GetRoll();

    float total;
    float roll;
    bool rolled;
    // Scaled game time the rest lasts until.
    float restUntil;
};
} // namespace Game
