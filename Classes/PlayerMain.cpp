// nuvra-player: the process entry point of the application shell.
//
// It prepares console output the way the shell does on the device, starts
// the engine runtime from the command line, reports what was set up and
// mounts the player's data archive, and cleans up again. The frame loop joins here as the engine grows.

#include "Runtime/Core/Logging/ConsolePrint.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Files/Archive/PlayerDataArchive.h"
#include "Runtime/Files/DataFolders.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathUtilities.h"
#include "Runtime/Platform/Linux/PlatformServices.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <cstdarg>
#include <cstdio>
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

void ReportRuntimeSetUp()
{
    Nuvra::MemoryManager& memoryManager = Nuvra::GetMemoryManager();
    Nuvra::PrintConsole("Nuvra runtime initialised on %d processors%s\n", Nuvra::GetProcessorCount(),
                        Nuvra::IsInteractiveRun() ? "" : " (batch mode)");
    Nuvra::PrintConsole("Documents folder: %s\n", Nuvra::GetDocumentsFolderPath().c_str());
    for (int index = 0; index < memoryManager.GetRegisteredAllocatorCount(); ++index)
        Nuvra::PrintConsole("Allocator: %s\n", memoryManager.GetRegisteredAllocator(index)->GetName());
}
} // namespace

int main(int argc, char** argv)
{
    SetUpConsoleOutput();
    Nuvra::EngineInitRuntime(argc, argv);
    // The player's data archive, when the Data folder holds one, is served in
    // front of the local disk before anything of the game's data is looked up.
    const Nuvra::EngineString dataFolder = Nuvra::GetDataPath();
    Nuvra::MountPlayerDataArchive(*Nuvra::GetFileSystem(), dataFolder.c_str(),
                                  Nuvra::JoinPath(dataFolder, Nuvra::kPlayerDataArchiveName).c_str());
    ReportRuntimeSetUp();
    Nuvra::RuntimeCleanup();
    return 0;
}
