#pragma once
// A TrueType font made in code: glyph 0 empty, glyph 1 a square from
// (100, 0) to (500, 700) in a 1000-unit em, advance 600, mapped from 'A'
// only. Ascender 800, descender -200. Without a family name the font has no
// name table at all.
//
//   std::vector<uint8_t> bytes = MakeSquareFont("Made", 0);

#include <cstdint>
#include <vector>

namespace Nuvra::Testing
{
// macStyle: bit 0 bold, bit 1 italic.
std::vector<uint8_t> MakeSquareFont(const char* familyName, uint16_t macStyle);
} // namespace Nuvra::Testing
