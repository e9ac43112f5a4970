#pragma once
// The key table: the name of every key code 0..569 (the empty text for
// codes without one) and the name-to-code map that the stored input axes
// are read through. The map exists from the input manager class's
// initialisation to its clean-up.
//
//   BuildKeyNameMap();                                  // class initialisation
//   int32_t code = KeyNameToCode("joystick 1 button 0"); // 350
//   const char* name = KeyCodeToName(323);              // "mouse 0"

#include <cstdint>

namespace Nuvra
{
constexpr int32_t kKeyCodeCount = 570;

// 0 for the empty text, for names the table does not hold (names are exact
// and case-sensitive) and while the map is not built.
int32_t KeyNameToCode(const char* name);
// The table's name of the code; the empty text for codes outside 0..569.
const char* KeyCodeToName(int32_t code);

void BuildKeyNameMap();
void FreeKeyNameMap();
} // namespace Nuvra
