#pragma once
// The platform's abnormal termination: ends the process at once, without
// running exit handlers or static destructors (SIGABRT, so a crash
// reporter's signal handler still sees it). Called when an exception
// escapes managed code on the main thread, and by the shell on its own
// fatal errors.

namespace Nuvra
{
[[noreturn]] void CrashTrap();
}
