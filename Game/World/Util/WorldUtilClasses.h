#pragma once

namespace Game
{
// The world's small records, placements and utilities.
void RegisterWorldUtilClasses();
} // namespace Game
