#include "Runtime/Core/Utilities/CommandLine.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvra
{
namespace
{
// Every test leaves the process's command line and stack-trace log type as
// it found them.
class CommandLineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCount = GetCommandLineArgumentCount();
        m_SavedArguments = GetCommandLineArgumentVector();
        m_SavedStackTraceLogType = GetStackTraceLogType();
        SetStackTraceLogType(kStackTraceLogScriptOnly);
    }
    void TearDown() override
    {
        SetupCommandLine(m_SavedCount, m_SavedArguments);
        SetStackTraceLogType(m_SavedStackTraceLogType);
    }

    void UseArguments(const std::vector<const char*>& arguments)
    {
        m_Arguments = arguments;
        SetupCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }

    static std::vector<std::string> Values(const char* name)
    {
        std::vector<std::string> values;
        for (const EngineString& value : GetCommandLineOptionValues(name))
            values.emplace_back(value.c_str());
        return values;
    }

private:
    std::vector<const char*> m_Arguments; // the stored vector points here
    int m_SavedCount = 0;
    const char* const* m_SavedArguments = nullptr;
    int m_SavedStackTraceLogType = kStackTraceLogScriptOnly;
};

struct StackTraceOptionCase
{
    std::vector<const char*> m_Arguments;
    int m_Expected;
};

TEST_F(CommandLineTest, StackTraceLogTypeNameIsMatchedIgnoringCaseButItsValueExactly)
{
    const StackTraceOptionCase cases[] = {
        {{"player", "-StackTraceLogType", "Full"}, kStackTraceLogFull},
        {{"player", "-stackTraceLogType", "None"}, kStackTraceLogNone},
        {{"player", "-STACKTRACELOGTYPE", "ScriptOnly"}, kStackTraceLogScriptOnly},
        {{"player", "-stackTraceLogType", "full"}, kStackTraceLogScriptOnly},
        {{"player", "-stackTraceLogType", "Verbose"}, kStackTraceLogScriptOnly},
        {{"player", "-stackTraceLogType"}, kStackTraceLogScriptOnly},
        {{"player", "stackTraceLogType", "Full"}, kStackTraceLogScriptOnly},
    };
    for (const StackTraceOptionCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Arguments[1] << " " << (c.m_Arguments.size() > 2 ? c.m_Arguments[2] : ""));
        SetStackTraceLogType(kStackTraceLogScriptOnly);

        UseArguments(c.m_Arguments);

        EXPECT_EQ(GetStackTraceLogType(), c.m_Expected);
    }
}

TEST_F(CommandLineTest, AnUnrecognisedValueLeavesTheCurrentType)
{
    SetStackTraceLogType(kStackTraceLogNone);

    UseArguments({"player", "-stackTraceLogType", "full"});

    EXPECT_EQ(GetStackTraceLogType(), kStackTraceLogNone);
}

TEST_F(CommandLineTest, ValuesRunUpToTheNextArgumentBeginningWithMinus)
{
    UseArguments({"player", "-a", "1", "2", "-b", "3", "-a", "4", "-empty"});

    EXPECT_EQ(Values("a"), (std::vector<std::string>{"1", "2"})); // the first occurrence only
    EXPECT_EQ(Values("A"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Values("b"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(GetCommandLineOptionValue("a"), "1");
    EXPECT_EQ(Values("empty"), std::vector<std::string>{});
    EXPECT_EQ(GetCommandLineOptionValue("empty"), "");
    EXPECT_EQ(Values("missing"), std::vector<std::string>{});
    EXPECT_EQ(GetCommandLineOptionValue("missing"), "");
}

TEST_F(CommandLineTest, AValueThatBeginsWithMinusEndsTheList)
{
    UseArguments({"player", "-debugallocator", "-x", "3"});

    EXPECT_TRUE(HasCommandLineOption("debugallocator"));
    EXPECT_EQ(Values("debugallocator"), std::vector<std::string>{});
    EXPECT_EQ(GetCommandLineOptionValue("debugallocator"), "");
    EXPECT_EQ(Values("x"), (std::vector<std::string>{"3"}));
}

TEST_F(CommandLineTest, OptionsMatchTheWholeArgumentAfterOneMinus)
{
    UseArguments({"-Player", "-No-Extensions", "--batchmode", "-automatedX", "runNativeTests"});

    EXPECT_TRUE(HasCommandLineOption("player")); // the program path is tested too
    EXPECT_TRUE(HasCommandLineOption("no-extensions"));
    EXPECT_FALSE(HasCommandLineOption("batchmode"));
    EXPECT_FALSE(HasCommandLineOption("automated"));
    EXPECT_FALSE(HasCommandLineOption("runNativeTests"));
    EXPECT_FALSE(HasCommandLineOption(""));
    EXPECT_FALSE(HasCommandLineOption(nullptr));
    EXPECT_TRUE(IsInteractiveRun());
    EXPECT_FALSE(NativeTestsRequested());
}

struct FlagCase
{
    std::vector<const char*> m_Arguments;
    bool m_Interactive;
    bool m_BatchMode;
    bool m_NativeTests;
};

TEST_F(CommandLineTest, FlagsAreReadAtSetup)
{
    const FlagCase cases[] = {
        {{"-batchmode"}, false, true, false},
        {{"player", "-BatchMode"}, false, true, false},
        {{"player", "-automated"}, false, false, false},
        {{"player", "-runNativeTests"}, true, false, true},
        {{"player", "-runnativetests", "-AUTOMATED", "-batchmode"}, false, true, true},
        {{"player"}, true, false, false},
    };
    for (const FlagCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Arguments.back());

        UseArguments(c.m_Arguments);

        EXPECT_EQ(IsInteractiveRun(), c.m_Interactive);
        EXPECT_EQ(IsBatchMode(), c.m_BatchMode);
        EXPECT_EQ(NativeTestsRequested(), c.m_NativeTests);
    }
}

TEST_F(CommandLineTest, ASecondSetupReplacesTheArgumentsAndFlags)
{
    UseArguments({"player", "-batchmode", "-a", "1"});
    ASSERT_FALSE(IsInteractiveRun());

    UseArguments({"player", "-b"});

    EXPECT_TRUE(IsInteractiveRun());
    EXPECT_FALSE(HasCommandLineOption("a"));
    EXPECT_TRUE(HasCommandLineOption("b"));
}

TEST_F(CommandLineTest, AMissingArgumentVectorIsAnEmptyCommandLine)
{
    SetupCommandLine(3, nullptr);
    EXPECT_EQ(GetCommandLineArgumentCount(), 0);
    EXPECT_FALSE(HasCommandLineOption("a"));

    const char* arguments[] = {"player", "-batchmode"};
    SetupCommandLine(-1, arguments);
    EXPECT_EQ(GetCommandLineArgumentCount(), 0);
    EXPECT_TRUE(IsInteractiveRun());
    EXPECT_EQ(GetCommandLineOptionValues("batchmode").size(), 0u);
}
} // namespace
} // namespace Nuvra
