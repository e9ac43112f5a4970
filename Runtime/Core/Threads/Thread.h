#pragma once
// Thread: the engine's thread object. For now it carries only sleeping; the
// full thread object (names, priorities, quit flag, join) comes with the
// job system.

namespace Nuvra
{
class Thread
{
public:
    // Sleeps whole seconds and then the rest in whole microseconds.
    // Negative values sleep 0.
    static void Sleep(double seconds);
};
} // namespace Nuvra
