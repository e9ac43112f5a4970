#pragma once
// The arena's sound output: a run started after SetArenaAudioWav mixes every
// sound it plays into a WAV file at the path (the player's "-audiowav"
// option), pumped by the arena's virtual clock; an empty path goes back to
// no output file.
//
//   SetArenaAudioWav(folder + "/Shot.wav");
//   const ArenaRun run = GameArena::RunRendered(bundle, &Scenario, 320, 240);
//   SetArenaAudioWav("");

#include <string>

namespace Game::Testing
{
void SetArenaAudioWav(const std::string& path);
} // namespace Game::Testing
