#include "Game/Run/LevelDatabase.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
NuvraEngine::GameObject* LevelDatabase::GetRemainsLevelObject()
{
    // The resources keep what they loaded, so asking again costs a look-up;
    // a missing object is reported once, not for every finished remains.
    static bool s_ReportedMissing = false;
    NuvraEngine::Obj<NuvraEngine::GameObject> object =
        NuvraEngine::Resources::Load<NuvraEngine::GameObject>(Nuvra::Vorpex::NewString(kRemainsObjectResource));
    if (!object && !s_ReportedMissing)
    {
        s_ReportedMissing = true;
        NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(
            (std::string("LevelDatabase: no remains object at Resources/") + kRemainsObjectResource).c_str()));
    }
    return object ? object.Get() : nullptr;
}
} // namespace Game
