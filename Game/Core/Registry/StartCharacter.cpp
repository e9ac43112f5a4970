#include "Game/Core/Registry/StartCharacter.h"

namespace Game
{
namespace
{
// Written once by the program's main before the engine starts, read on the
// main thread afterwards: no other thread ever touches it.
std::string s_StartCharacterText;
bool s_HasStartCharacter = false;
} // namespace

void SetStartCharacterText(const char* text)
{
    s_StartCharacterText = text != nullptr ? text : "";
    s_HasStartCharacter = true;
}

bool HasStartCharacter()
{
    return s_HasStartCharacter;
}

const std::string& GetStartCharacterText()
{
    return s_StartCharacterText;
}
} // namespace Game
