#pragma once
// The first code of the process: shell initialisation and the entry
// sequence that hands the main thread to the application's run loop.
//
//   int main(int argc, char** argv)
//   {
//       return ShellMain(argc, argv, RunHeadlessApplication);
//   }
//
// ShellMain: InitShell, the engine runtime, the script modules (with the
// "-> registered script modules" line), the shell features, broken pipes
// ignored, then the backend's application run, whose result is the exit code.

#include <cstdarg>
#include <string>

namespace Nuvra
{
// The backend's application run: builds the application controller and
// runs its callbacks until the application ends.
using ShellApplicationRun = int (*)(int argc, char** argv);

int ShellMain(int argc, char** argv, ShellApplicationRun run);

// Steps of ShellMain, callable alone.
// The terminate handler, the system-version flags (from the emulated
// version text) and, when standard output cannot tell its position (a
// terminal, a pipe), the console print handler.
void InitShell();
void InstallUncaughtExceptionHandler();
// Logs the escaping exception, then chains to the handler installed before
// ours; the process ends through the crash trap.
[[noreturn]] void ShellUncaughtExceptionHandler();
// The engine console's print handler while standard output is no seekable
// file: the text goes to the system log and (answer 1) to standard output.
int ShellConsoleLogHandler(int level, const char* format, va_list arguments);
// The compiled scripts' module registration: nothing to register here.
void RegisterScriptModules();
void RegisterShellFeatures();
// A write to a closed pipe or socket fails in its caller instead of ending the process.
void IgnoreBrokenPipes();

// The shell's own log line: the system log and standard output.
void ShellLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The bundle folder: the program's own folder.
std::string ShellBundlePath(const char* argv0);

// The emulated system version ("10.0" unless set before InitShell).
void SetEmulatedSystemVersion(const char* version);
const char* GetEmulatedSystemVersion();
} // namespace Nuvra
