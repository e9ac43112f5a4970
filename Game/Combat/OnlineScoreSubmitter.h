#pragma once
// The online score table as the score keeper reaches it: a named score is
// posted through the combat services (nowhere until the service exists).

#include "Game/Combat/Localization.h"

#include <cstdint>

namespace Game
{
class OnlineScoreSubmitter
{
public:
    static void Submit(System::String* name, int32_t score) { GetCombatServices().SubmitScore(name, score); }
};
} // namespace Game
