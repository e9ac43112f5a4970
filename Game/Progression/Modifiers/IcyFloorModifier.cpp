/*
 * Makes a room icy in two stages. Setup searches the owner room's renderers and swaps one floor
 * material for the current level's icy one; activation then turns on the player's sliding and
 * subscribes the handler that does the same for spawned enemies. OnEnd clears the player's flag
 * only, leaving the floor and the enemies' sliding alone.
 */
#include "Game/Progression/Modifiers/IcyFloorModifier.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/Run/Room.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
// What the engine appends to a material's name for a renderer's own copy.
constexpr const char* kMaterialCopySuffix = " (Instance)";

// The returned std::string owns its copy, so it does not depend on the lifetime of the converted
// text.
std::string NameOf(NuvraEngine::Object* object)
{
    return Nuvra::Vorpex::StringToUtf8(object->get_name()).c_str();
}
} // namespace

System::String* IcyFloorModifier::GetName() { return Nuvra::Vorpex::NewString("IcyFloor"); }

void IcyFloorModifier::Setup(Room* owner)
{
    RunTuning* settings = RequireSettings();
    // Levels 1..6 index the two material lists; a level without an entry
    // raises, as any missing reference does.
    const int32_t index = GameFlowController::get_CurrentLevel() - 1;
    // Level 1 reads index 0 and level 6 reads index 5, so both lists must keep a level's entry at
    // the same place.
    NuvraEngine::Material* floor = Checked((*Checked(settings->floorMaterials))[index]);
    NuvraEngine::Material* icy = Checked((*Checked(settings->icyFloorMaterials))[index]);
    // The renderer's copy is a different object from the listed material, so it is matched by
    // name: a floor called "Stone" is looked for as "Stone (Instance)".
    const std::string copyName = NameOf(floor) + kMaterialCopySuffix;

    auto* renderers = Checked(Checked(owner)->get_RootObject())->GetComponentsInChildren<NuvraEngine::Renderer>();
    // When no renderer matches, the loop runs out and the room keeps its floor without raising.
    for (int32_t at = 0; renderers != nullptr && at < renderers->GetLength(); ++at)
    {
        NuvraEngine::Renderer* renderer = (*renderers)[at];
        NuvraEngine::Material* own = renderer->get_material();
        // The match is exact, so a name without the suffix, or with it twice, is passed over.
        if (own == nullptr || NameOf(own) != copyName)
            continue;
        // Only the first floor renderer takes the icy look.
        renderer->set_material(icy);
        return;
    }
}

void IcyFloorModifier::OnActivate()
{
    SubscribeToSpawnGroups("OnEnemySpawned");
    RequirePlayer()->SetIcySliding(true);
}

void IcyFloorModifier::OnEnd()
{
    if (PlayerCharacter* player = Player())
        player->SetIcySliding(false);
}

void IcyFloorModifier::OnEnemySpawned(EnemyCharacter* enemy)
{
    Checked(Checked(enemy)->movement)->sliding = true;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::IcyFloorModifier, "Game", "IcyFloorModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_METHOD(OnEnemySpawned)
VORPEX_END_CLASS()
