// nuvra-player: the process entry point of the application shell.
//
// It prepares console output the way the shell does on the device, then
// drives the engine through its entry points: the runtime, the engine
// without and with graphics (on the stand-in device until the shell makes
// surfaces), the first scene from the Data folder beside the executable,
// "-frames N" frames (default 0: start and stop) and the clean-up.

#include "Runtime/Assets/AssetsModule.h"
#include "Runtime/Assets/Bindings/AssetsBindings.h"
#include "Runtime/Assets/RegisterAssetsClasses.h"
#include "Runtime/Core/Callbacks/ModuleCallbackRegistry.h"
#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"
#include "Runtime/Platform/EngineEntryPoints.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <syslog.h>
#include <unistd.h>

namespace
{
int SystemLogLevel(int consoleLevel)
{
    switch (consoleLevel)
    {
    case Nuvra::kConsoleLevelError:
        return LOG_ERR;
    case Nuvra::kConsoleLevelAssert:
        return LOG_CRIT;
    case Nuvra::kConsoleLevelWarning:
        return LOG_WARNING;
    default:
        return LOG_INFO;
    }
}

// When standard output is no seekable file (a pipe, a terminal), console
// text also goes to the system log; returning 1 lets it reach standard
// output as well.
int SystemLogPrintHandler(int level, const char* format, va_list arguments)
{
    va_list copy;
    va_copy(copy, arguments);
    vsyslog(LOG_USER | SystemLogLevel(level), format, copy);
    va_end(copy);
    return 1;
}

void SetUpConsoleOutput()
{
    std::fputc('\n', stdout);
    std::fflush(stdout);
    if (lseek(STDOUT_FILENO, 0, SEEK_CUR) == -1)
        Nuvra::SetConsolePrintHandler(SystemLogPrintHandler);
}

// The executable's folder: the player's bundle folder.
std::string ExecutableFolder(const char* argv0)
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string executable = length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string(argv0);
    const size_t slash = executable.rfind('/');
    return slash == std::string::npos ? std::string(".") : executable.substr(0, slash);
}

// The engine modules this program links.
void RegisterLinkedModules(Nuvra::ModuleCallbackRegistry& registry)
{
    Nuvra::RegisterAssetsModule(registry);
}

// "-frames N": a non-negative count; anything else counts as 0.
long FrameCount(int argc, char** argv)
{
    for (int index = 1; index + 1 < argc; ++index)
    {
        if (std::strcmp(argv[index], "-frames") == 0)
        {
            char* end = nullptr;
            const long frames = std::strtol(argv[index + 1], &end, 10);
            return end != argv[index + 1] && *end == '\0' && frames > 0 ? frames : 0;
        }
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    SetUpConsoleOutput();
    Nuvra::SetPlayerStaticModules(&RegisterLinkedModules);
    Nuvra::EngineInitRuntime(argc, argv);
    // Before the engine starts: its class initialisation starts the physics kit.
    Nuvra::RegisterPhysicsClasses();
    Nuvra::RegisterAssetsClasses();
    Nuvra::InstallAssetsBindings();
    const std::string bundle = ExecutableFolder(argv[0]);
    Nuvra::EngineInitApplicationNoGraphics(bundle.c_str());
    Nuvra::EngineInitApplicationGraphics();
    Nuvra::EngineLoadApplication();
    Nuvra::EngineSetFocus(true);
    const long frames = FrameCount(argc, argv);
    for (long frame = 0; frame < frames; ++frame)
    {
        Nuvra::EngineUpdateInputs();
        // A script's quit request ends the engine after its frame.
        if (!Nuvra::EnginePlayerLoop())
            return 0;
    }
    Nuvra::EngineCleanup();
    return 0;
}
