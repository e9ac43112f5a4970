#pragma once
// The text form of a controller map: what a game stores in its player
// preferences and hands back to the kit. One header line, then one line
// per element map:
//
//   map <controller type> <category id> <layout id>
//   bind <action id> <element type> <element index> <axis range> <pole> <invert 0|1> <enabled 0|1> [<modifier flags>]
//
// A keyboard binding held with modifiers carries their flags last.
//
// Texts come back from outside (preferences files), so reading checks
// every line against the kit data and the element limits, and a faulty
// text yields nothing at all.
//
//   std::string text = WriteMapText(map);
//   MapRecord restored;
//   if (!ReadMapText(text, data, restored, error)) ErrorString(error.c_str());

#include "Kits/Joyline/KitData.h"

#include <string>

namespace Nuvra::Joyline
{
std::string WriteMapText(const MapRecord& map);
// The map's controller type, category, layout and element maps (ids 0,
// controller id 0); false with the faulty line named in error.
bool ReadMapText(const std::string& text, const KitData& data, MapRecord& map, std::string& error);
} // namespace Nuvra::Joyline
