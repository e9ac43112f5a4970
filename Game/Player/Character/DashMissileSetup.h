#pragma once
// How the dash end's missiles find their targets and which add-ons each
// one carries.

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <vector>

namespace Game
{
class EnemyCharacter;
class Kind2UpgradeCollection;

// The enemies in sight in the 150-degree cone that opens backwards from
// the body, then, when fewer than n, the n - count nearest around it that
// are not listed yet.
std::vector<EnemyCharacter*> ChooseMissileTargets(NuvraEngine::Vector3 position, NuvraEngine::Vector3 forward,
                                                  float range, int32_t n);
// The stand-in missile's role with the active add-ons it is set up with.
const char* MissileRole(Kind2UpgradeCollection* dash);
} // namespace Game
