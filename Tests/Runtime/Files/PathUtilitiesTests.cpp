/*
 * Checks the string rules of the path helpers against literal inputs and results, mostly in small
 * tables where each row is one edge case. Results that come back as EngineString pass through one
 * converter, so both length and characters are compared. The tests share no state and can run in
 * any order. A failing table row prints its input, which identifies the case.
 */
#include "Runtime/Files/PathUtilities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Copies by stored size, not up to the first null, so a result with a wrong size fails even when
// its visible characters match.
std::string S(const EngineString& text)
{
    return std::string(text.c_str(), text.size());
}

struct TextCase
{
    const char* m_Input;
    const char* m_Expected;
};

TEST(PathText, JoinPathPutsExactlyOneSlashAtTheSeam)
{
    // One slash at most is taken from the seam: "a/" and "//b" hold three and keep two. An empty
    // side adds no slash, so "" and "b" give "b".
    const struct
    {
        const char* a;
        const char* b;
        const char* joined;
    } cases[] = {
        {"a/", "/b", "a/b"}, {"a", "b", "a/b"},  {"", "b", "b"},        {"a", "", "a"},
        {"a/", "b", "a/b"},  {"a", "/b", "a/b"}, {"a/", "//b", "a//b"}, {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S(JoinPath(c.a, c.b)), c.joined) << c.a << " + " << c.b;
}

TEST(PathText, ExtensionsLookOnlyAtTheLastComponent)
{
    // The dot belongs to a directory, so the file itself has no extension.
    EXPECT_EQ(S(GetPathExtension("dir.x/file")), "");
    EXPECT_EQ(S(GetPathExtension("file.tar.gz")), "gz");
    EXPECT_EQ(S(GetPathExtension("file")), "");
    EXPECT_EQ(S(GetPathExtension("file.")), "");

    EXPECT_EQ(S(StripPathExtension("file.tar.gz")), "file.tar");
    EXPECT_EQ(S(StripPathExtension("dir.x/file")), "dir.x/file");
    EXPECT_EQ(S(StripPathExtension("a/b.c")), "a/b");

    EXPECT_EQ(S(AddPathExtension("a/b", "bak")), "a/b.bak");
    // An empty extension adds no trailing dot.
    EXPECT_EQ(S(AddPathExtension("a/b", "")), "a/b");
}

TEST(PathText, GetParentPathTable)
{
    // A trailing slash is ignored ("a/b/" gives "a") and a run of slashes counts as one separator.
    // The root survives as "/" only when a name follows it; "///" has no parent.
    const TextCase cases[] = {
        {"a/b/c", "a/b"}, {"a/b/", "a"}, {"a//b", "a"}, {"/a", "/"},
        {"a", ""},        {"", ""},      {"///", ""},   {"//a", "/"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(S(GetParentPath(c.m_Input)), c.m_Expected) << c.m_Input;
}

TEST(PathText, ComponentsAndSlashes)
{
    EXPECT_EQ(S(PathLastComponent("a/b/c")), "c");
    EXPECT_EQ(S(PathLastComponent("c")), "c");
    // Here a trailing slash counts, leaving an empty last component.
    EXPECT_EQ(S(PathLastComponent("a/")), "");

    EXPECT_EQ(S(PathAfterFirstSlash("a/b/c")), "b/c");
    EXPECT_EQ(S(PathAfterFirstSlash("abc")), "");

    EXPECT_EQ(S(StripLeadingSlash("/a")), "a");
    // A lone slash and a double one are both left whole.
    EXPECT_EQ(S(StripLeadingSlash("/")), "/");
    EXPECT_EQ(S(StripLeadingSlash("//a")), "//a");
    EXPECT_EQ(S(StripLeadingSlash("a")), "a");

    EngineString text("a\\b\\c");
    ConvertBackslashes(text);
    EXPECT_EQ(S(text), "a/b/c");
}

TEST(PathText, SkipPathPrefixAnchoredAndAnywhere)
{
    // Slashes after the matched prefix are skipped too: "mem:" is followed by two, "archive:" by
    // one. An empty prefix still skips them.
    const char* path = "mem://x/archive:/y";
    EXPECT_STREQ(SkipPathPrefix(path, "mem:", 4, true), "x/archive:/y");
    EXPECT_STREQ(SkipPathPrefix(path, "archive:", 8, true), path); // not at the start: nothing skipped
    EXPECT_STREQ(SkipPathPrefix(path, "archive:", 8, false), "y");
    EXPECT_STREQ(SkipPathPrefix("//z", "", 0, true), "z");
}

TEST(PathText, PathStartsWithDirectoryNeedsAComponentBoundary)
{
    // Case is ignored, and the match must end at a slash or at the end of the path. An empty
    // directory contains every path.
    const struct
    {
        const char* path;
        const char* directory;
        bool expected;
    } cases[] = {
        {"Assets/x", "assets", true},  {"Assets", "ASSETS", true},    {"Assetsx", "Assets", false},
        {"Assetsx", "Assets/", false}, {"Assets/x", "Assets/", true}, {"As", "Assets", false},
        {"Anything", "", true},        {"Bssets/x", "Assets", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathStartsWithDirectory(c.path, c.directory), c.expected) << c.path << " / " << c.directory;
}

TEST(PathText, SplitPathTextDropsEmptyPieces)
{
    const char* text = "/a//bc/d/";
    const dynamic_array<EngineString> pieces = SplitPathText(text, std::strlen(text), '/');
    std::vector<std::string> got;
    for (const EngineString& piece : pieces)
        got.push_back(S(piece));
    EXPECT_EQ(got, (std::vector<std::string>{"a", "bc", "d"}));
    // Empty text gives no pieces, not one empty piece.
    EXPECT_EQ(SplitPathText("", 0, '/').size(), 0u);
}
} // namespace
} // namespace Nuvra
