#pragma once
// Colours written as in HTML, as rich text's colour tags give them: "#rgb",
// "#rgba", "#rrggbb", "#rrggbbaa" or one of 22 colour names (any ASCII case).
//
//   ColorRGBA32 color;
//   if (ParseHtmlColor("#FF000080", color)) ... // (255, 0, 0, 128)
//   ParseHtmlColor("Navy", color);              // (0, 0, 128, 255)

#include "Runtime/Core/Math/ColorRGBA32.h"

namespace Nuvra
{
// out is opaque white unless the whole text is a colour; a missing alpha is
// 255. False for anything else (null included).
bool ParseHtmlColor(const char* text, ColorRGBA32& out);
} // namespace Nuvra
