#pragma once
// The bank list of a Data folder: the bank files to load, one file name a
// line, relative to the list's folder. Blank lines are skipped; a line
// that is not a plain relative path (an absolute path, a "." or ".." part,
// a backslash) is refused, so a list can never reach outside its folder.
//
//   std::vector<std::string> names;
//   std::vector<std::string> refused;          // "line 3: ..." for each bad line
//   ParseBankList(text, names, refused);

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Nuvra::EventAudio
{
constexpr const char* kBankListName = "EventAudioBanks.txt";
// Longest bank list read: far beyond any real list, small enough that a
// stray file in its place cannot make us hold much.
constexpr size_t kMaxBankListBytes = 64 * 1024;

// True when the text is "/"-separated parts, none empty, "." or "..", with
// no backslash or NUL.
bool IsPlainRelativePath(std::string_view path);
void ParseBankList(std::string_view text, std::vector<std::string>& names, std::vector<std::string>& refused);
} // namespace Nuvra::EventAudio
