// The slots through which the game's folders reach their neighbours that
// are not built yet, each answering its null implementation until the
// neighbour (or a test's fake) installs itself. Defining them needs every
// neighbour's service interface, so they sit above the folders they join;
// the engine seams' slots are the base's own (Core/EngineSeams).

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Combat/Localization.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Progression/CounterRecord.h"
#include "Game/Progression/Modifiers/RunModifier.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Room.h"
#include "Game/UI/Manager/UiServices.h"
#include "Game/World/TrackLevelManager.h"
#include "Game/World/Rooms/SpawnGroup.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Each null implementation stands above the slot that takes it, because the slot's initialiser
// names the object. The slot keeps referring to it, so both need static storage that lasts as long
// as the program.
RunServices s_NullRun;
// With constinit the build fails if the slot cannot be initialised at compile time. Code that runs
// during another file's static initialisation therefore finds the slot already bound to its null
// implementation, whatever order the files are initialised in.
constinit Nuvra::ServiceSlot<RunServices> s_Run(s_NullRun);
CombatServices s_NullCombat;
constinit Nuvra::ServiceSlot<CombatServices> s_Combat(s_NullCombat);
AnalyticsServices s_NullAnalytics;
constinit Nuvra::ServiceSlot<AnalyticsServices> s_Analytics(s_NullAnalytics);
UiServices s_NullUi;
constinit Nuvra::ServiceSlot<UiServices> s_Ui(s_NullUi);
ProgressionServices s_NullProgression;
constinit Nuvra::ServiceSlot<ProgressionServices> s_Progression(s_NullProgression);
PresentationServices s_NullPresentation;
constinit Nuvra::ServiceSlot<PresentationServices> s_Presentation(s_NullPresentation);
WorldServices s_NullWorld;
constinit Nuvra::ServiceSlot<WorldServices> s_World(s_NullWorld);

} // namespace

// The result is a reference, so callers chain straight into a service without a null test. A
// caller that stores the reference stays with that implementation even after another is installed,
// so ask again for each use.
RunServices& GetRunServices() { return s_Run.Get(); }
// The pointer goes straight to the slot with no check here, and the slot's answer goes back
// unchanged.
RunServices* SetRunServices(RunServices* services) { return s_Run.Install(services); }
CombatServices& GetCombatServices() { return s_Combat.Get(); }
CombatServices* SetCombatServices(CombatServices* services) { return s_Combat.Install(services); }
AnalyticsServices& GetAnalyticsServices() { return s_Analytics.Get(); }
AnalyticsServices* SetAnalyticsServices(AnalyticsServices* services) { return s_Analytics.Install(services); }
// SceneLoadState::OnEnter shows the intended use: it calls this afresh for each panel it wants and
// keeps no reference between the calls.
UiServices& GetUiServices() { return s_Ui.Get(); }
UiServices* SetUiServices(UiServices* services) { return s_Ui.Install(services); }
ProgressionServices& GetProgressionServices() { return s_Progression.Get(); }
ProgressionServices* SetProgressionServices(ProgressionServices* services) { return s_Progression.Install(services); }
PresentationServices& GetPresentationServices() { return s_Presentation.Get(); }
PresentationServices* SetPresentationServices(PresentationServices* services) { return s_Presentation.Install(services); }
WorldServices& GetWorldServices() { return s_World.Get(); }
WorldServices* SetWorldServices(WorldServices* services) { return s_World.Install(services); }

} // namespace Game
