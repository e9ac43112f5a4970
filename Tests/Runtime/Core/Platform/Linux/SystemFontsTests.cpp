/*
 * Checks the lookup of installed fonts by family and style, and the fixed table of fallback names.
 * A lookup either gives an empty result or describes a real face with its file, names and traits.
 * The second test needs the DejaVu families to be installed on the machine that runs it.
 */
#include "Runtime/Core/Platform/Linux/SystemFonts.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace Nuvra
{
namespace
{
// The traits must be false even when bold or italic was asked for, since no face was found to have
// them.
void ExpectEmpty(const SystemFontInfo& info, const char* what)
{
    EXPECT_TRUE(info.m_FontName.empty()) << what;
    EXPECT_TRUE(info.m_FamilyName.empty()) << what;
    EXPECT_TRUE(info.m_StyleName.empty()) << what;
    EXPECT_TRUE(info.m_Path.empty()) << what;
    EXPECT_FALSE(info.m_Bold) << what;
    EXPECT_FALSE(info.m_Italic) << what;
}

// stat follows symbolic links, so a link to a regular file passes; status is read only after the
// call succeeded.
bool IsFile(const EngineString& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

TEST(SystemFonts, FamiliesThatAreNotInstalledGiveAnEmptyResult)
{
    // fontconfig would answer these with its default face; only the family counts.
    ExpectEmpty(FindSystemFont("No Such Family Nuvra", true, true), "unknown family");
    ExpectEmpty(FindSystemFont("DejaVu", false, false), "a prefix of an installed family");
    ExpectEmpty(FindSystemFont("", false, false), "empty name");
    ExpectEmpty(FindSystemFont(nullptr, true, false), "no name");
}

TEST(SystemFonts, InstalledFacesComeBackWithTheirFileAndRealTraits)
{
    // The fields bold and italic are what is asked for, realBold and realItalic what the returned
    // face has. An oblique face counts as italic, as the first row shows.
    const struct
    {
        const char* family;
        bool bold, italic;
        const char* fileName;
        const char* fontName;
        bool realBold, realItalic;
    } cases[] = {
        {"DejaVu Sans", true, true, "DejaVuSans-BoldOblique.ttf", "DejaVuSans-BoldOblique", true, true},
        {"DejaVu Sans", true, false, "DejaVuSans-Bold.ttf", "DejaVuSans-Bold", true, false},
        {"DejaVu Sans", false, false, "DejaVuSans.ttf", "DejaVuSans", false, false},
        {"dejavu serif", false, true, "DejaVuSerif-Italic.ttf", "DejaVuSerif-Italic", false, true},
        // A family with a single upright face: asking for bold italic gives
        // that face, which is neither.
        {"DejaVu Math TeX Gyre", true, true, "DejaVuMathTeXGyre.ttf", "DejaVuMathTeXGyre-Regular", false, false},
    };
    for (const auto& c : cases)
    {
        const SystemFontInfo info = FindSystemFont(c.family, c.bold, c.italic);
        const std::string path(info.m_Path.c_str());
        // With a path shorter than the file name, the subtraction below would wrap to a huge
        // offset and substr would throw, so the test stops here first.
        ASSERT_GE(path.size(), std::string(c.fileName).size()) << c.family;
        EXPECT_EQ(path.substr(path.size() - std::string(c.fileName).size()), c.fileName) << c.family;
        EXPECT_EQ(path.find('/'), 0u) << path;
        EXPECT_TRUE(IsFile(info.m_Path)) << path;
        // Case is ignored because the lookup also accepts "dejavu serif", and the result need not
        // repeat the caller's spelling.
        EXPECT_STRCASEEQ(info.m_FamilyName.c_str(), c.family);
        EXPECT_STREQ(info.m_FontName.c_str(), c.fontName) << c.family;
        EXPECT_FALSE(info.m_StyleName.empty()) << c.family;
        EXPECT_EQ(info.m_Bold, c.realBold) << c.family << " " << c.bold << c.italic;
        EXPECT_EQ(info.m_Italic, c.realItalic) << c.family << " " << c.bold << c.italic;
    }
}

TEST(SystemFonts, FallbackTableListsSixteenFamiliesInOrder)
{
    const char* const* names = GetFallbackFontNames();
    int count = 0;
    while (names[count] != nullptr)
        ++count;
    // Stops on a wrong count, since a shorter table would make the index 15 below read past its
    // null terminator.
    ASSERT_EQ(count, 16);
    EXPECT_STREQ(names[0], "Hiragino Kaku Gothic ProN");
    // This entry and the next differ only by a space, and both spellings must stay in the table.
    EXPECT_STREQ(names[3], "AppleSDGothic Neo");
    EXPECT_STREQ(names[4], "Apple SD Gothic Neo");
    EXPECT_STREQ(names[15], ".LastResort");
}
} // namespace
} // namespace Nuvra
