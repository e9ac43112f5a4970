// The player's body material in the running arena: the priority stack
// over the normal stack over the default material, a double push removed
// once, a timed removal after a removal by hand, renderers of one, two and
// three slots, and the skin choice wrapping and falling back when locked.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Player/InputController.h"
#include "Game/Player/PlayerCharacter.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using Nuvra::Vorpex::NewString;

struct UnlockedSkins : FakeProgression
{
    bool IsSkinSetUnlocked(int32_t) override { return m_Unlocked; }
    bool m_Unlocked = true;
};

Material* MakeMaterial(Material* base, const char* name)
{
    Material* material = Material::New(base);
    material->set_name(NewString(name));
    return material;
}

void Stacks(GameArena& arena)
{
    FakeServices fakes;
    UnlockedSkins progression;
    progression.m_CharactersToSpawn = 1;
    SetProgressionServices(&progression);
    GameObject::New(NewString("Input"))->AddComponent<InputController>();
    MakeCore({.m_PersistentRoot = true, .m_FlowController = true});
    PlayerCharacter* player = EntityRegistry::get_Instance()->GetPlayer();
    arena.StepFrames(1);
    // Three body parts: renderers of one, two and three slots.
    Material* base = Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    Material* body = MakeMaterial(base, "Body");
    Material* trim = MakeMaterial(base, "Trim");
    player->bodyParts = Nuvra::Vorpex::New<System::Collections::Generic::List<GameObject*>>();
    for (int slots = 1; slots <= 3; ++slots)
    {
        GameObject* part = GameObject::New(NewString("Part"));
        player->bodyParts->Add(part);
        System::ArrayOf<Material*>* installed = Nuvra::Vorpex::NewArray<Material*>(slots);
        for (int slot = 0; slot < slots; ++slot)
            (*installed)[slot] = slots == 1 ? body : trim;
        part->AddComponent<NuvraEngine::MeshRenderer>()->set_sharedMaterials(installed);
    }
    player->FindBodyRenderers();
    player->defaultMaterial = body;
    Material* dash = MakeMaterial(base, "Dash");
    Material* flash = MakeMaterial(base, "Flash");
    // What the one- and two-slot renderers show after each change, read
    // back from the renderers themselves.
    const auto slotNames = [&](int32_t part) {
        System::ArrayOf<Material*>* slots =
            static_cast<NuvraEngine::Renderer*>((*player->bodyRenderers)[part])->get_sharedMaterials();
        std::string names;
        for (int32_t slot = 0; slot < slots->GetLength(); ++slot)
            names += (slot == 0 ? "" : " ") + Utf8((*slots)[slot]->get_name());
        return names;
    };
    std::string observed;
    const auto observe = [&] { observed += " [" + slotNames(0) + "] [" + slotNames(1) + "]"; };
    const auto shown = [&](const char* what) {
        System::ArrayOf<Material*>* three =
            static_cast<NuvraEngine::Renderer*>((*player->bodyRenderers)[2])->get_sharedMaterials();
        Trace("%s:%s, three slots kept %d", what, observed.empty() ? " nothing" : observed.c_str(),
              (*three)[0] == trim && (*three)[1] == trim && (*three)[2] == trim);
        observed.clear();
    };
    player->RefreshMaterial();
    observe();
    shown("default");
    player->PushMaterial(dash, 0.0f);
    observe();
    player->PushMaterial(dash, 0.0f);
    observe();
    player->RemoveMaterial(dash);
    observe();
    shown("dash twice, removed once");
    player->PushPriorityMaterial(flash, 0.0f);
    observe();
    player->PushMaterial(body, 0.0f);
    observe();
    shown("flash over the stack");
    player->RemovePriorityMaterial(flash);
    observe();
    player->RemoveMaterial(body);
    observe();
    player->RemoveMaterial(dash);
    observe();
    shown("back to the default");
    Trace("stack %d", player->materialStack->GetCount());
    // A timed removal finds the material removed by hand already: nothing
    // else goes.
    player->PushMaterial(flash, 0.1f);
    player->RemoveMaterial(flash);
    arena.StepFrames(12);
    Trace("after the timed removal: stack %d, top %s", player->materialStack->GetCount(),
          Utf8((*player->materialStack)[player->materialStack->GetCount() - 1]->get_name()).c_str());
    // A destroyed material on top is dropped when met.
    player->PushMaterial(dash, 0.0f);
    NuvraEngine::Object::DestroyImmediate(dash);
    player->RefreshMaterial();
    observe();
    shown("destroyed top");

    // Skins: three textures; -1 wraps to 2, next wraps to 0, previous back.
    player->skinTextures = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Texture*>>();
    for (int index = 0; index < 3; ++index)
        player->skinTextures->Add(NuvraEngine::Texture2D::New(2, 2));
    player->SelectSkin(-1);
    Trace("select -1: %d, texture %d", player->get_SkinIndex(),
          body->get_mainTexture() == (*player->skinTextures)[2]);
    player->NextSkin();
    Trace("next: %d", player->get_SkinIndex());
    player->PreviousSkin();
    Trace("previous: %d, stored %d", player->get_SkinIndex(), progression.m_Ints["Skin0"]);
    progression.m_Unlocked = false;
    player->SelectSkin(1);
    Trace("locked: %d", player->get_SkinIndex());
    SetProgressionServices(&fakes.m_Progression);
}

TEST_F(CoreArenaTest, ThePriorityStackWinsADoublePushLeavesOneCopyAndThreeSlotRenderersKeepTheirMaterials)
{
    const ArenaRun run = Run(&Stacks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 default: [Body] [Body Trim], three slots kept 1",
        "1 dash twice, removed once: [Dash] [Dash Trim] [Dash] [Dash Trim] [Dash] [Dash Trim], three slots kept 1",
        "1 flash over the stack: [Flash] [Flash Trim] [Flash] [Flash Trim], three slots kept 1",
        // Removing Body takes its first copy, the default at the bottom; the
        // pushed copy then is the default shown at the end.
        "1 back to the default: [Body] [Body Trim] [Body] [Body Trim] [Body] [Body Trim], three slots kept 1",
        "1 stack 1",
        "13 after the timed removal: stack 1, top Body",
        "13 destroyed top: [Body] [Body Trim], three slots kept 1",
        "13 select -1: 2, texture 1",
        "13 next: 0",
        "13 previous: 2, stored 2",
        "13 locked: 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
