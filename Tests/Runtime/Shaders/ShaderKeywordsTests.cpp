/*
 * Exercises the process-wide keyword registry and the keyword sets built on it. The registry turns
 * names into small indices, and a set stores those indices as bits in 64-bit words, so turning
 * text into a set or back goes through the registry. The fixture rebuilds the registry around each
 * of its tests, because an index depends on how many names came before it. The last test stands
 * outside the fixture and looks at what start-up left behind.
 */
#include "Runtime/Core/Logging/LogMessageOnce.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
class ShaderKeywords : public ::testing::Test
{
protected:
    void SetUp() override { Restart(); }
    void TearDown() override { Restart(); }
    // Cleanup must come before Initialize, so that new names start again at 32, right after the
    // built-in ones. Clearing the log-once set lets the limit error be logged again, even if an
    // earlier test already caused the same message.
    static void Restart()
    {
        ShaderKeywordMap::Cleanup();
        ShaderKeywordMap::Initialize();
        ClearLogMessageOnceSet();
    }
};

TEST_F(ShaderKeywords, BuiltinNamesHaveFixedIndicesAndNewOnesFollow)
{
    EXPECT_EQ(ShaderKeywordMap::Create("FOG_EXP2"), 22);
    EXPECT_STREQ(ShaderKeywordMap::GetName(28), "NUVRA_HDR_ON");
    EXPECT_STREQ(ShaderKeywordMap::GetName(0), "SPOT");
    EXPECT_STREQ(ShaderKeywordMap::GetName(31), "ETC1_EXTERNAL_ALPHA");
    EXPECT_EQ(ShaderKeywordMap::Create("_NORMALMAP"), 32);
    EXPECT_EQ(ShaderKeywordMap::Create("_NORMALMAP"), 32);
    EXPECT_EQ(ShaderKeywordMap::Create("_ALPHATEST_ON"), 33);
    // The two new names took 32 and 33, so 34 is the first free index; its name reads as an empty
    // string, not as null.
    EXPECT_STREQ(ShaderKeywordMap::GetName(34), "");
}

TEST_F(ShaderKeywords, TextsAndSetsConvertBothWays)
{
    ShaderKeywordSet set;
    set.Enable(5);
    // Parsing replaces the content of the set rather than adding to it: keyword 5, enabled just
    // before, is gone afterwards. Leading, doubled and trailing blanks produce no keywords.
    ShaderKeywordSet::FromString("  FOG_EXP  SPOT ", set);
    EXPECT_EQ(ShaderKeywordSet::Count(set), 2);
    EXPECT_TRUE(set.IsEnabled(21));
    EXPECT_TRUE(set.IsEnabled(0));
    EXPECT_FALSE(set.IsEnabled(5));

    ShaderKeywordSet two;
    two.Enable(1);
    two.Enable(0);
    std::string text;
    ShaderKeywordSet::ToString(two, text);
    // SPOT has index 0 and still comes second, so the text does not list keywords by rising index.
    EXPECT_EQ(text, "DIRECTIONAL SPOT");

    ShaderKeywordSet::FromString("", set);
    EXPECT_TRUE(set.IsEmpty());
    ShaderKeywordSet::ToString(set, text);
    EXPECT_EQ(text, "");

    // Keywords above 63 live in the second word.
    for (int i = 32; i < 70; ++i)
        ShaderKeywordMap::Create(("KW_" + std::to_string(i)).c_str());
    ShaderKeywordSet high;
    ShaderKeywordSet::FromString("KW_69 LIGHTMAP_ON", high);
    // Index 69 falls in word 1 at bit 69 - 64 = 5, so the word equals 32. LIGHTMAP_ON leaves no
    // bit in this word.
    EXPECT_EQ(high.GetWord(1), uint64_t{1} << (69 - 64));
    std::vector<std::string> names;
    ShaderKeywordSet::ToNames(high, names);
    EXPECT_EQ(names, (std::vector<std::string>{"KW_69", "LIGHTMAP_ON"}));
}

TEST_F(ShaderKeywords, APastTheLimitNameIsReportedOnceAndIgnored)
{
    std::vector<std::string> registered;
    for (int i = 0; i < 32; ++i)
        registered.emplace_back(ShaderKeywordMap::GetName(i));
    for (int i = 32; i < 128; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "KW_%03d", i);
        ASSERT_EQ(ShaderKeywordMap::Create(name), i);
        registered.emplace_back(name);
    }
    // The names were collected in index order, but the message lists them sorted, so the expected
    // text needs the same sort.
    std::sort(registered.begin(), registered.end());
    std::string expected = "Maximum number (128) of shader keywords exceeded, keyword ONE_TOO_MANY will be ignored.\n"
                           "You will have to delete some shaders or make them use less keywords.\n"
                           "Keywords used in project now:";
    for (const std::string& name : registered)
        expected += " " + name;

    ConsoleCapture console;
    LogCapture log;
    ShaderKeywordSet set;
    set.Enable(ShaderKeywordMap::Create("ONE_TOO_MANY"));
    // Second request for the refused name, now through text parsing. It must neither set a bit nor
    // add a log entry; the index handed to Enable above must be harmless too.
    ShaderKeywordSet::FromString("ONE_TOO_MANY", set);
    EXPECT_TRUE(set.IsEmpty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].m_Message, expected);
    EXPECT_EQ(log.Entries()[0].m_LogType, kLogTypeError);
    // The refused name has not pushed out the last one accepted, and the count stays at the limit.
    EXPECT_STREQ(ShaderKeywordMap::GetName(127), "KW_127");
    EXPECT_EQ(ShaderKeywordMap::GetCount(), 128);
}
} // namespace
} // namespace Nuvra

namespace Nuvra
{
namespace
{
// The runtime's start-up registrations make both registries before any
// test runs: interning order, and so every id, depends on it.
TEST(ShaderSystemStartup, RegistriesExistOnceTheRuntimeHasStarted)
{
    EXPECT_TRUE(IsShaderPropertyRegistryCreated());
    EXPECT_GE(ShaderKeywordMap::GetCount(), 32);
}
} // namespace
} // namespace Nuvra
