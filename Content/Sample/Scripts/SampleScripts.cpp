/*
 * Touches the class object of each sample script so that all of them are registered in one call.
 */
#include "Content/Sample/Scripts/SampleScripts.h"

#include "Content/Sample/Scripts/AnimatedChildReporter.h"
#include "Content/Sample/Scripts/AnimatorDriver.h"
#include "Content/Sample/Scripts/ChimeOnTouch.h"
#include "Content/Sample/Scripts/CollisionReporter.h"
#include "Content/Sample/Scripts/EventSoundKeys.h"
#include "Content/Sample/Scripts/MenuDemo.h"
#include "Content/Sample/Scripts/FogReporter.h"
#include "Content/Sample/Scripts/IndirectDrawDemo.h"
#include "Content/Sample/Scripts/PlayableDriver.h"
#include "Content/Sample/Scripts/SamplePlayable.h"
#include "Content/Sample/Scripts/SocialReporter.h"
#include "Content/Sample/Scripts/SparkWatcher.h"
#include "Content/Sample/Scripts/Spinner.h"

namespace Game
{
void RegisterSampleScripts()
{
    // The returned class is dropped, as the call matters for its effect. A new script needs its
    // include above and a line here; otherwise this function does not register it, and a lookup by
    // name may not find it.
    Spinner::VorpexClass();
    CollisionReporter::VorpexClass();
    SamplePlayable::VorpexClass();
    PlayableDriver::VorpexClass();
    SparkWatcher::VorpexClass();
    ChimeOnTouch::VorpexClass();
    EventSoundKeys::VorpexClass();
    MenuDemo::VorpexClass();
    FogReporter::VorpexClass();
    AnimatedChildReporter::VorpexClass();
    AnimatorDriver::VorpexClass();
    SocialReporter::VorpexClass();
    IndirectDrawDemo::VorpexClass();
}
} // namespace Game
