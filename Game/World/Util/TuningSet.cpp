/*
 * Fills a managed tuning record with its starting values and registers its fields as public and
 * the class as serializable.
 */
#include "Game/World/Util/TuningSet.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void TuningSet::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    a = 0.33f;
    b = 0.5f;
    c = 0.8f;
    d = 1.0f;
    e = 0.5f;
    flag = true;
    f = 1.0f;
}
} // namespace Game

// The fields are listed in the order the header declares them, flag before f; a new field needs
// its own entry here and a default in ManagedConstructor.
VORPEX_BEGIN_CLASS(Game::TuningSet, "Game", "TuningSet", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(a, kFieldPublic)
    VORPEX_FIELD(b, kFieldPublic)
    VORPEX_FIELD(c, kFieldPublic)
    VORPEX_FIELD(d, kFieldPublic)
    VORPEX_FIELD(e, kFieldPublic)
    VORPEX_FIELD(flag, kFieldPublic)
    VORPEX_FIELD(f, kFieldPublic)
VORPEX_END_CLASS()
