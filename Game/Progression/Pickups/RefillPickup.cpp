/*
 * Start places a visual of the contents on the chest, and ReleaseContents replaces whatever the
 * chest holds with one money entry before the base class spawns it.
 */
#include "Game/Progression/Pickups/RefillPickup.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/LevelDatabase.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void RefillPickup::Start()
{
    // Calls Attractor's Start directly, so ItemPickup's own Start does not run for this chest.
    Attractor::Start();
    if (!NuvraEngine::Object::op_Implicit(ContentsPrefab))
        return;
    NuvraEngine::Transform* own = get_transform();
    auto* instance = static_cast<NuvraEngine::GameObject*>(
        NuvraEngine::Object::Instantiate(ContentsPrefab, own->get_position(), own->get_rotation()));
    ContentsInstance = instance;
    // Parented to the chest so that the visual moves with it.
    if (NuvraEngine::Object::op_Implicit(instance))
        instance->get_transform()->set_parent(own);
}

void RefillPickup::ReleaseContents()
{
    // Cleared first, so content added earlier is not released beside the money.
    Contents->Clear();
    PlayerCharacter* player = CurrentPlayerOrNone();
    const int32_t starting = NuvraEngine::Object::op_Implicit(player) ? player->startResource3 : 0;
    // Worked out at release, from the money held then: a start of 100 with 30 held gives 70.
    Contents->Set(kMoneyKind, starting - LevelDatabase::GetResourceAmount(LevelDatabase::kMoney));
    ItemPickup::ReleaseContents();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RefillPickup, "Game", "RefillPickup", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
