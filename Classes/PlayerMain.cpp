// nuvra-player: the player program over the sample content's scripts.
//
//   nuvra-player [-headless] [-frames N] [-pngframes 30,60 [-out folder]]
//                [-replay file] [-audiowav file] [-gles2] [-landscape]

#include "Classes/PlayerProgram.h"
#include "Content/Sample/Scripts/SampleScripts.h"

int main(int argc, char** argv)
{
    return Nuvra::RunPlayerProgram(argc, argv, &Game::RegisterSampleScripts);
}
