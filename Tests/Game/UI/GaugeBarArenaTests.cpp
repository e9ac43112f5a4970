// The enemies' gauge bar in the running arena, on the test content's
// ordinary bar prefab (thresholds 0.5 and 0.25, authored half full in grey):
// fills clamp, a fill on a threshold keeps the upper band, the material
// changes only with the band, and emptying and refreshing.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Progression/Balance/BalanceSettings.h"
#include "Game/UI/GaugeBar.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

#include <functional>
#include <limits>
#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;

void Fills(GameArena& arena)
{
    FakeServices fakes;
    MakeCore({.m_FlowController = true});
    NuvraEngine::Object::Instantiate(NuvraEngine::Resources::Load<GameObject>(NewString("Enemies/Balance")));
    auto* made = static_cast<GameObject*>(
        NuvraEngine::Object::Instantiate(BalanceSettings::get_Instance()->LifeBarSmall));
    GaugeBar* gauge = made->GetComponent<GaugeBar>();
    NuvraEngine::Material* material = gauge->barRenderer->get_material();
    const auto state = [&](const std::string& step)
    {
        const NuvraEngine::Color tint = material->GetColor(NewString("_Color"));
        Trace("%s: scale %g, band %d, tint %.2f,%.2f,%.2f", step.c_str(),
              static_cast<double>(gauge->bar->get_transform()->get_localScale().x), gauge->band,
              static_cast<double>(tint.r), static_cast<double>(tint.g), static_cast<double>(tint.b));
    };
    for (const float fill : {1.5f, 0.5f, 0.49f, 0.25f, 0.24f, -1.0f})
    {
        gauge->SetFill(fill);
        state("fill " + std::to_string(fill).substr(0, 5));
    }
    gauge->SetEmpty();
    state("empty");
    // Band 2 again: the material is left as it is now.
    material->SetColor(NewString("_Color"), NuvraEngine::Color(0.0f, 0.0f, 1.0f, 1.0f));
    gauge->SetFill(0.1f);
    state("fill 0.1 after empty");
    gauge->Refresh();
    state("refreshed");
    // A NaN fill (a zero maximum upstream) counts as empty, not as a NaN scale.
    gauge->SetFill(std::numeric_limits<float>::quiet_NaN());
    state("fill NaN");

    Trace("bands of 0.25, 0.5, 0.75: %d %d %d", gauge->GetBand(0.25f), gauge->GetBand(0.5f),
          gauge->GetBand(0.75f));
    gauge->SetMarkerShown(false, false);
    gauge->marker = GameObject::New(NewString("Marker"));
    gauge->SetMarkerShown(true, false);
    const bool hidden = !gauge->marker->get_activeSelf();
    gauge->SetMarkerShown(true, true);
    Trace("marker: hidden %d, shown %d", hidden, gauge->marker->get_activeSelf());
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, GaugeBarFillsClampAndRecolourOnlyWhenTheirBandChanges)
{
    const ArenaRun run = Run(&Fills);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 fill 1.500: scale 1, band 0, tint 0.50,0.50,0.50",
        "0 fill 0.500: scale 0.5, band 0, tint 0.50,0.50,0.50",
        "0 fill 0.490: scale 0.49, band 1, tint 0.95,0.80,0.10",
        "0 fill 0.250: scale 0.25, band 1, tint 0.95,0.80,0.10",
        "0 fill 0.240: scale 0.24, band 2, tint 0.90,0.15,0.10",
        "0 fill -1.00: scale 0, band 2, tint 0.90,0.15,0.10",
        "0 empty: scale 0.05, band 2, tint 0.90,0.15,0.10",
        "0 fill 0.1 after empty: scale 0.1, band 2, tint 0.00,0.00,1.00",
        "0 refreshed: scale 1, band 0, tint 0.20,0.90,0.20",
        "0 fill NaN: scale 0, band 2, tint 0.90,0.15,0.10",
        "0 bands of 0.25, 0.5, 0.75: 1 0 0",
        "0 marker: hidden 1, shown 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
