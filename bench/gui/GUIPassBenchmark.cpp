// One GUI pass of 200 controls (100 labels and 100 buttons) in its three
// events, layout, a mouse move and repaint, through the managed GUI
// (GUI::Label and GUI::Button with plain texts and the skin's styles) against
// the same controls called on the native side directly (DoLabel and DoButton
// with the styles' records and prepared contents). Both draw through the same
// drawing seam, here one that only counts, so the ratio is what the managed
// layer costs on top of the native controls. Named "Pass200/<variant>" so the
// ratio reads against "Native".

#include "bench/Support/RatioReporter.h"
#include "bench/gui/GUIBenchmarkRuntime.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUINeighbours.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace Nuvra;

constexpr int kControls = 100; // of each kind
constexpr int32_t kEvents[] = {kGUIEventLayout, kGUIEventMouseMove, kGUIEventRepaint};

class CountingDrawing final : public GUIDrawing
{
public:
    Vector2f GetRenderTargetSize() override { return Vector2f(1280.0f, 720.0f); }
    void DrawStyle(GUIState&, const GUIStyle&, const Rectf&, ScriptingObjectPtr, bool, bool, bool, bool) override
    {
        ++m_Draws;
    }
    void DrawStyleForControl(GUIState&, const GUIStyle&, const Rectf&, ScriptingObjectPtr, int32_t, bool) override
    {
        ++m_Draws;
    }
    long m_Draws = 0;
};

struct Pass
{
    GUISharedState m_Shared;
    GUIState* m_States[kGUIDisplayCount] = {};
    ControlIDList m_IDs;
    CountingDrawing m_Drawing;
    std::vector<System::String*> m_Texts;
    std::vector<NuvraEngine::GUIContent*> m_Contents;
    const GUIStyle* m_Label = nullptr;
    const GUIStyle* m_Button = nullptr;
};

Pass* s_Pass = nullptr;

NuvraEngine::Rect RowRect(int i, float x) { return NuvraEngine::Rect(x, 3.0f * static_cast<float>(i), 100.0f, 3.0f); }
Rectf NativeRowRect(int i, float x) { return Rectf(x, 3.0f * static_cast<float>(i), 100.0f, 3.0f); }

void RunManaged(GUIState& state)
{
    for (int32_t type : kEvents)
    {
        state.m_Event->SetType(type);
        state.BeginOnGUI(s_Pass->m_IDs);
        for (int i = 0; i < kControls; ++i)
        {
            NuvraEngine::GUI::Label(RowRect(i, 0.0f), s_Pass->m_Texts[i]);
            benchmark::DoNotOptimize(NuvraEngine::GUI::Button(RowRect(i, 200.0f), s_Pass->m_Texts[i]));
        }
        state.EndOnGUI();
    }
}

void RunNative(GUIState& state)
{
    for (int32_t type : kEvents)
    {
        state.m_Event->SetType(type);
        state.BeginOnGUI(s_Pass->m_IDs);
        for (int i = 0; i < kControls; ++i)
        {
            DoLabel(state, NativeRowRect(i, 0.0f), s_Pass->m_Contents[i], *s_Pass->m_Label);
            benchmark::DoNotOptimize(DoButton(state, NativeRowRect(i, 200.0f), s_Pass->m_Contents[i], *s_Pass->m_Button));
        }
        state.EndOnGUI();
    }
}

GUIState& SetUp()
{
    if (s_Pass != nullptr)
        return *s_Pass->m_States[0];
    StartGUIBenchmarkRuntime();
    s_Pass = new Pass();
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        s_Pass->m_States[display] = new GUIState(display, s_Pass->m_Shared);
    SetGUIStates(s_Pass->m_States);
    SetGUIDrawing(&s_Pass->m_Drawing);
    NuvraEngine::Event::Internal_MakeMasterEventCurrent(0);
    GUIState& state = *s_Pass->m_States[0];
    state.m_Event->m_MousePosition = Vector2f(-10.0f, -10.0f);
    NuvraEngine::GUIUtility::ApplySkin(nullptr);
    NuvraEngine::GUISkin* skin = NuvraEngine::GUI::s_Skin;
    s_Pass->m_Label = static_cast<const GUIStyle*>(skin->get_label()->m_NativeHandle);
    s_Pass->m_Button = static_cast<const GUIStyle*>(skin->get_button()->m_NativeHandle);
    for (int i = 0; i < kControls; ++i)
    {
        System::String* text = Vorpex::NewString(("Control " + std::to_string(i)).c_str());
        s_Pass->m_Texts.push_back(text);
        s_Pass->m_Contents.push_back(NuvraEngine::GUIContent::New(text));
    }

    // Both sides draw the same: one label and one button per row in repaint.
    s_Pass->m_Drawing.m_Draws = 0;
    RunManaged(state);
    const long managed = s_Pass->m_Drawing.m_Draws;
    s_Pass->m_Drawing.m_Draws = 0;
    RunNative(state);
    if (managed != 2 * kControls || s_Pass->m_Drawing.m_Draws != managed)
    {
        std::fprintf(stderr, "managed pass drew %ld, native %ld, expected %d\n", managed, s_Pass->m_Drawing.m_Draws,
                     2 * kControls);
        std::exit(1);
    }
    return state;
}

void Pass200_Managed(benchmark::State& state)
{
    GUIState& gui = SetUp();
    for (auto _ : state)
        RunManaged(gui);
}
BENCHMARK(Pass200_Managed)->Name("Pass200/Managed")->Unit(benchmark::kMicrosecond);

void Pass200_Native(benchmark::State& state)
{
    GUIState& gui = SetUp();
    for (auto _ : state)
        RunNative(gui);
}
BENCHMARK(Pass200_Native)->Name("Pass200/Native")->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return Nuvra::RunBenchmarksWithRatios(argc, argv, {"Scan", "Native", "Plain"});
}
