/*
 * Turns spawned enemies golden through a spawn subscription made at activation: each arrival gets
 * a flag in its settings and a material swap effect. Nothing here takes either back, so the class
 * has no end step.
 */
#include "Game/Progression/Modifiers/GoldenEnemiesModifier.h"

#include "Game/Combat/Effects/VisualEffects.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Enemies/Character/EnemySettings.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/World/Tuning/RunTuning.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
System::String* GoldenEnemiesModifier::GetName() { return Nuvra::Vorpex::NewString("GoldenEnemies"); }

// The handler is passed by name, so the string must match the method and its registration below.
void GoldenEnemiesModifier::OnActivate() { SubscribeToSpawnGroups("OnEnemySpawned"); }

void GoldenEnemiesModifier::OnEnemySpawned(EnemyCharacter* enemy)
{
    // Checked raises on a null enemy, so the later use of enemy needs no test of its own.
    Checked(Checked(enemy)->settings)->set_Golden(true);
    NuvraEngine::Material* golden = Checked(RequireSettings()->goldenMaterial);
    // Untimed: the enemy wears the material until it dies.
    enemy->RegisterHitEffect(
        MaterialSwapEffect::New(Nuvra::Vorpex::NewString(kGoldenEffectName), golden, 0.0f), false, false);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GoldenEnemiesModifier, "Game", "GoldenEnemiesModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_METHOD(OnEnemySpawned)
VORPEX_END_CLASS()
