// The slots through which the game core reaches its neighbours that are
// not built yet, each answering its null implementation until the
// neighbour (or a test's fake) installs itself.

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Combat/LimitedObject.h"
#include "Game/Combat/Localization.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Room.h"
#include "Game/UI/UiManager.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
RunServices s_NullRun;
constinit Nuvra::ServiceSlot<RunServices> s_Run(s_NullRun);
CombatServices s_NullCombat;
constinit Nuvra::ServiceSlot<CombatServices> s_Combat(s_NullCombat);
AnalyticsServices s_NullAnalytics;
constinit Nuvra::ServiceSlot<AnalyticsServices> s_Analytics(s_NullAnalytics);
UiServices s_NullUi;
constinit Nuvra::ServiceSlot<UiServices> s_Ui(s_NullUi);
ProgressionServices s_NullProgression;
constinit Nuvra::ServiceSlot<ProgressionServices> s_Progression(s_NullProgression);

int32_t s_LastCharacterIndex = 0;
} // namespace

RunServices& GetRunServices() { return s_Run.Get(); }
RunServices* SetRunServices(RunServices* services) { return s_Run.Install(services); }
CombatServices& GetCombatServices() { return s_Combat.Get(); }
CombatServices* SetCombatServices(CombatServices* services) { return s_Combat.Install(services); }
AnalyticsServices& GetAnalyticsServices() { return s_Analytics.Get(); }
AnalyticsServices* SetAnalyticsServices(AnalyticsServices* services) { return s_Analytics.Install(services); }
UiServices& GetUiServices() { return s_Ui.Get(); }
UiServices* SetUiServices(UiServices* services) { return s_Ui.Install(services); }
ProgressionServices& GetProgressionServices() { return s_Progression.Get(); }
ProgressionServices* SetProgressionServices(ProgressionServices* services) { return s_Progression.Install(services); }

System::String* CombatServices::GetLanguage()
{
    return Nuvra::Vorpex::NewString("");
}

int32_t CharacterKindUtil::GetLastIndex()
{
    if (s_LastCharacterIndex == 0)
        s_LastCharacterIndex = static_cast<int32_t>(CharacterKind::Last);
    return s_LastCharacterIndex;
}

NuvraEngine::Transform* EnemyCharacter::GetRootTransform()
{
    if (cachedRoot != root || !NuvraEngine::Object::op_Implicit(cachedRootTransform))
    {
        cachedRoot = root;
        cachedRootTransform = NuvraEngine::Obj<NuvraEngine::GameObject>(root)->get_transform();
    }
    return cachedRootTransform;
}

void EnemyCharacter::SetRegistered(bool add)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    if (registry == nullptr)
        return;
    if (add)
        registry->AddEnemy(this);
    else
        registry->RemoveEnemy(this);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyCharacter, "Game", "EnemyCharacter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(root, kFieldPublic)
    VORPEX_FIELD(bodyTransform, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(isDead, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedRoot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedRootTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(get_Radius)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Room, "Game", "Room", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(roomIndex, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LimitedObject, "Game", "LimitedObject", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(eligible, kFieldPublic)
    VORPEX_FIELD(retired, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AchievementManager, "Game", "AchievementManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
