/*
 * Moves its object next to the enemy's body once, at start, then watches each frame for the
 * enemy's end.
 */
#include "Game/Enemies/Body/EnemyBodyParentLink.h"

#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/EnemyCharacter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void EnemyBodyParentLink::Start()
{
    // Takes the body's parent, not the body, which makes the object a sibling of the body.
    get_transform()->set_parent(Checked(Checked(enemy)->get_BodyTransform())->get_parent());
}

void EnemyBodyParentLink::Update()
{
    // Existence is tested first, since a destroyed enemy cannot be asked whether it is dead. Only
    // this component is destroyed, not its object.
    if (!NuvraEngine::Obj<EnemyCharacter>(enemy) || enemy->get_IsDead())
        NuvraEngine::Object::Destroy(this);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::EnemyBodyParentLink, "Game", "EnemyBodyParentLink", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(enemy, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
