#include "Game/UI/Hud/HudPresenter.h"

#include "Game/Core/GameNames.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Toolkit/UILabel.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
// The run category of the progress statistics.
constexpr int32_t kRunCategory = 1;
// The selected character's value.
constexpr int32_t kSelectedCharacter = -1;
} // namespace

void HudPresenter::RefreshKillDisplay()
{
    if (!hudShown || suppressed || !NuvraEngine::Object::op_Implicit(killLabel))
        return;
    System::String* key = Nuvra::Vorpex::NewString(Names::kStatKillsInRun);
    // A missing statistic would log an error on every kill; it shows 0.
    const int32_t kills = ProgressTracker::HasStat(key)
                              ? ProgressTracker::GetStatValue(key, kRunCategory, kSelectedCharacter)
                              : 0;
    killLabel->set_text(Nuvra::Vorpex::NewString(std::to_string(kills).c_str()));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::HudPresenter, "Game", "HudPresenter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(killLabel, kFieldPublic)
    VORPEX_FIELD(hudShown, kFieldPublic)
    VORPEX_FIELD(suppressed, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(RefreshKillDisplay)
VORPEX_END_CLASS()
