#pragma once
// What the evasive behaviours' arena tests share: the game's main scene
// with the strike tests' 12 x 12 path grid round the origin, an enemy whose
// selection is paused with two renderers of their own materials, and how
// its body reads as text.

#include "Tests/Game/Enemies/Strikes/StrikeFixtures.h"

#include "Game/Enemies/Character/EnemyClassState.h"
#include "Game/Enemies/Character/EnemySettings.h"

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

#include <string>

namespace Game::Testing
{
class EvasiveArenaTest : public GameContentArenaTest<EvasiveArenaTest>
{
public:
    static constexpr const char* kBundleName = "evasive-behaviours";
};

inline NuvraEngine::Material* NamedMaterial(const char* name)
{
    NuvraEngine::Material* material = NuvraEngine::Material::New(NuvraEngine::Shader::Find(Nuvra::Vorpex::NewString("Unlit/Texture")));
    material->set_name(Nuvra::Vorpex::NewString(name));
    return material;
}

// A renderer on a new child of the enemy's object wearing the material.
inline NuvraEngine::Renderer* AddLook(NuvraEngine::GameObject* object, const char* name, NuvraEngine::Material* material)
{
    NuvraEngine::Renderer* renderer = Child(object, name)->AddComponent<NuvraEngine::MeshRenderer>();
    renderer->set_material(material);
    return renderer;
}

// The names of the enemy's renderers' materials, space-separated.
inline std::string Looks(EnemyCharacter* enemy)
{
    std::string text;
    System::Collections::Generic::List<NuvraEngine::Renderer*>* renderers = enemy->get_Renderers();
    for (int32_t at = 0; renderers != nullptr && at < renderers->GetCount(); ++at)
    {
        NuvraEngine::Material* material = (*renderers)[at]->get_sharedMaterial();
        text += (text.empty() ? "" : " ") +
                (NuvraEngine::Object::op_Implicit(material) ? Utf8(material->get_name()) : std::string("none"));
    }
    return text;
}

inline bool Registered(EnemyCharacter* enemy)
{
    System::Collections::Generic::List<EnemyCharacter*>* enemies = EntityRegistry::get_Instance()->GetEnemies();
    for (int32_t at = 0; at < enemies->GetCount(); ++at)
        if ((*enemies)[at] == enemy)
            return true;
    return false;
}

// The scene, the grid scanned, the player standing at `at` facing +z.
inline PlayerCharacter* EvasiveScene(GameArena& arena, NuvraEngine::Vector3 at)
{
    EnemyClassState::ResetForTests();
    arena.StepFrames(1);
    PlayerCharacter* player = ArenaPlayer(at);
    player->get_transform()->set_rotation(NuvraEngine::Quaternion::get_identity());
    PlaceStrikeGrid();
    arena.StepFrames(1);
    Waypath::WaypathCore::active->Scan();
    return player;
}
} // namespace Game::Testing
