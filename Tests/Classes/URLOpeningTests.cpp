// Opening a URL a script chose: the opener gets it as its one argument with
// no shell between, and texts that could read as an option or a second
// command line are refused before any program starts.

#include "Classes/URLOpening.h"
#include "Runtime/Network/Linux/Reachability.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Nuvra::Testing
{
namespace
{
// An opener that writes how many arguments it got and the first one.
struct RecordingOpener
{
    RecordingOpener()
    {
        // The object's address in the name keeps openers that are alive together in one process in
        // separate folders.
        m_Folder = std::filesystem::temp_directory_path() /
                   ("nuvra_opener_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                    std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(m_Folder);
        m_Program = (m_Folder / "opener").string();
        m_Output = (m_Folder / "seen").string();
        std::ofstream script(m_Program);
        // The script writes the argument count, a bar and the first argument with no newline, so
        // one argument "u" gives exactly "1|u". It appends, so a second start would show up as
        // extra text.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" >> '" << m_Output << "'\n";
        // Closed before anything runs it: the text must be flushed, and Linux refuses to execute a
        // file that is still open for writing.
        script.close();
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(m_Program, std::filesystem::perms::owner_all);
    }
    ~RecordingOpener() { std::filesystem::remove_all(m_Folder); }

    std::string Seen() const
    {
        // If the opener never ran there is no file to read, and the result is an empty string.
        std::ifstream in(m_Output);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_Folder;
    std::string m_Program;
    std::string m_Output;
};
} // namespace

TEST(URLOpening, TheOpenerGetsTheURLAsItsOneArgumentWithNoShellReadingIt)
{
    RecordingOpener opener;
    const std::filesystem::path marker = opener.m_Folder / "owned";
    // A shell reading this text would run the touch and create the marker file; the quotes,
    // semicolon, pipe and backquotes would also split or change the argument.
    const std::string hostile = "https://example.test/?q=1&r=$(touch " + marker.string() + "); echo `id` | sh 'y' \"z\"";
    ShellApplicationServices services(opener.m_Program);
    services.OpenPlatformURL(hostile.c_str());
    // The opener is a separate process, so its output may be read only after this wait. The result
    // counts the openers that were started.
    EXPECT_EQ(services.WaitForOpeners(), 1);
    EXPECT_EQ(opener.Seen(), "1|" + hostile);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(URLOpening, TextsThatCouldBecomeOptionsOrCommandsAreRefusedAndNothingStarts)
{
    RecordingOpener opener;
    ShellApplicationServices services(opener.m_Program);
    LogCapture log;
    // Covers empty text, a leading dash, and the control characters newline, carriage return, tab
    // and delete, at the start or later in the text.
    for (const char* refused : {"", "-n", "--help", "https://a.test/\nrm -rf x", "https://a.test/\r", "\thttps://a.test",
                                "https://a.test/\x7f"})
    {
        EXPECT_FALSE(IsOpenableURL(refused)) << refused;
        services.OpenPlatformURL(refused);
    }
    services.OpenPlatformURL(nullptr);
    EXPECT_EQ(services.WaitForOpeners(), 0);
    EXPECT_EQ(opener.Seen(), "");
    // One entry per refusal: seven texts from the loop plus the null pointer.
    EXPECT_EQ(log.Entries().size(), 8u);

    // Spaces, quotes and non-ASCII text are a URL's business, not refused.
    for (const char* accepted : {"https://a.test/a b", "mailto:x@y.test?subject='hi'", "https://b.test/\xc3\xa9-x"})
        EXPECT_TRUE(IsOpenableURL(accepted)) << accepted;
}

TEST(URLOpening, WithoutAnOpenerTheURLIsOnlyLogged)
{
    ConsoleCapture console;
    ShellApplicationServices services("");
    services.OpenPlatformURL("https://example.test/page");
    EXPECT_EQ(services.WaitForOpeners(), 0);
    EXPECT_NE(console.Text().find("OpenURL: https://example.test/page"), std::string::npos);
}

TEST(URLOpening, AMissingOpenerProgramIsAnErrorNotACrash)
{
    LogCapture log;
    ShellApplicationServices services("/nonexistent/nuvra-opener");
    services.OpenPlatformURL("https://example.test/");
    // A program that fails to start does not count as an opener, so there is nothing to wait for.
    EXPECT_EQ(services.WaitForOpeners(), 0);
    // Asserted, since the next line indexes the first entry.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].m_Message.find("could not start"), std::string::npos);
}

TEST(URLOpening, ReachabilityIsTheNetworkLayersAnswerFromTheInterfaceList)
{
    ShellApplicationServices services("");
    // The unqualified call is the network layer's own function. Both sides are asked on the
    // machine running the test, so no fixed answer is expected.
    EXPECT_EQ(services.GetInternetReachability(), GetInternetReachability());
}
} // namespace Nuvra::Testing
