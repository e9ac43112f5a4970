#pragma once
// The one program body every player program runs: the window or headless
// choice (and with it the clock), the classes and script bindings of every
// linked module, the OpenGL ES device, the static module list, the seams
// only the player can fill, then the shell.
//
//   int main(int argc, char** argv)
//   {
//       return RunPlayerProgram(argc, argv, &Game::RegisterSampleScripts);
//   }
//
// The player runs in a window (the desktop backend) when SDL's video
// start-up finds a display, and headless otherwise or with "-headless"; it
// prints one line saying which. Either way the bundle folder is the
// program's folder (its "Data" beside it). Headless, time comes from the
// virtual clock and after "-frames N" display-link frames (300 by default)
// the application terminates; in a window time is real and the run lasts
// until the window closes (or "-frames N").

namespace Nuvra
{
// The program's own script classes (in the image listed after the engine's).
using ContentClassRegistration = void (*)();

int RunPlayerProgram(int argc, char** argv, ContentClassRegistration registerContentClasses);

// What the program body does before the shell starts the application: every
// linked module's classes and bindings, the OpenGL ES device, the managed
// API's classes and the content's, and the player's seams (RemovePlayerSeams
// undoes the last). For hosts that drive the headless platform themselves
// (the frame benchmark).
void PreparePlayerProgram(ContentClassRegistration registerContentClasses);
} // namespace Nuvra
