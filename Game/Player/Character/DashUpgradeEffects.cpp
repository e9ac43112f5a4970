// The dash upgrades' effects apart from the fan itself, the frenzy's clock
// and the decoy: what the dash leaves where it starts (the ping, the wake
// with its trail, the launcher fired at the target), the missiles' targets
// and add-ons, the frenzy's echo and field; and the small hooks of the
// character variants: the aimed entry, the dash voice and the second wind.
//
// The wake, the launcher and the missiles are stand-ins until the
// projectiles and their effects exist: each instantiates its prefab and
// records its spawn, with the add-ons it was handed, as a dash effect.

#include "Game/Player/PlayerCharacter.h"

#include "Game/Combat/GameUtil.h"
#include "Game/Combat/Localization.h"
#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Player/Character/DashAccess.h"
#include "Game/Player/Character/DashEffectSounds.h"
#include "Game/Player/Character/DashMissileSetup.h"
#include "Game/Player/Dash/DashEffectUpgrades.h"
#include "Game/Player/Dash/DashUpgrades.h"
#include "Game/Player/InputController.h"
#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Run/LevelDatabase.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Material.h"

#include <algorithm>
#include <string>

namespace Game
{
using namespace DashAccess;
using NuvraEngine::GameObject;
using NuvraEngine::Quaternion;
using NuvraEngine::Vector3;

namespace
{
// The missiles' search cone opens backwards from the body.
constexpr float kMissileConeOpening = 150.0f;

// Copies the body's position and rotation of this moment. Without a living prefab it returns null
// and the callers carry on, so the spawn is still recorded. The body itself is not tested and must
// exist.
GameObject* Place(GameObject* prefab, NuvraEngine::Transform* body)
{
    if (!Exists(prefab))
        return nullptr;
    return static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate(prefab, body->get_position(), body->get_rotation()));
}

void RecordSpawn(const std::string& role, Vector3 at, NuvraEngine::Transform* target)
{
    GetCombatServices().SpawnDashEffect(role.c_str(), at.x, at.y, at.z, 0.0f, target);
}

// Without a flow controller the mode counts as 0, which is also the mode in which PlayDashVoice
// gives way to the launcher.
int32_t CurrentGameMode()
{
    GameFlowController* flow = GameFlowController::get_Instance();
    return flow != nullptr ? flow->get_GameMode() : 0;
}
} // namespace

std::vector<EnemyCharacter*> ChooseMissileTargets(Vector3 position, Vector3 forward, float range, int32_t n)
{
    // The cone's enemies come first and keep their place. With n = 3 and one enemy in the cone,
    // the 2 nearest are asked for; if one of them is the enemy already listed, the result holds 2.
    // A cone with more than n enemies is returned whole, so callers have to go by the list's size
    // rather than by n.
    std::vector<EnemyCharacter*> targets =
        LevelDatabase::FindEnemiesInCone(true, position, -forward, range, kMissileConeOpening);
    const int32_t found = static_cast<int32_t>(targets.size());
    if (found >= n)
        return targets;
    for (EnemyCharacter* enemy : LevelDatabase::FindNearestEnemies(n - found, false, position, range))
        if (std::find(targets.begin(), targets.end(), enemy) == targets.end())
            targets.push_back(enemy);
    return targets;
}

const char* MissileRole(Kind2UpgradeCollection* dash)
{
    // An add-on counts only while it is owned and active; without a collection the role is the
    // plain "missile". Each result is a string literal, so the returned pointer stays valid.
    const bool a = dash != nullptr && Active(dash->missileAddOnA) != nullptr;
    const bool b = dash != nullptr && Active(dash->missileAddOnB) != nullptr;
    return a && b ? "missile +A +B" : a ? "missile +A" : b ? "missile +B" : "missile";
}

// The ping hangs on the primary collection, so it runs before the early return for a missing dash
// collection. The tests of the wake and the launcher are the precondition of the two methods
// called here, which use those upgrades without testing them again.
void PlayerCharacter::StartDashStartEffects()
{
    Kind3UpgradeCollection* primary = PrimaryCollection();
    if (PlacedEffectUpgrade* ping = primary != nullptr ? Active(primary->dashPing) : nullptr)
        ping->StartEffect("ping", bodyTransform->get_position(), bodyTransform->get_rotation(), 0.0f);
    Kind2UpgradeCollection* dash = DashCollection();
    if (dash == nullptr)
        return;
    if (Active(dash->dashWake) != nullptr)
        SpawnDashWake();
    if (Active(dash->dashLauncher) != nullptr)
        LaunchDashLauncher();
}

// Needs the dash collection and its wake upgrade to exist. The trail has its own object and record
// ahead of the wake's, and the wake's role names it too: with boost and trail active the records
// are "wake trail" and then "wake +boost +trail", with neither just "wake". The sound belongs to
// the trail, so a wake without one is silent.
void PlayerCharacter::SpawnDashWake()
{
    Kind2UpgradeCollection* dash = DashCollection();
    const Vector3 at = bodyTransform->get_position();
    WakeTrailUpgrade* trail = Active(dash->wakeTrail);
    if (trail != nullptr)
    {
        Place(trail->trailPrefab, bodyTransform);
        RecordSpawn("wake trail", at, nullptr);
        Play(DashEffectSounds::kWake);
    }
    Place(dash->dashWake->wakePrefab, bodyTransform);
    std::string role = "wake";
    if (Active(dash->wakeBoost) != nullptr)
        role += " +boost";
    if (trail != nullptr)
        role += " +trail";
    RecordSpawn(role, at, nullptr);
}

void PlayerCharacter::LaunchDashLauncher()
{
    Kind2UpgradeCollection* dash = DashCollection();
    DashLauncherUpgrade* launcher = dash->dashLauncher;
    // Null when the upgrade has no living prefab; the sound and the record follow all the same.
    launcher->liveLauncher = Place(launcher->launcherPrefab, bodyTransform);
    Play(DashEffectSounds::kLauncher);
    // The add-ons' set-ups build on one another in this order.
    std::string role = "launcher";
    const std::pair<UpgradeEffect*, const char*> addOns[] = {{dash->launcherAddOnD, " +D"},
                                                             {dash->launcherAddOnA, " +A"},
                                                             {dash->launcherAddOnB, " +B"},
                                                             {dash->launcherAddOnC, " +C"}};
    // Missing add-ons may stay in the table, since Active turns null into null. With D and B
    // active and character index 1 the role becomes "launcher +D +B strong".
    for (const auto& [addOn, name] : addOns)
        if (Active(addOn) != nullptr)
            role += name;
    if (Active(dash->leap) != nullptr || characterIndex == 1)
        role += " strong";
    // The launcher stands at the body, but its record carries the dash target. The body's position
    // is the starting value because the result of GetDashTarget is not tested here.
    Vector3 target = bodyTransform->get_position();
    GetDashTarget(target);
    RecordSpawn(role, target, nullptr);
}

// The caller must make sure that the dash collection exists. The echo is handed the given
// duration; the field is handed 0 and is ended by EndFrenzyAddOns.
void PlayerCharacter::StartFrenzyAddOns(float duration)
{
    Kind2UpgradeCollection* dash = DashCollection();
    if (PlacedEffectUpgrade* echo = Active(dash->frenzyEcho))
    {
        Play(DashEffectSounds::kFrenzyEcho);
        echo->StartEffect("frenzy echo", bodyTransform->get_position(), bodyTransform->get_rotation(), duration);
    }
    if (PlacedEffectUpgrade* field = Active(dash->frenzyField))
        field->StartEffect("frenzy field", bodyTransform->get_position(), bodyTransform->get_rotation(), 0.0f);
}

void PlayerCharacter::EndFrenzyAddOns()
{
    Kind2UpgradeCollection* dash = DashCollection();
    // The field ends even when the upgrade went inactive meanwhile: nothing
    // else would remove its object.
    if (dash->frenzyField != nullptr)
        dash->frenzyField->EndEffect();
    // Looked up once, so that ending the echo and stopping its loop follow the same answer: an
    // echo that went inactive gets neither.
    PlacedEffectUpgrade* echo = Active(dash->frenzyEcho);
    if (echo != nullptr)
        echo->EndEffect();
    StopFrenzyLoops(echo != nullptr);
}

void PlayerCharacter::StopFrenzyLoops(bool echoLoop)
{
    Stop(DashEffectSounds::kFrenzyLoop);
    if (echoLoop)
        Stop(DashEffectSounds::kFrenzyEchoLoop);
}

void PlayerCharacter::AimedDash()
{
    Vector3 target;
    // Every test comes before the first change, so a dash without input, body or target leaves no
    // material pushed and the body unturned. GetDashTarget stands last because it also fills the
    // target used below.
    if (input == nullptr || !Exists(bodyTransform) || !GetDashTarget(target))
        return;
    if (Exists(dashMaterial))
        PushPriorityMaterial(dashMaterial, 0.0f);
    GameUtil::TurnTowards(bodyTransform, target);
    OnBeforeAimedDash();
    // Read after the turn and the hook, so the dash starts from wherever OnBeforeAimedDash leaves
    // the body.
    const Vector3 from = bodyTransform->get_position();
    const bool tap = input->pointerMode && input->placeCursorOnSecondaryPress;
    StartCoroutine(tap ? TapDashRoutine(from, target) : DashRoutine(from, target));
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::DashRoutine(Vector3 from, Vector3 to)
{
    // Hands on the mover's own enumerator instead of wrapping it in another coroutine.
    // TapDashRoutine comes through here as well, so a change of mover reaches both kinds of dash.
    return DashMoveB(from, to);
}

Nuvra::Vorpex::ManagedEnumerator PlayerCharacter::TapDashRoutine(Vector3 from, Vector3 to)
{
    return DashRoutine(from, to);
}

void PlayerCharacter::PlayDashVoice()
{
    Kind2UpgradeCollection* dash = DashCollection();
    // The voice is left out only when an active launcher and mode 0 come together; without a dash
    // collection it plays.
    if (dash != nullptr && Active(dash->dashLauncher) != nullptr && CurrentGameMode() == 0)
        return;
    Play(DashEffectSounds::kDashVoice);
}

void PlayerCharacter::TickSecondWind()
{
    // Counts every call, with or without the upgrade. Starting from 0, the first call sees 0 and
    // does nothing, the second sees 1 and triggers, and later ones see 2 and more. If the upgrade
    // is not active on that second call, the moment passes until the counter is set back.
    const int32_t before = secondWindCounter++;
    Kind3UpgradeCollection* primary = PrimaryCollection();
    SecondWindUpgrade* wind = primary != nullptr ? Active(primary->secondWind) : nullptr;
    if (before != 1 || wind == nullptr)
        return;
    wind->used = true;
    if (NuvraEngine::Material* material = wind->GetMaterial(characterIndex); Exists(material))
        PushMaterial(material, 0.0f);
    Play(DashEffectSounds::kSecondWind);
    // A living effect object is switched on again rather than created twice; one that was
    // destroyed fails the test and is replaced from the prefab.
    if (Exists(wind->effectObject))
    {
        wind->effectObject->SetActive(true);
        return;
    }
    if (Exists(wind->effectPrefab))
        wind->effectObject = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(
            wind->effectPrefab, bodyTransform->get_position(), Quaternion::AngleAxis(45.0f, Vector3(0.0f, 1.0f, 0.0f))));
}
} // namespace Game
