// nuvra-player: the process entry point of the application shell.
//
// The shell's entry sequence runs the player over the headless backend:
// the bundle folder is the program's folder (its "Data" beside it), time
// comes from the virtual clock, and after "-frames N" display-link frames
// (300 by default) the application terminates.

#include "Classes/Headless/HeadlessPlatform.h"
#include "Classes/ShellInit.h"
#include "Runtime/Physics/RegisterPhysicsClasses.h"

namespace
{
int RunPlayer(int argc, char** argv)
{
    // Before the engine starts: its class initialisation starts the physics kit.
    Nuvra::RegisterPhysicsClasses();
    return Nuvra::RunHeadlessApplication(argc, argv);
}
} // namespace

int main(int argc, char** argv)
{
    // Every time the engine reads, from its first reading on, is virtual.
    Nuvra::InstallHeadlessClock();
    return Nuvra::ShellMain(argc, argv, RunPlayer);
}
