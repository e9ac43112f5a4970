/*
 * TakeSweep overwrites the last value and counts the call, repeats included; it doesn't ask
 * AcceptsSweep, so a caller must do that first.
 */
#include "Game/Player/Dash/SweepableTrigger.h"

#include "Platform/Vorpex/ClassRegistration.h"

namespace Game
{
void SweepableTrigger::TakeSweep(float value)
{
    sweptValue = value;
    ++sweepCount;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SweepableTrigger, "Game", "SweepableTrigger", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(sweptValue, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sweepCount, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
