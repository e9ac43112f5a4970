/*
 * Sets up the console component and registers its class with the engine; the key handling and
 * panels it serves are methods of the same class. Control runs in a fixed order: the constructor
 * fills in defaults and empty lists, Awake publishes the component through the shared Instance
 * pointer, and Start looks up the camera and prepares the panels' text. Most switches get no value
 * here and depend on what the scene supplies. Gameplay code then reaches the switches through
 * Instance, which is null until a console has claimed it.
 */
#include "Game/Orchestration/Debug/DevConsole.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Core/Singletons/PersistentManager.h"
#include "Game/Run/Room.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// In seconds, as the test-floor reveal uses it: five cards at this step span 8 seconds, four gaps
// of 2.
constexpr float kDefaultCardRevealStep = 2.0f;
// The unlock entry's code unless the scene gives another: Up, Down, Down,
// A, Right from 0 (8, 16, 32, 1024, 1029).
constexpr int32_t kDefaultUnlockCode = 1029;
}

// Gives values only to the fields that need something other than what the scene supplies.
// TimeScale and SaveProgress are not set here, so a console created without scene data does not
// get the normal-game values of 1 and true from this method.
void DevConsole::ManagedConstructor()
{
    // The base part is constructed before any field of this class is touched.
    ScriptBehaviour::ManagedConstructor();
    // This and UnlockCode are starting values only: both are registered as public fields, so a
    // scene setting can replace them.
    CardRevealStep = kDefaultCardRevealStep;
    UnlockCode = kDefaultUnlockCode;
    // This list and TakenUpgradeIds are registered as not serialized, so no scene data fills them;
    // creating them here gives their users an empty list instead of null.
    AchievementOverrides = Nuvra::Vorpex::New<System::Collections::Generic::List<int32_t>>();
    TakenUpgradeIds = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
    // Unlike the two lists above, this one is a public scene setting, so the empty list stands for
    // a scene that authors no lines.
    TextLines = Nuvra::Vorpex::New<System::Collections::Generic::List<System::String*>>();
}

// Static helpers such as IsGodModeOn test Instance for null and answer false until this has run,
// while callers that go through get_Instance must make that test themselves.
void DevConsole::Awake()
{
    ClaimPersistentInstance(Instance, this);
}

// The camera is looked up once, here, and not refreshed by this method; code that replaces the
// camera later has to pass the new component to set_MainCamera.
void DevConsole::Start()
{
    // The main camera: the Camera component of the scene's camera object.
    EntityRegistry* registry = EntityRegistry::get_Instance();
    // Without a registry the lookup yields null, which the test below turns into a null MainCamera
    // instead of a failed call.
    NuvraEngine::GameObject* camera = registry != nullptr ? registry->FindCameraObject() : nullptr;
    // The engine's own object test guards the dereference, so users of MainCamera must expect null
    // when no usable camera object was found.
    MainCamera = NuvraEngine::Object::op_Implicit(camera) ? camera->get_transform()->GetComponent(Nuvra::Vorpex::NewString("Camera"))
                                                          : nullptr;
    // The panels pass these three strings to GUI::TextField and store the returned text back on
    // each draw, so they are given string objects before the first panel opens.
    SpawnName = Nuvra::Vorpex::NewString("");
    ResourceName = Nuvra::Vorpex::NewString("");
    // Kept as text while it is being typed; it is parsed as an integer only when Add or Subtract
    // is pressed.
    ResourceAmount = Nuvra::Vorpex::NewString("");
}
} // namespace Game

// Every data member is public in C++, so the flags here carry the real distinction: kFieldPublic
// marks settings a scene can author, while kFieldPrivate with kFieldNotSerialized marks state that
// lives only while the game runs, such as UnlockAccumulator or LastClearedRoom. A new member needs
// its own entry with the right flags. Only the four methods the engine calls by name are listed;
// the others are reached by direct C++ calls.
VORPEX_BEGIN_CLASS(Game::DevConsole, "Game", "DevConsole", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(CardRevealStep, kFieldPublic)
    VORPEX_FIELD(LargeTestMap, kFieldPublic)
    VORPEX_FIELD(LevelWalkthrough, kFieldPublic)
    VORPEX_FIELD(ForceLevel, kFieldPublic)
    VORPEX_FIELD(ForcedLevel, kFieldPublic)
    VORPEX_FIELD(ForceRoom, kFieldPublic)
    VORPEX_FIELD(ForceLaterRooms, kFieldPublic)
    VORPEX_FIELD(ForcedRoomName, kFieldPublic)
    VORPEX_FIELD(ForcedRoomTag, kFieldPublic)
    VORPEX_FIELD(ForcedRoomKind, kFieldPublic)
    VORPEX_FIELD(ForcedRoomVariant, kFieldPublic)
    VORPEX_FIELD(ForcedRoomValue, kFieldPublic)
    VORPEX_FIELD(ForcedRoomExtra, kFieldPublic)
    VORPEX_FIELD(ForcePick, kFieldPublic)
    VORPEX_FIELD(ForcedPickIndex, kFieldPublic)
    VORPEX_FIELD(OverrideFirstRoom, kFieldPublic)
    VORPEX_FIELD(FirstRoomValueA, kFieldPublic)
    VORPEX_FIELD(FirstRoomValueB, kFieldPublic)
    VORPEX_FIELD(OverrideFirstRoomKind, kFieldPublic)
    VORPEX_FIELD(FirstRoomKind, kFieldPublic)
    VORPEX_FIELD(OverrideFirstRoomContent, kFieldPublic)
    VORPEX_FIELD(FirstRoomContent, kFieldPublic)
    VORPEX_FIELD(LogFirstRoom, kFieldPublic)
    VORPEX_FIELD(ApplyFirstRoomExtras, kFieldPublic)
    VORPEX_FIELD(ForcedUnlockA, kFieldPublic)
    VORPEX_FIELD(ForcedUnlockB, kFieldPublic)
    VORPEX_FIELD(LogCombat, kFieldPublic)
    VORPEX_FIELD(InstantUi, kFieldPublic)
    VORPEX_FIELD(SkipTransitions, kFieldPublic)
    VORPEX_FIELD(SkipFloors, kFieldPublic)
    VORPEX_FIELD(GrantDebugUpgrades, kFieldPublic)
    VORPEX_FIELD(CheatsEnabled, kFieldPublic)
    VORPEX_FIELD(DirectStart, kFieldPublic)
    VORPEX_FIELD(DebugLoadout, kFieldPublic)
    VORPEX_FIELD(SaveProgress, kFieldPublic)
    VORPEX_FIELD(AlwaysWinRolls, kFieldPublic)
    VORPEX_FIELD(MaxRollResult, kFieldPublic)
    VORPEX_FIELD(ShowRoomInfo, kFieldPublic)
    VORPEX_FIELD(DisableAchievements, kFieldPublic)
    VORPEX_FIELD(DisableUnlockChecks, kFieldPublic)
    VORPEX_FIELD(KeepAnalytics, kFieldPublic)
    VORPEX_FIELD(NoDeath, kFieldPublic)
    VORPEX_FIELD(BlockRoomBonus, kFieldPublic)
    VORPEX_FIELD(TimeScale, kFieldPublic)
    VORPEX_FIELD(ShowOverlay, kFieldPublic)
    VORPEX_FIELD(DisableTouchInput, kFieldPublic)
    VORPEX_FIELD(HideOverlay, kFieldPublic)
    VORPEX_FIELD(ForceTouchLayoutB, kFieldPublic)
    VORPEX_FIELD(ForceAimCorrection, kFieldPublic)
    VORPEX_FIELD(AutoItemDebug, kFieldPublic)
    VORPEX_FIELD(AchievementOverrides, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(EnableQueuedHelper, kFieldPublic)
    VORPEX_FIELD(AlternateUi, kFieldPublic)
    VORPEX_FIELD(InvulnerabilityCycle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SpawnPanelOpen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ResourcePanelOpen, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(TakenUpgradeIds, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(PanelToggle, kFieldPublic)
    VORPEX_FIELD(FocusSpawnField, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SwitchingCharacter, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(LastClearedRoom, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ClearPresses, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(UnlockAccumulator, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(AlternateGeneration, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(SpawnName, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ResourceName, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(ResourceAmount, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(MainCamera, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(GodMode, kFieldPublic)
    VORPEX_FIELD(NoHealthChanges, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(GoalsOff, kFieldPublic)
    VORPEX_FIELD(SaveGoals, kFieldPublic)
    VORPEX_FIELD(OverrideVariant, kFieldPublic)
    VORPEX_FIELD(VariantOverrideValue, kFieldPublic)
    VORPEX_FIELD(AlwaysPromote, kFieldPublic)
    VORPEX_FIELD(PromotionOverride, kFieldPublic)
    VORPEX_FIELD(UnlockCode, kFieldPublic)
    VORPEX_FIELD(MouseAlways, kFieldPublic)
    VORPEX_FIELD(forceMouseInput, kFieldPublic)
    VORPEX_FIELD(EnemiesIgnoreHits, kFieldPublic)
    VORPEX_FIELD(ObjectivesClosed, kFieldPublic)
    VORPEX_FIELD(ForcedObjectiveA, kFieldPublic)
    VORPEX_FIELD(ForcedObjectiveB, kFieldPublic)
    VORPEX_FIELD(KeepCardRewards, kFieldPublic)
    VORPEX_FIELD(TextLines, kFieldPublic)
    VORPEX_FIELD(DebugLink, kFieldPublic)
    VORPEX_FIELD(TestFloorReveal, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnGUI)
VORPEX_END_CLASS()
