#pragma once
// The area skills' tests cast through the real protocol on the dash course:
// the skill becomes the table's current one, a press waits at the course
// point, and BeginCast then UpdateCast fire it once the aim is complete.

#include "Tests/Game/Player/DashCourse.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game::Testing
{
// One aimed cast of `skill` at the course point (aim mode 1), with the
// player given `charges` charges first; answers the charges left.
int32_t CastAt(DashCourse& course, LeveledUpgrade* skill, NuvraEngine::Vector3 point, int32_t charges = 5);
// The sounds played among the presentation's calls (the aim's own stops
// left out), comma-separated; "none" without any.
std::string Sounds(const std::vector<std::string>& calls);
} // namespace Game::Testing
