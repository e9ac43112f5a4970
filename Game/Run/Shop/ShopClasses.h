#pragma once
// The health shop: its station, stands, model display and stock records.

namespace Game
{
void RegisterShopClasses();
} // namespace Game
