#pragma once
// Small text comparisons shared across the engine.
//
//   if (CompareIgnoreCase(argument, "-batchmode") == 0) ...

namespace Nuvra
{
// ASCII case folding only: 'A'-'Z' become 'a'-'z'; every other byte,
// including those above 0x7F, is left as it is.
constexpr char ToLowerASCII(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The difference of the first unequal bytes (compared unsigned, after ASCII
// folding), 0 when the texts are equal. Null texts compare as empty.
int CompareIgnoreCase(const char* a, const char* b);
} // namespace Nuvra
