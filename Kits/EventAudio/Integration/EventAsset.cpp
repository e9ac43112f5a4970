/*
 * Describes the event asset to the scripting side as a public class with its path field and
 * getter.
 */
#include "Kits/EventAudio/Integration/EventAsset.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

VORPEX_BEGIN_CLASS(EventAudio::EventAsset, "EventAudio", "EventAsset", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(eventPath, kFieldPublic)
    VORPEX_METHOD(get_Path)
VORPEX_END_CLASS()
