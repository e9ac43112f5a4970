// The slots through which the game core reaches its neighbours that are
// not built yet, each answering its null implementation until the
// neighbour (or a test's fake) installs itself.

#include "Game/Analytics/AnalyticsReporter.h"
#include "Game/Combat/CharacterKindUtil.h"
#include "Game/Combat/LimitedObject.h"
#include "Game/Combat/Localization.h"
#include "Game/Enemies/Character/EnemyDeathSettings.h"
#include "Game/Enemies/Character/EnemyGuard.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyBehaviour.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "Game/Enemies/Sound/EnemySounds.h"
#include "Game/Combat/TimedEffect.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/Core/EngineSeams/AttributionPort.h"
#include "Game/Core/EngineSeams/GameCenterPort.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/DataTableLoader.h"
#include "Game/Run/Room.h"
#include "Game/UI/TargetIndicatorManager.h"
#include "Game/UI/UiManager.h"
#include "Game/World/TrackLevelManager.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Utilities/ServiceSlot.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// Each pair below is a default object followed by the slot bound to it by reference. The default
// is an instance of the interface class itself, so RunServices and its siblings must stay
// concrete: a pure virtual method added to one of them would stop this file from compiling.
RunServices s_NullRun;
// constinit makes the compiler reject the slot unless it can be initialised as a constant. The
// slot is therefore ready before dynamic initialisers run in other source files, and an install
// made from one of them cannot be overwritten later by the slot's own constructor. The guarantee
// covers the slot, not the default object beside it.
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
AttributionPort s_NoAttribution;
constinit Nuvra::ServiceSlot<AttributionPort> s_Attribution(s_NoAttribution);
GameCenterPort s_NoGameCenter;
// The slots have internal linkage, so other source files reach them only through the Get and Set
// functions below. A new neighbour needs all four pieces: a default object, a slot, a getter and a
// setter.
constinit Nuvra::ServiceSlot<GameCenterPort> s_GameCenter(s_NoGameCenter);

} // namespace

// The getters return a reference, so callers have no pointer to test. Ask again for each use
// rather than keeping the result: a stored reference stays bound to the object it was taken from,
// even after another implementation is installed.
RunServices& GetRunServices() { return s_Run.Get(); }
// The setters hand the pointer to the slot as it is and pass back whatever Install answers. They
// neither copy nor delete the services object, so its lifetime remains the installer's concern.
RunServices* SetRunServices(RunServices* services) { return s_Run.Install(services); }
CombatServices& GetCombatServices() { return s_Combat.Get(); }
CombatServices* SetCombatServices(CombatServices* services) { return s_Combat.Install(services); }
AnalyticsServices& GetAnalyticsServices() { return s_Analytics.Get(); }
AnalyticsServices* SetAnalyticsServices(AnalyticsServices* services) { return s_Analytics.Install(services); }
UiServices& GetUiServices() { return s_Ui.Get(); }
UiServices* SetUiServices(UiServices* services) { return s_Ui.Install(services); }
ProgressionServices& GetProgressionServices() { return s_Progression.Get(); }
ProgressionServices* SetProgressionServices(ProgressionServices* services) { return s_Progression.Install(services); }
PresentationServices& GetPresentationServices() { return s_Presentation.Get(); }
PresentationServices* SetPresentationServices(PresentationServices* services) { return s_Presentation.Install(services); }
WorldServices& GetWorldServices() { return s_World.Get(); }
WorldServices* SetWorldServices(WorldServices* services) { return s_World.Install(services); }
AttributionPort& GetAttributionPort() { return s_Attribution.Get(); }
AttributionPort* SetAttributionPort(AttributionPort* port) { return s_Attribution.Install(port); }
GameCenterPort& GetGameCenterPort() { return s_GameCenter.Get(); }
GameCenterPort* SetGameCenterPort(GameCenterPort* port) { return s_GameCenter.Install(port); }

// Looks the transform up again on every call and refreshes both cache fields, with no early return
// when they are already filled. Calling it after root has changed is therefore enough to bring the
// pair up to date.
NuvraEngine::Transform* EnemyCharacter::FindRootTransform()
{
    // Records which object the transform below is taken from. The two fields must be written
    // together, or the cached transform could belong to a different root than the one recorded.
    cachedRoot = root;
    cachedRootTransform = NuvraEngine::Obj<NuvraEngine::GameObject>(root)->get_transform();
    return cachedRootTransform;
}

// Decides once per room object and repeats that answer afterwards, so the chance argument counts
// only on the first call. If HasWeather(0.3) draws 0.25, the room has weather, and a later
// HasWeather(0) still answers true.
bool Room::HasWeather(float chance)
{
    // Guards the random draw as well as the result: repeated queries take no further numbers from
    // the generator, so asking often does not shift later random results. A separate flag is
    // needed because a false weatherShown could mean either "no weather" or "not drawn yet".
    if (!weatherDrawn)
    {
        weatherDrawn = true;
        // The comparison is strict, so a draw exactly equal to chance means no weather.
        weatherShown = NuvraEngine::Random::get_value() < chance;
    }
    return weatherShown;
}

// Adds the enemy to the registry's live list when add is true and takes it out when false. The
// exclusion test comes before that choice and so blocks removal too: an enemy's kind and
// unregistered setting need to give the same answer when it leaves as when it joined.
void EnemyCharacter::SetRegistered(bool add)
{
    // Instance starts as null, so a call can come before any registry exists. Such a call does
    // nothing and is not remembered; the enemy has to be registered again later. The null test
    // also comes first in the condition below, so settings is not read in that case.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Inert objects and enemies kept out of the count never join; a dead
    // enemy does not come back to the live list.
    if (registry == nullptr || settings->kind == 4 || settings->unregistered)
        return;
    // Death blocks only joining. With isDead set, SetRegistered(true) returns here, while
    // SetRegistered(false) goes on to RemoveEnemy, so a dying enemy can still be taken off the
    // list.
    if (add && isDead)
        return;
    // The registry is given this object's own pointer, and its radius queries scan that list, so
    // being listed is what lets those queries find the enemy.
    if (add)
        registry->AddEnemy(this);
    else
        registry->RemoveEnemy(this);
}
} // namespace Game

// These tables describe the classes to the scripting runtime, and sit outside namespace Game,
// hence the qualified names. Entries name C++ members directly, so renaming or removing a member
// means changing its line here too. In these tables every kFieldPrivate entry also carries
// kFieldNotSerialized: it is run-time state, such as isDead, the cached root pair or a room's
// weather draw, and not saved data. FindRootTransform, HasWeather and SetRegistered have no entry,
// so these tables do not expose them. The _EX form spells out the name, member pointer and flags.
VORPEX_BEGIN_CLASS(Game::EnemyCharacterBase, "Game", "EnemyCharacterBase", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(TakeHit)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::EnemyCharacter, "Game", "EnemyCharacter", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(root, kFieldPublic)
    VORPEX_FIELD(bodyTransform, kFieldPublic)
    VORPEX_FIELD(radius, kFieldPublic)
    VORPEX_FIELD(isDead, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(settings, kFieldPublic)
    VORPEX_FIELD(health, kFieldPublic)
    VORPEX_FIELD(death, kFieldPublic)
    VORPEX_FIELD(guard, kFieldPublic)
    VORPEX_FIELD(sounds, kFieldPublic)
    VORPEX_FIELD(movement, kFieldPublic)
    VORPEX_FIELD(cachedRoot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(cachedRootTransform, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(sourceName, kFieldPublic)
    VORPEX_FIELD(mobilityKind, kFieldPublic)
    VORPEX_FIELD(physicsDriven, kFieldPublic)
    VORPEX_FIELD(timedEffects, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(forcedTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(assignedTarget, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(targetsDecoy, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(groundBound, kFieldPublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(moverSpeed, kFieldPublic)
    VORPEX_FIELD(animatorSpeed, kFieldPublic)
    VORPEX_FIELD(externalBody, kFieldPublic)
    VORPEX_FIELD(specialIndicator, kFieldPublic)
    VORPEX_FIELD(startCanAct, kFieldPublic)
    VORPEX_FIELD(excludedRenderers, kFieldPublic)
    VORPEX_FIELD(behaviours, kFieldPublic)
    VORPEX_FIELD(isSetUp, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnLayer, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pathGraphMask, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(animator, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rigidbody, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(renderers, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(colliders, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitCollider, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(bodyRadius, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(animatorBoolNames, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(isEnabled, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(canAct, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(frozen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stunnedByEffect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(stunned, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hitImmune, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hidden, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pushActive, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(behavioursPaused, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(slowed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(spawnedByRoom, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(thinkGroup, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(timeFactor, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maxHealth, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(maxShield, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(speedFactors, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(currentBehaviour, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Setup)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(SetAnimatorBools)
    VORPEX_METHOD(Revive)
    VORPEX_METHOD(AddSpeedFactor)
    VORPEX_METHOD(RemoveSpeedFactor)
    VORPEX_METHOD(ResetSpeed)
    VORPEX_METHOD(SetFrozen)
    VORPEX_METHOD(CancelAction)
    VORPEX_METHOD(PlaySound)
    VORPEX_METHOD(StopSound)
    VORPEX_METHOD(get_BodyRadius)
    VORPEX_METHOD(get_TimeFactor)
    VORPEX_METHOD(get_Radius)
    VORPEX_METHOD(RegisterHitEffect)
    VORPEX_METHOD(RestartTimedEffect)
    VORPEX_METHOD(TakeHit)
    VORPEX_METHOD(ScalePace)
    VORPEX_METHOD(RollDecoyTargeting)
    VORPEX_METHOD(set_ForcedTarget)
    VORPEX_METHOD(get_ForcedTarget)
    VORPEX_METHOD(set_AssignedTarget)
    VORPEX_METHOD(get_AssignedTarget)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Room, "Game", "Room", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(roomIndex, kFieldPublic)
    VORPEX_FIELD(data, kFieldPublic)
    VORPEX_FIELD(weatherDrawn, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(weatherShown, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RoomData, "Game", "RoomData", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(roomKind, kFieldPublic)
    VORPEX_FIELD(roomIndex, kFieldPublic)
    VORPEX_FIELD(completed, kFieldPublic)
    VORPEX_FIELD(grade, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LimitedObject, "Game", "LimitedObject", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(eligible, kFieldPublic)
    VORPEX_FIELD(retired, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::AchievementManager, "Game", "AchievementManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(characterPrefabs, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::GameAudioManager, "Game", "GameAudioManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("HandleAudioFocus", &Self::HandleAudioFocus, kMethodPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::TargetIndicatorManager, "Game", "TargetIndicatorManager", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD_EX("HandleScreenSizeChanged", &Self::HandleScreenSizeChanged, kMethodPublic)
VORPEX_END_CLASS()
