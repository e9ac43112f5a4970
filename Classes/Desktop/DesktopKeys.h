#pragma once
// The window's keyboard keys as the engine's key codes (the codes the key
// name table names, 1..569), so scripts read them with GetKey and the
// stored input axes' key names match them.
//
//   const int32_t code = EngineKeyCode(event.key.keysym.sym);   // 0: no code

#include <cstdint>

namespace Nuvra
{
// The code of an SDL key symbol: keys are taken by their layout's meaning
// (the key that types "a" is "a"), keypad and modifier keys on their own
// codes. 0 for keys the table has no code for.
int32_t EngineKeyCode(int32_t sdlKey);
} // namespace Nuvra
