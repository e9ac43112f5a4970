#pragma once
// The shell's precondition checks: a failed one is reported through the
// engine's log as an assertion, with the source file and line, and the
// caller goes on with its neutral answer (the shell never stops the
// process on a programming error of its own).
//
//   if (!ShellAssert(engineReady == false, "startNuvra called twice", __FILE__, __LINE__))
//       return;

namespace Nuvra
{
void ShellAssertFailed(const char* text, const char* file, int line);

inline bool ShellAssert(bool condition, const char* text, const char* file, int line)
{
    if (!condition)
        ShellAssertFailed(text, file, line);
    return condition;
}
} // namespace Nuvra

#define SHELL_ASSERT(condition, text) ::Nuvra::ShellAssert((condition), (text), __FILE__, __LINE__)
