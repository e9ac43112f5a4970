// The UI toolkit's panel update against references measured in the same run
// (the text layout's pair is in KiteTextBenchmark.cpp). Pairs:
//   FullRebuild500/Kite vs FullRebuild500/PlainLoop   every one of 500 quad
//                        widgets changed: each fills its geometry, the panel
//                        batches them into its draw-call buffers (the null
//                        draw backend takes them); the reference writes the
//                        same 500 quads, moved into the panel's space, into
//                        one vertex array
//   Unchanged500/Kite  vs Unchanged500/PlainLoop      the same panel's
//                        per-frame update when nothing changed, against the
//                        same plain loop (what redrawing every frame would cost)

#include "Kits/Kite/KiteTools.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "bench/Support/RatioReporter.h"
#include "bench/kite/KiteBenchScene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace KiteBench
{
// A widget that draws its rectangle in its colour.
class BenchQuad : public Kite::ToolkitWidget
{
    VORPEX_CLASS(BenchQuad, Kite::ToolkitWidget)
    void OnFill(Kite::KiteList<NuvraEngine::Vector3>* verts, Kite::KiteList<NuvraEngine::Vector2>* uvs,
                Kite::KiteList<NuvraEngine::Color32>* cols) override
    {
        const NuvraEngine::Vector4 d = get_DrawingDimensions();
        AddQuad(verts, uvs, cols, d, NuvraEngine::Vector4(0.0f, 0.0f, 1.0f, 1.0f), get_DrawColor());
    }
};
} // namespace KiteBench

VORPEX_BEGIN_CLASS(KiteBench::BenchQuad, "KiteBench", "BenchQuad", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

namespace KiteBench
{
void RegisterBenchClasses()
{
    BenchQuad::VorpexClass();
}
} // namespace KiteBench

namespace
{
using namespace Nuvra;
constexpr int32_t kWidgets = 500;

struct PlainVertex
{
    float x, y, z, u, v;
    uint8_t r, g, b, a;
};

// The engine with the managed API, and a panel of 500 quads in a 25 x 20 grid.
class PanelScene
{
public:
    PanelScene()
    {
        KiteBench::StartBenchRuntime();

        NuvraEngine::GameObject* panelObject = NuvraEngine::GameObject::New(Vorpex::NewString("Panel"));
        m_Panel = panelObject->AddComponent<Kite::ToolkitPanel>();
        for (int32_t i = 0; i < kWidgets; ++i)
        {
            NuvraEngine::GameObject* child = Kite::KiteTools::AddChild(panelObject);
            auto* quad = child->AddComponent<KiteBench::BenchQuad>();
            quad->SetDimensions(30, 20);
            child->get_transform()->set_localPosition(NuvraEngine::Vector3((i % 25) * 32.0f, (i / 25) * 22.0f, 0.0f));
        }
        Kite::ToolkitPanel::UpdateAll();
    }

    Kite::ToolkitPanel* Panel() const { return m_Panel; }

private:
    // Kept for the process: the scene lives until the program ends.
    Kite::ToolkitPanel* m_Panel;
};

PanelScene& GetScene()
{
    static PanelScene* scene = new PanelScene();
    return *scene;
}

void MarkAllChanged(Kite::ToolkitPanel* panel)
{
    for (int32_t i = 0; i < panel->widgets->get_Count(); ++i)
        (*panel->widgets)[i]->MarkChanged();
}

void FullRebuild500_Kite(benchmark::State& state)
{
    Kite::ToolkitPanel* panel = GetScene().Panel();
    for (auto _ : state)
    {
        MarkAllChanged(panel);
        Kite::ToolkitPanel::UpdateAll();
        benchmark::DoNotOptimize(panel->GetDrawCall(0)->get_VertexCount());
    }
}
BENCHMARK(FullRebuild500_Kite)->Name("FullRebuild500/Kite")->Unit(benchmark::kMicrosecond);

// The same quads written straight into one array: the rectangle of each
// widget moved by its offset in the panel, with UVs and a colour.
void WriteQuadsPlainly(std::vector<PlainVertex>& vertices)
{
    vertices.clear();
    for (int32_t i = 0; i < kWidgets; ++i)
    {
        const float ox = (i % 25) * 32.0f, oy = (i / 25) * 22.0f;
        const float left = ox - 15.0f, right = ox + 15.0f, bottom = oy - 10.0f, top = oy + 10.0f;
        vertices.push_back(PlainVertex{left, bottom, 0.0f, 0.0f, 0.0f, 255, 255, 255, 255});
        vertices.push_back(PlainVertex{left, top, 0.0f, 0.0f, 1.0f, 255, 255, 255, 255});
        vertices.push_back(PlainVertex{right, top, 0.0f, 1.0f, 1.0f, 255, 255, 255, 255});
        vertices.push_back(PlainVertex{right, bottom, 0.0f, 1.0f, 0.0f, 255, 255, 255, 255});
    }
}

void FullRebuild500_PlainLoop(benchmark::State& state)
{
    std::vector<PlainVertex> vertices;
    for (auto _ : state)
    {
        WriteQuadsPlainly(vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(FullRebuild500_PlainLoop)->Name("FullRebuild500/PlainLoop")->Unit(benchmark::kMicrosecond);

void Unchanged500_Kite(benchmark::State& state)
{
    Kite::ToolkitPanel* panel = GetScene().Panel();
    Kite::ToolkitPanel::UpdateAll();
    for (auto _ : state)
    {
        Kite::ToolkitPanel::UpdateAll();
        benchmark::DoNotOptimize(panel->get_DrawCallCount());
    }
}
BENCHMARK(Unchanged500_Kite)->Name("Unchanged500/Kite")->Unit(benchmark::kMicrosecond);

void Unchanged500_PlainLoop(benchmark::State& state)
{
    std::vector<PlainVertex> vertices;
    for (auto _ : state)
    {
        WriteQuadsPlainly(vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
}
BENCHMARK(Unchanged500_PlainLoop)->Name("Unchanged500/PlainLoop")->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // The panel scene keeps the scripting runtime and its objects to the end
    // of the process, so the runtime is started here and not torn down.
    Nuvra::RuntimeInitialize(argc, argv);
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"PlainLoop", "HarfBuzz"});
}
