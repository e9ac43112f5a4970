// Where every aim ends: the vector from the player's body to a ground
// point, and the snap of a point onto the best enemy near it.

#include "Game/Player/InputController.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/LevelDatabase.h"

#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
using NuvraEngine::Vector3;

void InputController::AimAt(Vector3 point)
{
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    AimDirection = point - player->get_BodyTransform()->get_position();
}

void InputController::AimAtCursor()
{
    AimAt(ScreenToGround(true, cursorPosition.x, cursorPosition.y));
}

Vector3 InputController::SnapToEnemy(Vector3 point)
{
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    const Vector3 origin = player->get_transform()->get_position();
    EnemyCharacter* enemy = LevelDatabase::FindBestEnemyInDirection(false, true, origin, point - origin, snapMaxAngle,
                                                                    snapMaxDistance, snapAngleWeight);
    return enemy != nullptr ? enemy->get_BodyTransform()->get_position() : point;
}
} // namespace Game
