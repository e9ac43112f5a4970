#include "Game/Player/Input/Maps/InputMapClasses.h"

#include "Game/Player/Input/Maps/InputDataStore.h"

namespace Game
{
void RegisterInputMapAndDeviceClasses()
{
    InputDataStore::VorpexClass();
}
} // namespace Game
