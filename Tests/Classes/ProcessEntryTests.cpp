// Shell initialisation: the version flags, where the engine console goes
// for each kind of standard output, broken pipes and the terminate handler.
// Each output case runs in a child process, which owns its standard output.

#include "Classes/ShellFlags.h"
#include "Classes/ShellInit.h"
#include "Runtime/Core/Logging/ConsolePrint.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace Nuvra::Testing
{
namespace
{
// The version table runs inside the test process, while every ProcessEntryThreaded case runs its
// body in a child through EXPECT_EXIT or EXPECT_DEATH. The child changes its descriptors first,
// then calls the set-up function under test, because what it finds on standard output decides the
// outcome. The EXPECT_EXIT bodies report back through the exit code alone: 0 is a pass and 3, 4 or
// 5 tells which step failed. The death case is judged by the text on standard error.
TEST(SystemVersion, FlagsFollowTheNumericVersion)
{
    // The rows tell a numeric comparison from a textual one: as text, "10.0" and "11" sort before
    // "7.0", yet both must set all six flags. "9.1.0" has a third component and must still count
    // as reaching 9.1.
    const struct
    {
        const char* m_Version;
        bool m_Flags[6]; // 7.0, 8.0, 8.1, 9.0, 9.1, 10.0
    } cases[] = {
        {"10.0", {true, true, true, true, true, true}},
        {"9.3", {true, true, true, true, true, false}},
        {"8.0", {true, true, false, false, false, false}},
        {"6.1.4", {false, false, false, false, false, false}},
        {"11", {true, true, true, true, true, true}},
        {"9.1.0", {true, true, true, true, true, false}},
    };
    for (const auto& test : cases)
    {
        SetSystemVersionFlags(test.m_Version);
        const bool flags[6] = {iosAtLeast7_0, iosAtLeast8_0, iosAtLeast8_1, iosAtLeast9_0, iosAtLeast9_1, iosAtLeast10_0};
        for (int index = 0; index < 6; ++index)
            EXPECT_EQ(flags[index], test.m_Flags[index]) << test.m_Version << " flag " << index;
    }
    // The flags are globals, so without this call the last row's 9.1.0 would stay in force for
    // later tests in the process.
    SetSystemVersionFlags(kDefaultSystemVersion);
}

[[noreturn]] void Throw()
{
    throw std::runtime_error("the reason");
}

// An exception leaving a noexcept function goes straight to terminate.
void ThrowThroughNoexcept() noexcept
{
    Throw();
}

class ProcessEntryThreaded : public ::testing::Test
{
protected:
    // The threadsafe style runs the test binary again for the child instead of carrying on from a
    // bare fork, so a lock held by another thread of the parent cannot stay locked in the child.
    static void SetUpTestSuite() { ::testing::FLAGS_gtest_death_test_style = "threadsafe"; }
};

TEST_F(ProcessEntryThreaded, RegularFileOutputKeepsTheConsoleOnStandardOutput)
{
    // The descriptor keeps the file alive after unlink, so nothing is left in /tmp. Exit code 3
    // means a print handler was installed although output goes to a regular file.
    EXPECT_EXIT(
        {
            char path[] = "/tmp/nuvra-shell-stdout-XXXXXX";
            const int file = mkstemp(path);
            dup2(file, STDOUT_FILENO);
            unlink(path);
            InitShell();
            std::exit(GetConsolePrintHandler() == nullptr ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ProcessEntryThreaded, PipeOutputGoesThroughTheShellHandlerAndStillArrives)
{
    // The child holds both pipe ends and reads back its own output. The fflush has to come before
    // the read: stdio buffers output to a pipe, and with the write end still open an empty pipe
    // would block the read forever. The expected text starts with a newline that PrintConsole was
    // not given. The zeroed array and the spare byte keep the text terminated for strcmp.
    EXPECT_EXIT(
        {
            int ends[2];
            if (pipe(ends) != 0)
                std::exit(4);
            dup2(ends[1], STDOUT_FILENO);
            InitShell();
            if (GetConsolePrintHandler() != &ShellConsoleLogHandler)
                std::exit(3);
            PrintConsole("through the handler\n");
            std::fflush(stdout);
            char text[64] = {};
            const ssize_t length = read(ends[0], text, sizeof(text) - 1);
            std::exit(length > 0 && std::strcmp(text, "\nthrough the handler\n") == 0 ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ProcessEntryThreaded, WriteToAClosedPipeFailsInTheCaller)
{
    // Writing with no reader left raises SIGPIPE, whose default action kills the process. The
    // child would then end by a signal and not with code 0, so reaching the EPIPE check already
    // shows that the signal is ignored.
    EXPECT_EXIT(
        {
            IgnoreBrokenPipes();
            int ends[2];
            if (pipe(ends) != 0)
                std::exit(4);
            close(ends[0]);
            const ssize_t written = write(ends[1], "x", 1);
            std::exit(written == -1 && errno == EPIPE ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ProcessEntryThreaded, EscapingExceptionIsLoggedAndEndsTheProcessAbnormally)
{
    // EXPECT_DEATH matches only the child's standard error, so standard output is pointed there
    // too and the message is found whichever stream it is printed to.
    EXPECT_DEATH(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            InstallUncaughtExceptionHandler();
            InstallUncaughtExceptionHandler(); // twice: it must not chain to itself
            ThrowThroughNoexcept();
        },
        "Uncaught exception: std::runtime_error: the reason");
}
} // namespace
} // namespace Nuvra::Testing
