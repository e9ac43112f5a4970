#include "Runtime/Core/Utilities/CommandLine.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Word.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Written by SetupCommandLine on the main thread during start-up, before any
// other engine thread exists, and only read afterwards: no lock is needed.
struct CommandLineState
{
    int m_ArgumentCount = 0;
    const char* const* m_Arguments = nullptr;
    bool m_BatchMode = false;
    bool m_Automated = false;
    bool m_NativeTestsRequested = false;
};
CommandLineState s_CommandLine;

// "-" followed by name, ignoring ASCII case.
bool ArgumentMatchesOption(const char* argument, const char* name)
{
    return argument != nullptr && argument[0] == '-' && CompareIgnoreCase(argument + 1, name) == 0;
}

bool BeginsOption(const char* argument) { return argument != nullptr && argument[0] == '-'; }

struct StackTraceLogTypeName
{
    const char* m_Name;
    StackTraceLogType m_Type;
};
constexpr StackTraceLogTypeName kStackTraceLogTypeNames[] = {
    {"None", kStackTraceLogNone},
    {"ScriptOnly", kStackTraceLogScriptOnly},
    {"Full", kStackTraceLogFull},
};
} // namespace

void SetupCommandLine(int argc, const char* const* argv)
{
    // A negative count or a missing vector is an empty command line.
    if (argc < 0 || argv == nullptr)
    {
        argc = 0;
        argv = nullptr;
    }
    s_CommandLine.m_ArgumentCount = argc;
    s_CommandLine.m_Arguments = argv;
    s_CommandLine.m_BatchMode = HasCommandLineOption("batchmode");
    s_CommandLine.m_Automated = HasCommandLineOption("automated");
    s_CommandLine.m_NativeTestsRequested = HasCommandLineOption("runNativeTests");

    // Values are compared exactly: "full" is not "Full". Any other value, or
    // none, leaves the current type.
    const EngineString value = GetCommandLineOptionValue("stackTraceLogType");
    for (const StackTraceLogTypeName& entry : kStackTraceLogTypeNames)
    {
        if (std::strcmp(value.c_str(), entry.m_Name) == 0)
            SetStackTraceLogType(entry.m_Type);
    }
}

int GetCommandLineArgumentCount() { return s_CommandLine.m_ArgumentCount; }

const char* const* GetCommandLineArgumentVector() { return s_CommandLine.m_Arguments; }

bool HasCommandLineOption(const char* name)
{
    if (name == nullptr)
        return false;
    for (int i = 0; i < s_CommandLine.m_ArgumentCount; ++i)
    {
        if (ArgumentMatchesOption(s_CommandLine.m_Arguments[i], name))
            return true;
    }
    return false;
}

std::vector<EngineString> GetCommandLineOptionValues(const char* name)
{
    std::vector<EngineString> values;
    if (name == nullptr)
        return values;
    values.reserve(static_cast<size_t>(s_CommandLine.m_ArgumentCount));

    bool found = false;
    for (int i = 0; i < s_CommandLine.m_ArgumentCount; ++i)
    {
        const char* argument = s_CommandLine.m_Arguments[i];
        if (!found)
        {
            found = ArgumentMatchesOption(argument, name);
            continue;
        }
        // The first argument that begins with '-' ends the values (and so
        // later occurrences of the option are never reached).
        if (argument == nullptr || BeginsOption(argument))
            break;
        values.emplace_back(argument);
    }
    return values;
}

EngineString GetCommandLineOptionValue(const char* name)
{
    std::vector<EngineString> values = GetCommandLineOptionValues(name);
    return values.empty() ? EngineString() : std::move(values.front());
}

bool IsInteractiveRun() { return !s_CommandLine.m_BatchMode && !s_CommandLine.m_Automated; }

bool NativeTestsRequested() { return s_CommandLine.m_NativeTestsRequested; }

bool IsBatchMode() { return s_CommandLine.m_BatchMode; }
} // namespace Nuvra
