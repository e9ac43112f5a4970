#pragma once
// Statistic keys: an id joined to a variant or a character's name by the
// one separator the tracker's keys and the stat references share.

#include <cstdint>
#include <string>

namespace System
{
class String;
}

namespace Game
{
// id + separator + suffix; a null part counts as empty.
System::String* JoinStatKey(const System::String* id, const System::String* suffix);
System::String* JoinStatKey(const System::String* id, const char* suffix);
// The text's UTF-16 units appended to a buffer (nothing for null).
void AppendText(std::u16string& buffer, const System::String* text);
void AppendText(std::u16string& buffer, const char* ascii);
System::String* ToText(const std::u16string& buffer);
// The text as UTF-8 for log lines ("" for null).
std::string ToUtf8(const System::String* text);
} // namespace Game
