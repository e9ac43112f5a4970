// The label helpers with style modifiers through the real GUI passes: an
// empty list draws what the engine's label draws, modifiers run before in
// order, then the draw, then after in the same order, all on one style
// (the skin's own label style when none is given), and a null list or a
// call outside the GUI pass fails with the engine's errors.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Remap/RemapArena.h"

#include "Game/World/DevTools/ModifiedLabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

// Draws labels inside the GUI pass through a probe with three modes and compares what each one
// leaves behind. The scenario sets the probe's mode and modifier list, steps a frame, then reads
// either the drawn control or the recorded calls. Modifiers write into the vector that s_Calls
// points to. The probe clears that pointer after one GUI event, so it has to be set again before
// another recording. The test reads the four traced lines in order.
std::vector<std::string>* s_Calls = nullptr;
NuvraEngine::GUIStyle* s_SeenStyle = nullptr;
bool s_SameStyle = true;

class RecordingModifier : public System::Object, public ILabelModifier
{
    VORPEX_CLASS(RecordingModifier, System::Object)
public:
    void BeforeDraw(NuvraEngine::GUIStyle* style) override { Record("before", style); }
    void AfterDraw(NuvraEngine::GUIStyle* style) override { Record("after", style); }
    void Record(const char* when, NuvraEngine::GUIStyle* style)
    {
        // Without a vector the modifiers stay silent. This covers later GUI events of the recorded
        // frame, after the probe has cleared the pointer.
        if (s_Calls == nullptr)
            return;
        // The first style seen becomes the reference for the later calls. The flag is and-ed with
        // its own old value, so a single differing style keeps it false.
        if (s_SeenStyle == nullptr)
            s_SeenStyle = style;
        s_SameStyle = s_SameStyle && style == s_SeenStyle;
        s_Calls->push_back(std::string(when) + " M" + std::to_string(number));
    }
    int32_t number;
};

// Draws one label each GUI event: the engine's own (mode 0), the helper
// with the modifier list (mode 1), the helper with a null list (mode 2).
class LabelProbe : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LabelProbe, NuvraEngine::ScriptBehaviour)
public:
    void OnGUI()
    {
        const NuvraEngine::Rect where(40.0f, 30.0f, 200.0f, 24.0f);
        if (mode == 0)
        {
            NuvraEngine::GUI::Label(where, NewString("Probe"));
            return;
        }
        if (mode == 1)
        {
            // The skin's label style is read before the helper runs, which puts this entry ahead
            // of the modifiers' entries.
            if (s_Calls != nullptr && s_Calls->empty())
                s_Calls->push_back(NuvraEngine::GUI::get_skin()->get_label() != nullptr ? "skin read" : "no skin");
            ModifiedLabel::Label(where, NewString("Probe"), modifiers);
            if (s_Calls != nullptr)
            {
                // Compared by pointer: a copy of the skin's style with equal settings would still
                // read "another style".
                s_Calls->push_back(s_SeenStyle == NuvraEngine::GUI::get_skin()->get_label() ? "skin style itself"
                                                                                           : "another style");
                s_Calls = nullptr; // one event's calls are the story
            }
            return;
        }
        // Kept in a static so the scenario can read it once the frame is over; if several events
        // run in that frame, the last result stays.
        nullListError = Raised([] { ModifiedLabel::Label(NuvraEngine::Rect(0, 0, 10, 10), NewString("x"), nullptr); });
    }
    int32_t mode;
    ModifiedLabel::ModifierList* modifiers;
    static inline std::string nullListError;
};
} // namespace
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::RecordingModifier, "Tests", "RecordingModifier",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(number, kFieldPublic)
    VORPEX_IMPLEMENTS(Game::ILabelModifier)
    VORPEX_METHOD_EX("AfterDraw", &Self::AfterDraw, kMethodPublic | kMethodVirtual | kMethodFinal)
    VORPEX_METHOD_EX("BeforeDraw", &Self::BeforeDraw, kMethodPublic | kMethodVirtual | kMethodFinal)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::LabelProbe, "Tests", "LabelProbe", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(mode, kFieldPublic)
    VORPEX_FIELD(modifiers, kFieldPublic)
    VORPEX_METHOD(OnGUI)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
void RegisterProbes()
{
    RegisterArenaScripts();
    RecordingModifier::VorpexClass();
    LabelProbe::VorpexClass();
}

// A missing control gives "nothing", and two frames without a label would then compare equal. The
// test therefore also asks for the text "(Probe at".
std::string Shown(const RemapArena& gui)
{
    const DrawnControl* label = gui.Find("Probe");
    if (label == nullptr)
        return "nothing";
    char text[96];
    std::snprintf(text, sizeof text, "Probe at %g %g %g %g", label->m_X, label->m_Y, label->m_Width, label->m_Height);
    return text;
}

void Modifiers(GameArena& arena)
{
    RemapArena gui(arena);
    LabelProbe* probe = NuvraEngine::GameObject::New(NewString("Probe"))->AddComponent<LabelProbe>();
    // The list has to exist before mode 1 draws, because a null list raises. The mode still has
    // its starting value 0 here, so the first frame draws the engine's label as the reference.
    probe->modifiers = Nuvra::Vorpex::New<ModifiedLabel::ModifierList>();
    gui.Frame();
    const std::string engine = Shown(gui);
    probe->mode = 1;
    gui.Frame();
    Trace("empty list draws as the engine: %d (%s)", Shown(gui) == engine ? 1 : 0, engine.c_str());

    for (int32_t number = 1; number <= 3; ++number)
    {
        RecordingModifier* modifier = Nuvra::Vorpex::New<RecordingModifier>();
        modifier->number = number;
        probe->modifiers->Add(modifier);
    }
    std::vector<std::string> calls;
    // Set just before the frame to be recorded. The vector is a local, and the probe drops the
    // pointer during that frame, before the vector goes out of scope.
    s_Calls = &calls;
    gui.Frame();
    std::string story;
    for (const std::string& call : calls)
        story += call + "; ";
    Trace("%ssame style %d", story.c_str(), s_SameStyle ? 1 : 0);

    probe->mode = 2;
    gui.Frame();
    Trace("null list: %s", LabelProbe::nullListError.c_str());
    // Called straight from the scenario with the filled list, so the error here cannot come from a
    // null list.
    Trace("outside the GUI pass: %s",
          Raised([&] { ModifiedLabel::Label(NuvraEngine::Rect(0, 0, 10, 10), NewString("x"), probe->modifiers); })
              .c_str());
}

TEST_F(CoreArenaTest, ModifiedLabelRunsItsModifiersAroundTheEnginesOwnLabel)
{
    const ArenaRun run = Run(&Modifiers, &RegisterProbes);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    // Cuts the frame number in front of a trace line: "3 null list: x" becomes "null list: x".
    auto line = [&](size_t i) { return run.m_Trace[i].substr(run.m_Trace[i].find(' ') + 1); };
    EXPECT_EQ(line(0).rfind("empty list draws as the engine: 1 (Probe at", 0), 0u) << line(0);
    EXPECT_EQ(line(1), "skin read; before M1; before M2; before M3; after M1; after M2; after M3; skin style itself; "
                       "same style 1");
    EXPECT_EQ(line(2), "null list: System.NullReferenceException");
    EXPECT_EQ(line(3), "outside the GUI pass: System.ArgumentException");
}
} // namespace
} // namespace Game::Testing
