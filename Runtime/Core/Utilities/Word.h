#pragma once
// The engine's string toolbox: comparisons, number and hex conversions, the
// version-number parser, and trimming, splitting and joining texts.
//
//   if (CompareIgnoreCase(argument, "-batchmode") == 0) ...
//   float value = StringToFloat("-12.5x", &consumed); // -12.5, consumed 5
//   Split("a,,b,c", ',', parts);                      // a, b, c

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Nuvra
{
// ASCII case folding only: 'A'-'Z' become 'a'-'z'; every other byte,
// including those above 0x7F, is left as it is.
constexpr char ToLowerASCII(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The difference of the first unequal bytes (compared unsigned, after ASCII
// folding), 0 when the texts are equal. Null texts compare as empty.
int CompareIgnoreCase(const char* a, const char* b);
// Equal lengths and equal bytes after ASCII folding.
constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToLowerASCII(a[i]) != ToLowerASCII(b[i]))
            return false;
    return true;
}

// --- Comparisons. Null texts count as empty. ---

// True when text starts with prefix.
bool BeginsWith(const char* text, const char* prefix);
// True when the text of the given length ends with the suffix (exact bytes).
bool EndsWith(const char* text, size_t length, const char* suffix, size_t suffixLength);
// The same with ASCII case folding.
bool EndsWithIgnoreCase(const char* text, size_t length, const char* suffix, size_t suffixLength);
// The difference of the first unequal bytes (compared unsigned), 0 when equal.
int CompareExact(const char* a, const char* b);
// Equal lengths and equal bytes.
inline bool StringsEqual(const EngineString& a, const EngineString& b)
{
    return a == b;
}

// --- Numbers. ---

// The "%i" text of value.
EngineString IntToString(int value);
// Standard decimal conversion; 0 for text that does not start with a number.
long ParseLong(const char* text);
// An optional sign, decimal digits and an optional '.' with more digits; no
// exponent. consumed, when given, receives the number of characters read
// (the '.' counts even when no digit follows it).
float StringToFloat(const char* text, int* consumed = nullptr);

// A version text (major.minor.patch, a release letter, a build number) packed
// as binary-coded decimal: 2.1.0b3 gives 0x02106003. Empty text gives 0.
uint32_t ParseVersionNumber(const char* text);

// --- Hex. ---

// The value of a hex digit of either case, or -1.
int HexDigitValue(char c);
// The same for a UTF-16 code unit: units outside ASCII are no digit.
inline int HexDigitValue(char16_t c)
{
    return c < 0x80 ? HexDigitValue(static_cast<char>(c)) : -1;
}

// Reads byteCount pairs of hex digits (either case) into out. False, with
// out untouched, when the text is shorter than 2 * byteCount or holds
// anything but hex digits there.
bool HexToBytes(const char* text, size_t byteCount, void* out);
// 2 * count lowercase hex digits, high nibble first.
EngineString BytesToHex(const void* bytes, size_t count);

// --- Building texts. ---

// a followed by b, with the full length reserved first.
EngineString Concat(const char* a, const char* b);
EngineString Concat(const EngineString& a, const char* b);
// a, then the separator only when both a and b are non-empty, then b.
TempString JoinWithSeparator(std::string_view a, std::string_view separator, std::string_view b);
// The part between the first and the last character not in characters;
// empty when every character is in the set.
EngineString Trim(std::string_view text, std::string_view characters = " \t");

// Appends to out (a container of strings: std::vector<EngineString>,
// dynamic_array<std::string> ...) the non-empty pieces of text between
// separator characters. With maxParts of 2 or more there are at most maxParts
// pieces, the last one holding the unsplit rest (which begins right after
// the separator that ended the piece before it); maxParts 1 appends the
// whole text when it is not empty; 0 or less means no limit.
//
//   Split("a,,b,c", ',', parts);     // a, b, c
//   Split("a,,b,c", ',', parts, 2);  // a, ",b,c"
template <class Container> void Split(std::string_view text, char separator, Container& out, int maxParts = 0)
{
    if (maxParts == 1)
    {
        if (!text.empty())
            out.emplace_back(text.data(), text.size());
        return;
    }
    int count = 0;
    size_t position = 0;
    while (position <= text.size())
    {
        if (maxParts >= 2 && count == maxParts - 1)
        {
            if (position < text.size())
                out.emplace_back(text.data() + position, text.size() - position);
            return;
        }
        size_t end = text.find(separator, position);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > position)
        {
            out.emplace_back(text.data() + position, end - position);
            ++count;
        }
        position = end + 1;
    }
}
} // namespace Nuvra
