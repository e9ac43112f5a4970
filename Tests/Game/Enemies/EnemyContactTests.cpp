// What an enemy's touch does to the player and the decoy, the contact
// flash (also when two flashes overlap), and the out-of-bounds kills of
// enemies that move a separate body.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Enemies/EnemySpawn.h"

#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemyHealth.h"
#include "Game/Enemies/Character/EnemyMovement.h"
#include "Game/Enemies/EnemyCharacter.h"
#include "Game/Player/Dash/LootDropper.h"
#include "Game/Player/PlayerCharacter.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cstdio>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

PlayerCharacter* MakePlayer(FakeServices& fakes, GameArena& arena)
{
    fakes.m_Progression.m_CharactersToSpawn = 1;
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    EnemyClassState::ResetForTests();
    arena.StepFrames(2);
    return EntityRegistry::get_Instance()->GetPlayer();
}

NuvraEngine::Material* NamedMaterial(const char* name)
{
    NuvraEngine::Material* material = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    material->set_name(NewString(name));
    return material;
}

// An enemy whose touch hurts (3 damage + 1 bonus), 0.6 units round, with a
// skin the flash replaces; only the test's calls check its contacts.
EnemyCharacter* Toucher(const char* name, Vector3 at, NuvraEngine::Material* skin)
{
    EnemyCharacter* enemy = Spawn(name, [&](EnemyCharacter* made) {
        GameObject* object = made->get_gameObject();
        object->get_transform()->set_position(at);
        auto* hit = Child(object, "Hit")->AddComponent<NuvraEngine::CapsuleCollider>();
        hit->set_isTrigger(true);
        hit->set_radius(0.6f);
        Child(object, "Skin")->AddComponent<NuvraEngine::MeshRenderer>()->set_material(skin);
        made->movement->contactDamage = true;
    });
    enemy->isEnabled = false;
    enemy->settings->set_Damage(3);
    enemy->bonusDamage = 1;
    return enemy;
}

std::string Look(EnemyCharacter* enemy)
{
    return Utf8((*enemy->renderers)[0]->get_sharedMaterial()->get_name());
}

void Contacts(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(fakes, arena);
    const Vector3 at = player->get_transform()->get_position();
    // Enough health for every touch, and no grace time between them.
    player->maxHealth = 20;
    player->health = 20;
    player->hitInvulnerabilityTime = 0.0f;
    NuvraEngine::Material* skin = NamedMaterial("Skin");
    NuvraEngine::Material* flash = NamedMaterial("Flash");
    GameObject::New(NewString("Effects"))->AddComponent<EffectSpawner>();
    GameObject* spark = GameObject::New(NewString("Spark"));

    // Five units above the player: the player is touched in the ground plane.
    EnemyCharacter* above = Toucher("Above", at + Vector3(0.3f, 5.0f, 0.0f), skin);
    above->movement->contactEffect = true;
    above->movement->contactEffectPrefab = spark;
    above->movement->contactFlash = true;
    above->movement->contactFlashTime = 0.2f;
    above->movement->contactMaterial = flash;
    const int32_t before = player->get_Health();
    above->CheckContact();
    GameObject* copy = GameObject::Find(NewString("Spark(Clone)"));
    const Vector3 effectAt = copy != nullptr ? copy->get_transform()->get_position() - at : Vector3(-1, -1, -1);
    Trace("touched from above: health -%d, effect at (%.1f, %.1f, %.1f), look %s", before - player->get_Health(),
          effectAt.x, effectAt.y, effectAt.z, Look(above).c_str());

    // A second flash 0.1 s into the first keeps the saved skin and restarts
    // the wait: the skin comes back 0.2 s after the second.
    arena.StepFrames(6);
    above->OnContact(player->get_gameObject());
    arena.StepFrames(9);
    const std::string during = Look(above);
    arena.StepFrames(6);
    Trace("overlapping flashes: after the first's time %s, after the second's %s", during.c_str(),
          Look(above).c_str());

    // An invulnerable player is not hurt and gets no effect.
    player->isInvulnerable = true;
    // The effects shown so far put away, so a new one would be found.
    while (GameObject* shown = GameObject::Find(NewString("Spark(Clone)")))
        shown->SetActive(false);
    const int32_t guarded = player->get_Health();
    above->CheckContact();
    Trace("invulnerable: health -%d, new effect %d", guarded - player->get_Health(),
          GameObject::Find(NewString("Spark(Clone)")) != nullptr);
    player->isInvulnerable = false;

    // The decoy is touched by the distance in space.
    GameObject* decoy = GameObject::New(NewString("Decoy"));
    decoy->get_transform()->set_position(at + Vector3(20.0f, 0.0f, 0.0f));
    LootDropper* dropper = decoy->AddComponent<LootDropper>();
    dropper->dropsPerHit = 1;
    dropper->dropCap = 100;
    EntityRegistry::get_Instance()->set_DecoyTarget(decoy);
    EnemyCharacter* beside = Toucher("Beside", at + Vector3(20.4f, 0.0f, 0.0f), skin);
    EnemyCharacter* overhead = Toucher("Overhead", at + Vector3(20.3f, 3.0f, 0.0f), skin);
    beside->CheckContact();
    const float afterBeside = dropper->dropCounter;
    overhead->CheckContact();
    Trace("decoy: touched beside %.0f, overhead %.0f", afterBeside, dropper->dropCounter - afterBeside);
}

TEST_F(CoreArenaTest, TheTouchHurtsThePlayerInTheGroundPlaneAndTheDecoyInSpaceAndFlashesOnce)
{
    const ArenaRun run = Run(&Contacts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "2 touched from above: health -4, effect at (0.0, 1.5, 0.0), look Flash (Instance)",
        "23 overlapping flashes: after the first's time Flash (Instance), after the second's Skin (Instance)",
        "23 invulnerable: health -0, new effect 0",
        "23 decoy: touched beside 1, overhead 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// An enemy moving a separate body, with its root and body placed relative
// to the player (a missing place: no root or no body).
struct Stray
{
    const char* name;
    bool ownRoot;
    bool destroyedRoot;
    float rootAt;
    bool hasBody;
    float bodyAt;
};

void OutOfBounds(GameArena& arena)
{
    FakeServices fakes;
    PlayerCharacter* player = MakePlayer(fakes, arena);
    const Vector3 at = player->get_BodyTransform()->get_position();
    const Stray strays[] = {
        {"OwnRoot", true, false, 0.0f, true, 1.0f},
        {"LostRoot", false, true, 0.0f, true, 50.0f},
        {"FarBody", false, false, 2.0f, true, 14.0f},
        {"BodyFromPlayer", false, false, 36.0f, true, 45.0f},
        {"RootFromPlayer", false, false, 45.0f, true, 36.0f},
        {"NoBody", false, false, 45.0f, false, 0.0f},
        {"Inside", false, false, 3.0f, true, 4.0f},
    };
    std::vector<EnemyCharacter*> made;
    for (const Stray& stray : strays)
    {
        made.push_back(Spawn(stray.name, [&](EnemyCharacter* enemy) {
            enemy->externalBody = true;
            enemy->get_transform()->set_position(at);
            if (!stray.ownRoot)
            {
                GameObject* root = GameObject::New(NewString("Root"));
                root->get_transform()->set_position(at + Vector3(stray.rootAt, 0.0f, 0.0f));
                enemy->settings->root = root;
            }
            if (stray.hasBody)
            {
                GameObject* body = GameObject::New(NewString("Body"));
                body->get_transform()->set_position(at + Vector3(stray.bodyAt, 0.0f, 0.0f));
                auto* rigidbody = body->AddComponent<NuvraEngine::Rigidbody>();
                rigidbody->set_useGravity(false);
                enemy->movement->externalRigidbody = rigidbody;
            }
        }));
        // Lost after the set-up, which would have taken the enemy itself.
        if (stray.destroyedRoot)
            NuvraEngine::Object::DestroyImmediate(made.back()->settings->root, false);
    }
    arena.StepFrames(1);
    std::string fates;
    for (EnemyCharacter* enemy : made)
    {
        char text[96];
        std::snprintf(text, sizeof text, "%s %s %.0f; ", Utf8(enemy->get_gameObject()->get_name()).c_str(),
                      enemy->get_IsDead() ? "dead" : "alive", enemy->health->current);
        fates += text;
    }
    Trace("%s", fates.c_str());
}

TEST_F(CoreArenaTest, EnemiesWhoseSeparateBodyStraysAreKilledAndEveryCheckThatCanRunStillRuns)
{
    const ArenaRun run = Run(&OutOfBounds);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "3 OwnRoot dead 0; LostRoot dead 0; FarBody dead 0; BodyFromPlayer dead 0; "
        "RootFromPlayer dead 0; NoBody dead 0; Inside alive 0; ",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // The root's loss does not stop the body's check against the player.
    const std::vector<std::string> errors = {
        "2 error OwnRoot: root missing, killed",
        "2 error LostRoot: root missing, killed",
        "2 error LostRoot: body 50.00 from the player, killed",
        "2 error FarBody: body 12.00 from its root, killed",
        "2 error BodyFromPlayer: body 45.00 from the player, killed",
        "2 error RootFromPlayer: root 45.00 from the player, killed",
        "2 error NoBody: root 45.00 from the player, killed",
    };
    EXPECT_EQ(ScenarioLog(run), errors);
}
} // namespace
} // namespace Game::Testing
