#include "Game/GameClasses.h"

#include "Game/Core/ContentProbe.h"

namespace Game
{
void RegisterGameClasses()
{
    ContentProbe::VorpexClass();
}
} // namespace Game
