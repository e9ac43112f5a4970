/*
 * Checks how console text travels from the print functions through the installed handler to
 * standard output. ConsoleCapture installs such a handler for its own lifetime, records text and
 * level of each print, and its mode decides whether the text goes on to standard output. Where
 * standard output matters, a gtest capture surrounds the print as well. The long text cases rely
 * on the same record, where one print stands for one line.
 */
#include "Runtime/Core/Logging/ConsolePrint.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
TEST(ConsolePrint, HandlerAnsweringZeroKeepsTextOffStandardOutput)
{
    ConsoleCapture console(ConsoleCapture::kSuppress);

    // gtest allows one standard output capture at a time, so each start needs its matching
    // GetCapturedStdout before the next.
    testing::internal::CaptureStdout();
    PrintConsole("count %d of %s\n", 3, "five");
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(out, "");
    EXPECT_EQ(console.Text(), "count 3 of five\n");
}

TEST(ConsolePrint, HandlerAnsweringOneLetsTextReachStandardOutputToo)
{
    ConsoleCapture console(ConsoleCapture::kPassThrough);

    testing::internal::CaptureStdout();
    PrintConsole("count %d of %s\n", 3, "five");
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(out, "count 3 of five\n");
    EXPECT_EQ(console.Text(), "count 3 of five\n");
}

TEST(ConsolePrint, StandardOutputIsTakenAgainAfterCleanup)
{
    ConsoleCapture console(ConsoleCapture::kPassThrough);

    // Cleanup runs before the capture starts, so this print has to reach standard output without
    // any other setup call in between.
    CleanupLogging();
    testing::internal::CaptureStdout();
    PrintConsole("still here\n");
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(out, "still here\n");
}

TEST(ConsolePrint, FixedLevelPrintersPassTheirLevelToTheHandler)
{
    ConsoleCapture console;

    PrintConsoleError("e");
    PrintConsoleAssert("a");
    PrintConsoleWarning("w");
    PrintConsoleLog("l");
    PrintConsole("p");

    const std::vector<ConsoleCapture::Print> prints = console.Prints();
    ASSERT_EQ(prints.size(), 5u);
    // Listed in the order of the calls above. Plain text has level 5, and none of these five
    // printers uses 4.
    const int expectedLevels[] = {0, 1, 2, 3, 5};
    const char* expectedTexts[] = {"e", "a", "w", "l", "p"};
    for (size_t i = 0; i < prints.size(); ++i)
    {
        EXPECT_EQ(prints[i].m_Level, expectedLevels[i]);
        EXPECT_EQ(prints[i].m_Text, expectedTexts[i]);
    }
}

TEST(ConsoleCapture, NestedCapturesRestoreThePreviousHandler)
{
    // Taken before either capture exists, to be compared once both are gone.
    const ConsolePrintHandler before = GetConsolePrintHandler();
    {
        ConsoleCapture outer;
        {
            ConsoleCapture inner;
            PrintConsole("inner");
            EXPECT_EQ(inner.Text(), "inner");
        }
        PrintConsole("outer\n");
        // The inner text has no line feed, so if it had leaked into the outer capture this line
        // would read "innerouter".
        EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"outer"}));
    }
    EXPECT_EQ(GetConsolePrintHandler(), before);
}

struct LongTextCase
{
    const char* m_Name;
    std::string m_Text;
    // A value below 1 selects the default, which the first case shows to be 1023 characters.
    int m_MaxLineLength;
    std::vector<std::string> m_Lines;
};

TEST(PrintLongText, PrintsEachLineCutToTheMaximumLength)
{
    // Three different letters make a misplaced cut visible: the lines hold 1000 a and 23 b, then
    // 977 b and 46 c, then 954 c.
    const std::string longLine = std::string(1000, 'a') + std::string(1000, 'b') + std::string(1000, 'c');
    const LongTextCase cases[] = {
        {"3000 characters at the default length", longLine, -1,
         {longLine.substr(0, 1023), longLine.substr(1023, 1023), longLine.substr(2046)}},
        {"leading breaks skipped, runs of breaks collapse", "\r\n\nabc\r\n\r\ndef\n", -1, {"abc", "def"}},
        {"cut continues right after the cut", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"line of exactly the maximum is not cut", "abcd\nef", 4, {"abcd", "ef"}},
        {"cut just before a break", "abcde\nf", 4, {"abcd", "e", "f"}},
        {"only breaks print nothing", "\n\r\n", -1, {}},
        {"empty text prints nothing", "", -1, {}},
        {"a length below 1 takes the default", "abc", 0, {"abc"}},
    };
    for (const LongTextCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // A new capture for each case starts with an empty record, so the counts don't add up
        // across cases.
        ConsoleCapture console;

        PrintLongText(c.m_Text.c_str(), c.m_MaxLineLength);

        // One plain print per line, each ending in one line feed.
        const std::vector<ConsoleCapture::Print> prints = console.Prints();
        ASSERT_EQ(prints.size(), c.m_Lines.size());
        for (size_t i = 0; i < prints.size(); ++i)
        {
            // The added line feed doesn't count towards the maximum: with a limit of 4, "abcd" is
            // printed as 5 characters.
            EXPECT_EQ(prints[i].m_Text, c.m_Lines[i] + "\n");
            EXPECT_EQ(prints[i].m_Level, kConsoleLevelPlain);
        }
    }
}
} // namespace
} // namespace Nuvra
