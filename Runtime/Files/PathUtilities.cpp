/*
 * Splits, joins and tests paths as plain text, without asking any file system whether they exist.
 * Most functions take a view and return a new string; SkipPathPrefix and FindLastPathComponent
 * instead return pointers into the caller's text, which must outlive them. Separators are forward
 * slashes, so text with backslashes goes through ConvertBackslashes first, except in
 * FindLastPathComponent, which can fall back to them.
 */
#include "Runtime/Files/PathUtilities.h"

#include "Runtime/Core/Utilities/Word.h"

#include <cstring>

namespace Nuvra
{
namespace
{
EngineString ToEngineString(std::string_view text)
{
    return EngineString(text.data(), text.size());
}
} // namespace

EngineString JoinPath(std::string_view a, std::string_view b)
{
    // Returning early for an empty side adds no stray slash and makes the back() and front() calls
    // below valid.
    if (a.empty())
        return ToEngineString(b);
    if (b.empty())
        return ToEngineString(a);
    EngineString result = ToEngineString(a);
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    // One of the two slashes is dropped, so "a/" and "/b" give "a/b".
    if (aSlash && bSlash)
        result.append(b.data() + 1, b.size() - 1);
    else if (aSlash || bSlash)
        result.append(b.data(), b.size());
    else
    {
        result += '/';
        result.append(b.data(), b.size());
    }
    return result;
}

EngineString AddPathExtension(std::string_view path, std::string_view extension)
{
    EngineString result = ToEngineString(path);
    if (extension.empty())
        return result;
    // The dot is added here, so the extension is passed without one: "a" and "bin" give "a.bin".
    result += '.';
    result.append(extension.data(), extension.size());
    return result;
}

EngineString GetPathExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return EngineString();
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder name: "a.b/c" has no extension.
    if (slash != std::string_view::npos && slash > dot)
        return EngineString();
    return ToEngineString(path.substr(dot + 1));
}

EngineString StripPathExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return ToEngineString(path);
    const size_t slash = path.rfind('/');
    if (slash != std::string_view::npos && slash >= dot)
        return ToEngineString(path);
    // A leading dot counts as well, so ".cfg" becomes an empty string.
    return ToEngineString(path.substr(0, dot));
}

EngineString PathLastComponent(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return ToEngineString(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Ignores trailing slashes and collapses those before the last component: "/a/b//" is cut to
// "/a/b" and then to "/a". A parent that is only slashes becomes "/", so "/a" gives "/", while "a"
// and "/" give an empty string.
EngineString GetParentPath(std::string_view path)
{
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '/')
        --end;
    if (end == 0)
        return EngineString();
    const size_t slash = path.substr(0, end).rfind('/');
    if (slash == std::string_view::npos)
        return EngineString();
    end = slash;
    while (end > 0 && path[end - 1] == '/')
        --end;
    if (end == 0)
        return EngineString("/");
    return ToEngineString(path.substr(0, end));
}

EngineString DeleteLastPathComponent(std::string_view path)
{
    // Cuts at the last slash as it stands, unlike GetParentPath: "a/b/" gives "a/b" and "/a" gives
    // an empty string.
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? EngineString() : ToEngineString(path.substr(0, slash));
}

EngineString PathAfterFirstSlash(std::string_view path)
{
    const size_t slash = path.find('/');
    return slash == std::string_view::npos ? EngineString() : ToEngineString(path.substr(slash + 1));
}

EngineString StripLeadingSlash(std::string_view path)
{
    // Only a single slash with text after it is removed; "/" and "//x" come back unchanged.
    if (path.size() > 1 && path[0] == '/' && path[1] != '/')
        return ToEngineString(path.substr(1));
    return ToEngineString(path);
}

void ConvertBackslashes(EngineString& text)
{
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
}

const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool anchored)
{
    if (path == nullptr)
        return nullptr;
    const char* position = path;
    if (prefix != nullptr && prefixLength > 0)
    {
        const std::string_view text(path);
        const std::string_view wanted(prefix, prefixLength);
        if (anchored)
        {
            // A prefix that does not match is no error: position stays at the start and just the
            // leading slashes are skipped.
            if (text.substr(0, prefixLength) == wanted)
                position = path + prefixLength;
        }
        else if (const size_t found = text.find(wanted); found != std::string_view::npos)
            position = path + found + prefixLength;
    }
    while (*position == '/')
        ++position;
    return position;
}

bool PathHasParentComponent(std::string_view path)
{
    size_t start = 0;
    // Components are compared whole, so "a/.." matches and "a..b" does not. Equality is allowed
    // because a trailing slash leaves one last, empty component at path.size().
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

bool PathStartsWithDirectory(std::string_view path, std::string_view directory)
{
    if (path.size() < directory.size())
        return false;
    for (size_t i = 0; i < directory.size(); ++i)
    {
        if (ToLowerASCII(path[i]) != ToLowerASCII(directory[i]))
            return false;
    }
    if (path.size() == directory.size() || directory.empty())
        return true;
    // The match must end at a component boundary: "cache/a" lies in "cache", "cachex" does not. A
    // directory that ends in a slash brings its own boundary.
    return path[directory.size()] == '/' || directory.back() == '/';
}

dynamic_array<EngineString> SplitPathText(const char* text, size_t length, char separator)
{
    dynamic_array<EngineString> pieces(kMemString);
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        // The end acts as a final separator and is tested first, so text[length] is not read.
        // Empty pieces are dropped: "a//b" split at '/' gives "a" and "b".
        if (i == length || text[i] == separator)
        {
            if (i > start)
                pieces.push_back(EngineString(text + start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

const char* FindLastPathComponent(const char* path)
{
    if (path == nullptr)
        return nullptr;
    if (const char* slash = std::strrchr(path, '/'))
        return slash + 1;
    // Backslashes count only when the path has no forward slash at all, so "a/b\c" gives "b\c".
    if (const char* backslash = std::strrchr(path, '\\'))
        return backslash + 1;
    return path;
}
} // namespace Nuvra
