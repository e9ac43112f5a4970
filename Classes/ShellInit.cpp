#include "Classes/ShellInit.h"

#include "Classes/ShellFlags.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Platform/Linux/CrashTrap.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <syslog.h>
#include <typeinfo>
#include <unistd.h>

#include <cxxabi.h>

namespace Nuvra
{
namespace
{
std::terminate_handler s_PreviousTerminateHandler = nullptr;
std::string s_SystemVersion = kDefaultSystemVersion;

// The first item of the program's read-only constant data: its address
// tells where the program was loaded.
const char kReadOnlyDataMarker[] = "NuvraShell";

int SystemLogLevel(int consoleLevel)
{
    switch (consoleLevel)
    {
    case kConsoleLevelError:
        return LOG_ERR;
    case kConsoleLevelAssert:
        return LOG_CRIT;
    case kConsoleLevelWarning:
        return LOG_WARNING;
    default:
        return LOG_INFO;
    }
}

// The escaping exception's type name and text; both empty when the
// terminate came without one.
void DescribeCurrentException(std::string& name, std::string& reason)
{
    std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    if (const std::type_info* type = abi::__cxa_current_exception_type())
    {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        name = status == 0 && demangled != nullptr ? demangled : type->name();
        std::free(demangled);
    }
    try
    {
        std::rethrow_exception(current);
    }
    catch (const std::exception& exception)
    {
        reason = exception.what();
    }
    catch (...)
    {
    }
}
} // namespace

void SetEmulatedSystemVersion(const char* version)
{
    s_SystemVersion = version != nullptr ? version : "";
}

const char* GetEmulatedSystemVersion()
{
    return s_SystemVersion.c_str();
}

void ShellLog(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    vsyslog(LOG_USER | LOG_INFO, format, copy);
    va_end(copy);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}

std::string ShellBundlePath(const char* argv0)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    const std::string executable = length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string(argv0);
    const size_t slash = executable.rfind('/');
    return slash == std::string::npos ? std::string(".") : executable.substr(0, slash);
}

void InstallUncaughtExceptionHandler()
{
    s_PreviousTerminateHandler = std::set_terminate(ShellUncaughtExceptionHandler);
    // Installing twice must not make the handler chain to itself.
    if (s_PreviousTerminateHandler == ShellUncaughtExceptionHandler)
        s_PreviousTerminateHandler = nullptr;
}

void ShellUncaughtExceptionHandler()
{
    std::string name;
    std::string reason;
    DescribeCurrentException(name, reason);
    // No stack symbols are kept for native exceptions; the third field stays empty.
    ShellLog("Uncaught exception: %s: %s\n%s", name.c_str(), reason.c_str(), "");
    if (s_PreviousTerminateHandler != nullptr)
    {
        // The handler we replaced must not run ours again.
        const std::terminate_handler previous = s_PreviousTerminateHandler;
        s_PreviousTerminateHandler = nullptr;
        previous();
    }
    CrashTrap();
}

int ShellConsoleLogHandler(int level, const char* format, va_list arguments)
{
    vsyslog(LOG_USER | SystemLogLevel(level), format, arguments);
    return 1;
}

void InitShell()
{
    InstallUncaughtExceptionHandler();
    SetSystemVersionFlags(GetEmulatedSystemVersion());
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (std::ftell(stdout) < 0)
        SetConsolePrintHandler(ShellConsoleLogHandler);
}

void RegisterScriptModules()
{
}

void RegisterShellFeatures()
{
    featureGyroscope = false;
    featureTouchType = false;
}

void IgnoreBrokenPipes()
{
    std::signal(SIGPIPE, SIG_IGN);
}

int ShellMain(int argc, char** argv, ShellApplicationRun run)
{
    // Every line reaches the reader as it is written, whether standard
    // output is a terminal, a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    InitShell();
    EngineInitRuntime(argc, argv);
    RegisterScriptModules();
    ShellLog("-> registered script modules %p\n", static_cast<const void*>(kReadOnlyDataMarker));
    RegisterShellFeatures();
    IgnoreBrokenPipes();
    return run(argc, argv);
}
} // namespace Nuvra
