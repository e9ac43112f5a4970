#pragma once
// The lower printing path: formatted text straight to the console (standard
// output), which the platform shell may redirect with a print handler.
//
//   PrintConsole("Loaded %d objects\n", count);          // plain text, level 5
//   SetConsolePrintHandler(MyHandler);                     // MyHandler returns 0 to keep
//                                                          // the text off standard output
//
// Console levels: 0 error, 1 assert, 2 warning, 3 log, 5 plain text.

#include <cstdarg>

namespace Nuvra
{
enum ConsoleLevel
{
    kConsoleLevelError = 0,
    kConsoleLevelAssert = 1,
    kConsoleLevelWarning = 2,
    kConsoleLevelLog = 3,
    kConsoleLevelPlain = 5,
};

// Returns 0 when the text is handled and must not also reach standard output.
// The argument list belongs to the handler for the call: it may consume it.
using ConsolePrintHandler = int (*)(int level, const char* format, va_list arguments);

// Installed by the platform shell at start-up (tests install their capture).
void SetConsolePrintHandler(ConsolePrintHandler handler);
ConsolePrintHandler GetConsolePrintHandler();

// The handler first; unless it answers 0, the text goes to the output stream
// (standard output, taken on first use), which is flushed.
void PrintConsoleLevel(int level, const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleAssert(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints text line by line with PrintConsole, cutting lines longer than
// maxLineLength (-1, or any value below 1, means 1023). Leading line breaks
// are skipped and a run of line breaks ends one line.
constexpr int kDefaultMaxLineLength = 1023;
void PrintLongText(const char* text, int maxLineLength);

// Forgets the output stream; the next print takes standard output again.
// Part of CleanupLogging.
void ReleaseConsoleOutputStream();
} // namespace Nuvra
