#pragma once
// NuvraEngine.Color (float RGBA, the memory of the engine's ColorRGBA) and
// Color32 (byte RGBA, r in the lowest byte of the word). Channels are not
// clamped except where a conversion says so; `==` on colours is the
// approximate vector comparison, Equals the exact one.
//
//   Color32 packed = Color::Lerp(Color::get_black(), Color::get_white(), 0.5f);

#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
struct Color32;

struct Color
{
    VORPEX_VALUE_TYPE(Color)

    float r;
    float g;
    float b;
    float a;

    constexpr Color() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr Color(float inR, float inG, float inB, float inA) : r(inR), g(inG), b(inB), a(inA) {}
    constexpr Color(float inR, float inG, float inB) : r(inR), g(inG), b(inB), a(1.0f) {}
    // Each byte divided by 255.
    Color(const Color32& c);
    operator Vector4() const { return Vector4(r, g, b, a); }

    // t clamped to [0, 1].
    static Color Lerp(Color a, Color b, float t);
    static Color get_red() { return Color(1.0f, 0.0f, 0.0f, 1.0f); }
    static Color get_green() { return Color(0.0f, 1.0f, 0.0f, 1.0f); }
    static Color get_blue() { return Color(0.0f, 0.0f, 1.0f, 1.0f); }
    static Color get_white() { return Color(1.0f, 1.0f, 1.0f, 1.0f); }
    static Color get_black() { return Color(0.0f, 0.0f, 0.0f, 1.0f); }
    static Color get_yellow() { return Color(1.0f, 0.921568632f, 0.0156862754f, 1.0f); }
    static Color get_cyan() { return Color(0.0f, 1.0f, 1.0f, 1.0f); }
    static Color get_magenta() { return Color(1.0f, 0.0f, 1.0f, 1.0f); }
    static Color get_gray() { return Color(0.5f, 0.5f, 0.5f, 1.0f); }
    static Color get_grey() { return Color(0.5f, 0.5f, 0.5f, 1.0f); }
    static Color get_clear() { return Color(0.0f, 0.0f, 0.0f, 0.0f); }

    int32_t GetHashCode() const { return Vector4(*this).GetHashCode(); }
    bool Equals(System::Object* other) const;
    System::String* ToString() const;
};
VORPEX_MANAGED_NAME(Color, "NuvraEngine.Color")

inline Color operator-(Color a, Color b) { return Color(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a); }
inline Color operator*(Color a, Color b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }
inline Color operator*(Color a, float f) { return Color(a.r * f, a.g * f, a.b * f, a.a * f); }
inline Color operator*(float f, Color a) { return Color(a.r * f, a.g * f, a.b * f, a.a * f); }
inline bool operator==(Color lhs, Color rhs) { return Vector4(lhs) == Vector4(rhs); }
inline bool operator!=(Color lhs, Color rhs) { return !(lhs == rhs); }

struct Color32
{
    VORPEX_VALUE_TYPE(Color32)

    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;

    constexpr Color32() : r(0), g(0), b(0), a(0) {}
    constexpr Color32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}
    // Each channel clamped to [0, 1], times 255, truncated (NaN gives 0).
    Color32(const Color& c);

    System::String* ToString() const;
};
VORPEX_MANAGED_NAME(Color32, "NuvraEngine.Color32")
} // namespace NuvraEngine
