#include "Runtime/Core/Logging/ConsolePrint.h"

#include <atomic>
#include <cstdio>

namespace Nuvra
{
namespace
{
// Both pointers are set at start-up and clean-up but read on whichever thread
// prints. Atomics make the unsynchronised read well defined; release/acquire
// means a thread that sees a new handler also sees everything its installer
// prepared for it before installing it.
std::atomic<ConsolePrintHandler> s_ConsolePrintHandler{nullptr};
std::atomic<FILE*> s_OutputStream{nullptr};

FILE* GetOutputStream()
{
    FILE* stream = s_OutputStream.load(std::memory_order_acquire);
    if (stream == nullptr)
    {
        // Every thread that races here stores the same stream.
        stream = stdout;
        s_OutputStream.store(stream, std::memory_order_release);
    }
    return stream;
}
} // namespace

void SetConsolePrintHandler(ConsolePrintHandler handler)
{
    s_ConsolePrintHandler.store(handler, std::memory_order_release);
}

ConsolePrintHandler GetConsolePrintHandler() { return s_ConsolePrintHandler.load(std::memory_order_acquire); }

void PrintConsoleLevel(int level, const char* format, va_list arguments)
{
    if (format == nullptr)
        return;

    if (ConsolePrintHandler handler = GetConsolePrintHandler())
    {
        // The handler may consume its list; standard output needs a fresh one.
        va_list handlerArguments;
        va_copy(handlerArguments, arguments);
        const int passOn = handler(level, format, handlerArguments);
        va_end(handlerArguments);
        if (passOn == 0)
            return;
    }

    FILE* stream = GetOutputStream();
    if (stream == nullptr)
        return;
    // Texts from several threads go to one stream: the stream's own lock is
    // held across the write and the flush, so each text reaches the console
    // whole and is flushed before another thread's text begins.
    flockfile(stream);
    vfprintf(stream, format, arguments);
    fflush(stream);
    funlockfile(stream);
}

void ReleaseConsoleOutputStream() { s_OutputStream.store(nullptr, std::memory_order_release); }

#define NUVRA_DEFINE_FIXED_LEVEL_PRINTER(function, level)                                                  \
    void function(const char* format, ...)                                                                 \
    {                                                                                                      \
        va_list arguments;                                                                                 \
        va_start(arguments, format);                                                                       \
        PrintConsoleLevel((level), format, arguments);                                                     \
        va_end(arguments);                                                                                 \
    }

NUVRA_DEFINE_FIXED_LEVEL_PRINTER(PrintConsole, kConsoleLevelPlain)
NUVRA_DEFINE_FIXED_LEVEL_PRINTER(PrintConsoleError, kConsoleLevelError)
NUVRA_DEFINE_FIXED_LEVEL_PRINTER(PrintConsoleAssert, kConsoleLevelAssert)
NUVRA_DEFINE_FIXED_LEVEL_PRINTER(PrintConsoleWarning, kConsoleLevelWarning)
NUVRA_DEFINE_FIXED_LEVEL_PRINTER(PrintConsoleLog, kConsoleLevelLog)

#undef NUVRA_DEFINE_FIXED_LEVEL_PRINTER
} // namespace Nuvra
