#pragma once
// System.Text.RegularExpressions.Regex as the game's name entry calls it:
// the static whole-or-part match of an input against a pattern, in the
// ECMAScript grammar of the C++ standard library (a search, so "^...$"
// anchors a whole-text match).
//
//   if (Regex::IsMatch(text, NewString("^[A-Za-z0-9._-]{1,16}$"))) ...
//
// A pattern that does not compile raises System.ArgumentException, and so
// does an input that exhausts the matcher (its complexity or stack limit):
// neither ends the process. Callers that match typed text cap its length
// first, since the matcher recurses on long inputs.

namespace System
{
class String;
}

namespace System::Text::RegularExpressions
{
struct Regex
{
    // Null input or pattern: System.ArgumentNullException.
    static bool IsMatch(System::String* input, System::String* pattern);
};
} // namespace System::Text::RegularExpressions
