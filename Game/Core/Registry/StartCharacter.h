#pragma once
// The character a run starts with when the program is told one on its
// command line ("nuvra-game -character 3"): the program hands the text over
// before the engine starts; the registry reads it once it has spawned the
// players, checks it there (it is outside input) and selects that character.
//
//   Game::SetStartCharacterText(argv[index + 1]);

#include <string>

namespace Game
{
// The flag's value as given (empty when the flag ended the line).
void SetStartCharacterText(const char* text);
bool HasStartCharacter();
const std::string& GetStartCharacterText();
} // namespace Game
