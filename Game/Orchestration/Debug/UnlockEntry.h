#pragma once
// The arithmetic of the console's unlock entry: arrow keys, A and B change
// an accumulator until it equals the console's unlock code. The
// accumulator is 32 bits and wraps on overflow, so it is kept unsigned
// (signed overflow would be undefined) and read as signed wherever its
// sign matters.
//
//   uint32_t next = UnlockEntry::Apply(accumulator, UnlockEntry::kUp);   // + 8

#include <cstdint>

namespace Game::UnlockEntry
{
// The keys of the entry, by engine key code, in the order they are tested.
inline constexpr int32_t kUp = 273;
inline constexpr int32_t kDown = 274;
inline constexpr int32_t kLeft = 276;
inline constexpr int32_t kRight = 275;
inline constexpr int32_t kA = 97;
inline constexpr int32_t kB = 98;
inline constexpr int32_t kReturn = 13;
inline constexpr int32_t kF12 = 293;
inline constexpr int32_t kKeys[] = {kUp, kDown, kLeft, kRight, kA, kB, kReturn, kF12};

// The accumulator after the key (Return and other keys leave it as it is).
// Left replaces a non-zero value with the nearest integer (halves to even)
// to the logarithm of 262144 to its base; a base without a finite
// logarithm (1 or negative) gives the 32-bit minimum, the value the
// conversion of such a result yields.
uint32_t Apply(uint32_t accumulator, int32_t key);
} // namespace Game::UnlockEntry
