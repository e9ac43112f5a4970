/*
 * Converts, blends, compares and prints float and byte colours. The two constructors that take the
 * other type carry the conversion: bytes are divided by 255 on the way to Color, and floats go
 * through ChannelToByte on the way to Color32. Halfway from black to white, Lerp gives (0.5, 0.5,
 * 0.5, 1), which packs to (127, 127, 127, 255).
 */
#include "ScriptingAPI/Math/Color.h"

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstddef>
#include <type_traits>

namespace NuvraEngine
{
// Color shares its memory layout with the engine's colour, so a reordered or added field must stop
// the build.
static_assert(std::is_standard_layout_v<Color> && sizeof(Color) == sizeof(Nuvra::ColorRGBA));
static_assert(offsetof(Color, g) == offsetof(Nuvra::ColorRGBA, g) && offsetof(Color, a) == offsetof(Nuvra::ColorRGBA, a));
static_assert(std::is_standard_layout_v<Color32> && sizeof(Color32) == 4 && offsetof(Color32, r) == 0);

namespace
{
// The clamp bounds the product to 0 to 255, so the cast cannot overflow: 0.5 gives 127.5 and then
// 127, and only 1 or more reaches 255. NaN is tested first because converting it to an integer is
// undefined.
uint8_t ChannelToByte(float channel)
{
    const float scaled = Mathf::Clamp01(channel) * 255.0f;
    // Truncation toward zero; NaN (which the clamp lets through) gives 0.
    return scaled == scaled ? static_cast<uint8_t>(static_cast<int32_t>(scaled)) : 0;
}
} // namespace

// 255 becomes exactly 1 and 51 becomes 0.2.
Color::Color(const Color32& c)
    : r(static_cast<float>(c.r) / 255.0f), g(static_cast<float>(c.g) / 255.0f), b(static_cast<float>(c.b) / 255.0f),
      a(static_cast<float>(c.a) / 255.0f)
{
}

Color Color::Lerp(Color a, Color b, float t)
{
    // Clamping keeps the result between the two colours: t = 3 gives b's end of the range, t = -1
    // gives a.
    t = Mathf::Clamp01(t);
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

bool Color::Equals(System::Object* other) const
{
    // A null result means there is no Color to compare with, and the test has to precede the field
    // reads.
    const Color* c = UnboxedAs<Color>(other);
    return c != nullptr && FloatEquals(r, c->r) && FloatEquals(g, c->g) && FloatEquals(b, c->b) &&
           FloatEquals(a, c->a);
}

System::String* Color::ToString() const
{
    // Three decimals per channel: (1, 0.5, 0, 1) prints as RGBA(1.000, 0.500, 0.000, 1.000).
    return FormatBoxed("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", {BoxFloat(r), BoxFloat(g), BoxFloat(b), BoxFloat(a)});
}

Color32::Color32(const Color& c) : r(ChannelToByte(c.r)), g(ChannelToByte(c.g)), b(ChannelToByte(c.b)), a(ChannelToByte(c.a))
{
}

System::String* Color32::ToString() const
{
    // BoxValue takes an address, which the lambda's own parameter provides.
    auto boxByte = [](uint8_t value) { return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<uint8_t>(), &value); };
    return FormatBoxed("RGBA({0}, {1}, {2}, {3})", {boxByte(r), boxByte(g), boxByte(b), boxByte(a)});
}

VORPEX_BEGIN_VALUE_TYPE(Color, "NuvraEngine", "Color", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(r, kFieldPublic)
    VORPEX_FIELD(g, kFieldPublic)
    VORPEX_FIELD(b, kFieldPublic)
    VORPEX_FIELD(a, kFieldPublic)
    VORPEX_METHOD(GetHashCode)
    VORPEX_METHOD(Equals)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Color32, "NuvraEngine", "Color32", kEngineImageName,
                        kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(r, kFieldPublic)
    VORPEX_FIELD(g, kFieldPublic)
    VORPEX_FIELD(b, kFieldPublic)
    VORPEX_FIELD(a, kFieldPublic)
    VORPEX_METHOD(ToString)
VORPEX_END_CLASS()
} // namespace NuvraEngine
