// The card showcase in the arena: a row of three cards textured from its
// lists by name, a missing name leaving the texture empty, the row's scale
// for the level, and no upgrade card outside game mode 0.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/UI/Screens/CardShowcase.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Random.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Material;

class CardShowcaseTest : public CoreArenaTest
{
};

CardShowcase::TextureList* Textures(std::initializer_list<const char*> names)
{
    auto* list = New<CardShowcase::TextureList>();
    for (const char* name : names)
    {
        NuvraEngine::Texture2D* texture = NuvraEngine::Texture2D::New(2, 2);
        texture->set_name(NewString(name));
        list->Add(texture);
    }
    return list;
}

NuvraEngine::Renderer* MakeRenderer(GameObject* parent, const char* name, int32_t materials)
{
    GameObject* object = GameObject::New(NewString(name));
    object->get_transform()->set_parent(parent->get_transform());
    auto* renderer = object->AddComponent<NuvraEngine::MeshRenderer>();
    Material* base = Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    auto* list = Nuvra::Vorpex::NewArray<Material*>(materials);
    for (int32_t i = 0; i < materials; ++i)
        (*list)[i] = Material::New(base);
    renderer->set_materials(list);
    return renderer;
}

std::string NameOf(NuvraEngine::Renderer* renderer, int32_t index)
{
    NuvraEngine::Texture* texture = (*renderer->get_materials())[index]->get_mainTexture();
    return texture != nullptr ? Nuvra::Vorpex::StringToUtf8(texture->get_name()).c_str() : "none";
}

constexpr int32_t kRowSeed = 1234;

void Rows(GameArena& arena)
{
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    GameFlowController* flow = GameFlowController::get_Instance();
    for (int32_t mode : {0, 1})
    {
        flow->set_GameMode(mode);
        GameFlowController::set_CurrentLevel(mode == 0 ? 4 : 1);
        GameObject* row = GameObject::New(NewString("Showcase"));
        row->SetActive(false);
        auto* showcase = row->AddComponent<CardShowcase>();
        showcase->scaleTarget = row->get_transform();
        showcase->cardViews = New<System::Collections::Generic::List<CardShowcaseView*>>();
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* view = New<CardShowcaseView>();
            view->faceRenderer = MakeRenderer(row, "Face", 3);
            view->backRenderer = MakeRenderer(row, "Back", 1);
            showcase->cardViews->Add(view);
        }
        // Level 1 has no floor picture in the list.
        showcase->levelTextures = Textures({"CardFloor4", "CardBack1", "CardBack4"});
        showcase->kindTextures = Textures({"CardCombat0", "CardCombat1", "CardCombat2", "CardCombat3", "CardAdded",
                                           "CardRoom2", "CardRoom3"});
        showcase->frameTextures = Textures({"CardTierMarked", "CardTier0", "CardTier1", "CardTier2"});
        showcase->defaultTexture = (*Textures({"CardBlank"}))[0];
        // The row draws each card's type: a seed whose third card stays a
        // combat-type card, so it shows as the upgrade card.
        NuvraEngine::Random::set_seed(kRowSeed);
        row->SetActive(true);
        arena.StepFrames(1);
        std::string cards;
        for (int32_t i = 0; i < 3; ++i)
        {
            CardShowcaseView* view = (*showcase->cardViews)[i];
            cards += (i ? "; " : "") + NameOf(view->faceRenderer, 0) + " " + NameOf(view->faceRenderer, 1) + " " +
                     NameOf(view->faceRenderer, 2) + " / " + NameOf(view->backRenderer, 0);
        }
        const NuvraEngine::Vector3 scale = row->get_transform()->get_localScale();
        Trace("mode %d, level %d: scale %.3f %.3f %.0f; %s", mode, GameFlowController::get_CurrentLevel(), scale.x,
              scale.y, scale.z, cards.c_str());
        NuvraEngine::Object::Destroy(row);
        arena.StepFrames(1);
    }
}

TEST_F(CardShowcaseTest, CardsTakeTheirTexturesByNameAndTheRowScalesByLevel)
{
    const ArenaRun run = Run(&Rows);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 2u) << ::testing::PrintToString(run.m_Trace);
    // Level 4: 2.925; the first card is a start card (its frame), the third
    // the upgrade card.
    const std::string& four = run.m_Trace[0];
    EXPECT_NE(four.find("mode 0, level 4: scale 2.925 2.925 1; CardFloor4 "), std::string::npos) << four;
    EXPECT_NE(four.find(" CardTierMarked / CardBack4;"), std::string::npos) << four;
    EXPECT_NE(four.find("; CardFloor4 CardAdded CardBlank / CardBack4"), std::string::npos) << four;
    // Level 1 is missing from the floor pictures: no texture; and outside
    // game mode 0 no card is an upgrade card.
    const std::string& one = run.m_Trace[1];
    EXPECT_NE(one.find("mode 1, level 1: scale 3.500 3.500 1; none "), std::string::npos) << one;
    EXPECT_EQ(one.find("CardAdded"), std::string::npos) << one;
}
} // namespace
} // namespace Game::Testing
