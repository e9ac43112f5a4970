// Where every aim ends: the vector from the player's body to a ground
// point, bent toward an enemy by the assists of characters 1 and 3, and
// the snap of a point onto the best enemy near it.

#include "Game/Player/InputController.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Characters/AutoAimSettings.h"
#include "Game/Player/Characters/Leveling/LevelingCharacter.h"
#include "Game/Player/Characters/Overcharge/OverchargeCharacter.h"
#include "Game/Player/Input/AimAssist.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/Run/LevelDatabase.h"

#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
using NuvraEngine::Vector3;

namespace
{
constexpr int32_t kConeAssistCharacter = 1;
constexpr int32_t kLockOnCharacter = 3;

// The selected index names the character class; any other class there is
// a set-up fault, raised as the invalid cast it is.
template <class T> T* AsCharacter(PlayerCharacter* player)
{
    T* character = dynamic_cast<T*>(player);
    if (character == nullptr)
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(),
                                      "The selected character is not of its index's character class.");
    return character;
}

// Folds three cases into null: no weapon set, no aim settings on it, and settings that are
// switched off. Both assists read null as "leave the aim as it is".
AutoAimSettings* EnabledSettings(PlayerCharacter* player)
{
    WeaponSet* weapons = player->weaponSet;
    AutoAimSettings* settings = weapons != nullptr ? weapons->autoAim : nullptr;
    return settings != nullptr && settings->enabled ? settings : nullptr;
}

// The kind-4 upgrade that lets the lock-on find enemies behind walls.
bool SightUpgradeActive()
{
    UpgradeManager* manager = UpgradeManager::get_Instance();
    Kind4UpgradeCollection* kind4 = manager != nullptr ? manager->kind4Upgrades : nullptr;
    UpgradeEffect* upgrade = kind4 != nullptr ? kind4->clearSight : nullptr;
    return upgrade != nullptr && upgrade->IsActive();
}
} // namespace

// The two assists join at different stages. The cone assist turns a vector, so it yields the
// finished direction and returns early; the lock-on swaps the target point and then shares the
// subtraction at the end. AimDirection is not normalised: its length is the distance from the body
// to the point. The registry and its player must exist before a call.
void InputController::AimAt(Vector3 point)
{
    EntityRegistry* registry = EntityRegistry::get_Instance();
    PlayerCharacter* player = registry->GetPlayer();
    const int32_t selected = registry->get_SelectedCharacter();
    if (selected == kConeAssistCharacter && IsAimAssistEnabled())
    {
        AimDirection = ApplyConeAssist(player, point);
        return;
    }
    if (selected == kLockOnCharacter && IsAimAssistEnabled())
        point = ApplyLockOn(player, point);
    AimDirection = point - player->get_BodyTransform()->get_position();
}

Vector3 InputController::ApplyConeAssist(PlayerCharacter* player, Vector3 point)
{
    // The cast's result is dropped on purpose: the call is here for the exception it raises when
    // the player is of another class.
    AsCharacter<OverchargeCharacter>(player);
    // While the assist is not engaged the turn starts again from straight ahead. The weight may
    // keep its old value, because the rotation is a product with the angle and an angle of 0
    // cancels it.
    if (!assistEngaged)
        assistAngle = 0.0f;
    const Vector3 body = player->get_BodyTransform()->get_position();
    AutoAimSettings* settings = EnabledSettings(player);
    if (settings == nullptr)
        return point - body;
    const Vector3 origin = player->get_transform()->get_position();
    const Vector3 toPoint = point - origin;
    EnemyCharacter* enemy = LevelDatabase::FindBestEnemyInDirection(
        !SightUpgradeActive(), true, origin, toPoint, settings->maxAngle, settings->maxDistance,
        settings->angleWeight);
    float enemyAngle = 0.0f;
    if (enemy != nullptr)
    {
        const Vector3 toEnemy = enemy->get_BodyTransform()->get_position() - origin;
        // Measured from the aim to the enemy, so positive means the enemy is to the right: aiming
        // along (0, 1) in x and z with the enemy along (1, 1) gives 45 degrees.
        enemyAngle = SignedGroundAngle(toPoint.x, toPoint.z, toEnemy.x, toEnemy.z);
    }
    AimAssistState state{assistAngle, assistWeight};
    const AimAssistTuning tuning{assistTurnRate, assistStrength, assistMaxAngle, assistFullAngle};
    const float degrees =
        StepAimAssist(state, tuning, enemy != nullptr, enemyAngle, NuvraEngine::Time::get_deltaTime());
    // The step works on a local copy, so its angle and weight must be written back, or the turn
    // would begin again each frame.
    assistAngle = state.m_Angle;
    assistWeight = state.m_Weight;
    // With a largest angle of 45, full strength up to 22.5 and a strength of 0.75, an enemy at 30
    // degrees settles at 30 * 0.75 * 0.889, about 20 degrees. Turning about the vertical axis
    // keeps the vector's length and height.
    return NuvraEngine::Quaternion::Euler(0.0f, degrees, 0.0f) * (point - body);
}

// Unlike the cone assist this keeps no state: the point jumps to the enemy's body in the same
// frame, and stays unchanged when settings, charge or enemy are lacking.
Vector3 InputController::ApplyLockOn(PlayerCharacter* player, Vector3 point)
{
    LevelingCharacter* leveling = AsCharacter<LevelingCharacter>(player);
    AutoAimSettings* settings = EnabledSettings(player);
    if (settings == nullptr || !leveling->IsCharged())
        return point;
    const Vector3 origin = player->get_transform()->get_position();
    EnemyCharacter* enemy = LevelDatabase::FindBestEnemyInDirection(
        !SightUpgradeActive(), true, origin, point - origin, settings->maxAngle, settings->maxDistance,
        settings->angleWeight);
    return enemy != nullptr ? enemy->get_BodyTransform()->get_position() : point;
}

void InputController::AimAtCursor()
{
    AimAt(ScreenToGround(true, cursorPosition.x, cursorPosition.y));
}

// Takes its limits from the controller's own snap fields instead of the weapon's settings, and
// passes the false that the two assists pass while the sight upgrade is active. The caller decides
// whether aim assist is enabled.
Vector3 InputController::SnapToEnemy(Vector3 point)
{
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    const Vector3 origin = player->get_transform()->get_position();
    EnemyCharacter* enemy = LevelDatabase::FindBestEnemyInDirection(
        false, true, origin, point - origin, snapMaxAngle, snapMaxDistance, snapAngleWeight);
    return enemy != nullptr ? enemy->get_BodyTransform()->get_position() : point;
}
} // namespace Game
