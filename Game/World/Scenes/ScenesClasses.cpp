/*
 * Registers the scripted scene classes with the script runtime by calling VorpexClass on each. A
 * class added to these scenes needs its own line here, or this function will not register it.
 */
#include "Game/World/Scenes/ScenesClasses.h"

#include "Game/Core/Endings/EndingTable.h"
#include "Game/World/Display/InputKindOffset.h"
#include "Game/World/Display/VideoScreenMaterial.h"
#include "Game/World/Scenes/FinaleDirector.h"
#include "Game/World/Scenes/FinaleTrigger.h"
#include "Game/World/Scenes/TimedCameraSequence.h"

namespace Game
{
void RegisterScriptedSceneClasses()
{
    EndingEntry::VorpexClass();
    EndingTable::VorpexClass();
    FinaleDirector::VorpexClass();
    FinaleTrigger::VorpexClass();
    TimedCameraSequence::VorpexClass();
    VideoScreenMaterial::VorpexClass();
    InputKindOffset::VorpexClass();
}
} // namespace Game
