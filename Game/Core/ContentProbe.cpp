/*
 * Registers the probe's seven public fields with the managed type system; no methods are
 * registered.
 */
#include "Game/Core/ContentProbe.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

// The entries repeat the member names of the header, so renaming or adding a field there means
// changing this list too.
VORPEX_BEGIN_CLASS(Game::ContentProbe, "Game", "ContentProbe", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_FIELD(weight, kFieldPublic)
    VORPEX_FIELD(armed, kFieldPublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(offset, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_FIELD(steps, kFieldPublic)
VORPEX_END_CLASS()
