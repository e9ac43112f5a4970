#pragma once
// Text operations on '/'-separated paths. Nothing touches the disk and no
// path is normalised beyond what each operation states.
//
//   JoinPath("a/", "/b")              -> "a/b"
//   GetPathExtension("file.tar.gz")   -> "gz"
//   GetParentPath("a//b")             -> "a"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"

#include <cstddef>
#include <string_view>

namespace Nuvra
{
// Exactly one '/' at the seam; an empty side gives the other side.
EngineString JoinPath(std::string_view a, std::string_view b);
// path + "." + extension; the path unchanged for an empty extension.
EngineString AddPathExtension(std::string_view path, std::string_view extension);
// The text after the last '.' that follows the last '/'; empty when none.
EngineString GetPathExtension(std::string_view path);
// Without the last '.' and what follows, unless a '/' comes at or after it.
EngineString StripPathExtension(std::string_view path);
// The text after the last '/', the whole path when there is none.
EngineString PathLastComponent(std::string_view path);
// a/b/c -> a/b, a/b/ -> a, a//b -> a, /a -> /, a -> "".
EngineString GetParentPath(std::string_view path);
// The text before the last '/'; empty when there is none.
EngineString DeleteLastPathComponent(std::string_view path);
// The text after the last '/' (or, in a path without one, the last '\\'),
// pointing into path; the whole path when it has neither; null for null.
const char* FindLastPathComponent(const char* path);
// The text after the first '/', empty when there is none.
EngineString PathAfterFirstSlash(std::string_view path);
// Removes one leading '/' when the path is longer than one character and its
// second character is not '/'.
EngineString StripLeadingSlash(std::string_view path);
void ConvertBackslashes(EngineString& text);
// Anchored: skips the prefix when the path begins with it; not anchored:
// skips to the end of the prefix's first occurrence. Then skips any '/'.
const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool anchored);
// ASCII case-insensitive; the match must end at a component boundary.
bool PathStartsWithDirectory(std::string_view path, std::string_view directory);
// True when ".." stands as a whole '/'-separated component: such a name
// would climb out of the folder it is joined to.
bool PathHasParentComponent(std::string_view path);
// The non-empty pieces between separators.
dynamic_array<EngineString> SplitPathText(const char* text, size_t length, char separator);
} // namespace Nuvra
