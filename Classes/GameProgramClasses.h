#pragma once
// The script classes the game's player program registers after the engine
// API's: the kits it carries whose classes no game class names yet (the UI
// toolkit, the social service clients), then the game's own. The game's
// headless test arena registers the same.
//
//   RunPlayerProgram(argc, argv, &RegisterGameProgramClasses);

namespace Nuvra
{
void RegisterGameProgramClasses();
}
