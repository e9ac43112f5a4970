// Localisation, the game's label and its font switcher in the running
// arena: the two-language table of the test content with its platform,
// quoted, multi-line, repeated and comment rows, the single-language asset
// and the fall-backs, the stored language and its broadcast, and labels of
// the label prefab laid out with the built-in dynamic font.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Items/ItemAsset.h"
#include "Game/Progression/SaveStore.h"
#include "Game/UI/ItemTextUtil.h"
#include "Game/UI/Panels/Stats/LocalizedLabel.h"
#include "Game/UI/Toolkit/LanguageFontSwitcher.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/LanguageFontTable.h"
#include "Kits/Kite/KiteList.h"
#include "Kits/Kite/Text/KiteText.h"
#include "Kits/Kite/Text/UIFont.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitRoot.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/Platform/Screen.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"

#include <cstring>
#include <string>
#include <vector>

namespace Game::Testing
{
// Writes what the tests listen to into the trace: the localisation
// broadcast per object, the flow's language-changed event, and warning and
// plain log lines.
class LocalizeRecorder : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LocalizeRecorder, NuvraEngine::ScriptBehaviour)
public:
    // The traced name is that of the object the component sits on, so the order of the trace lines
    // shows which child the broadcast reached first.
    void OnLocalize() { Trace("%s heard the language", Utf8(get_gameObject()->get_name()).c_str()); }
    static void LanguageChanged() { Trace("language changed to %s", Utf8(Localization::GetLanguage()).c_str()); }
    // Matches the five-parameter post-fill callback and is static, so its delegate carries no
    // target. It keeps the start index and the vertex count at the moment of the call, because the
    // scenario can only read them once the fill has returned.
    static void PostFill(Kite::ToolkitWidget*, int32_t start, Kite::KiteList<NuvraEngine::Vector3>* verts,
                         Kite::KiteList<NuvraEngine::Vector2>*, Kite::KiteList<NuvraEngine::Color32>*)
    {
        s_Start = start;
        s_Total = verts->get_Count();
    }
    // Both values stay at -1 until a post-fill callback has run, which tells "not called" apart
    // from a range that starts at 0.
    inline static int32_t s_Start = -1;
    inline static int32_t s_Total = -1;
    // Only warnings and plain lines go into the trace. Other types are dropped here, and the tests
    // look for errors through ScenarioLog instead.
    static void Heard(System::String* message, System::String*, NuvraEngine::LogType type)
    {
        if (type == NuvraEngine::LogType::Warning || type == NuvraEngine::LogType::Log)
            Trace("%s: %s", type == NuvraEngine::LogType::Warning ? "warning" : "log", Utf8(message).c_str());
    }
};

namespace
{
using Nuvra::Vorpex::NewString;

System::String* S(const char* text)
{
    return NewString(text);
}

// Puts the scenario into a known language. Preferences are wiped first, then the language is
// written to a fresh save store, and Localization is reset last so that the next look-up starts
// from the stored value. Call it before LoadTable: the table's column is picked by the stored
// language, and Fallbacks therefore loads the table again after each switch that needs it.
SaveStore* MakeStore(const char* language)
{
    NuvraEngine::PlayerPrefs::DeleteAll();
    SaveStore* store = NuvraEngine::GameObject::New(S("Save Store"))->AddComponent<SaveStore>();
    SaveStore::SetString(S("language"), language != nullptr ? S(language) : nullptr, false);
    Localization::Reset();
    return store;
}

// Only messages logged after this call reach the trace, so where a scenario calls it decides which
// lines its expectation must list. The method is looked up by name and by its three parameters,
// and the null target goes with a static method.
void ListenToLog()
{
    NuvraEngine::Application::add_logMessageReceived(static_cast<NuvraEngine::Application::LogCallback*>(
        Nuvra::Vorpex::NewDelegate(NuvraEngine::Application::LogCallback::VorpexClass(), nullptr,
                                   LocalizeRecorder::VorpexClass()->FindMethod("Heard", 3, 0))));
}

// Gives null when the resource is not a text asset, because the cast is checked at run time.
NuvraEngine::TextAsset* TestTable()
{
    return dynamic_cast<NuvraEngine::TextAsset*>(NuvraEngine::Resources::Load(S("Localization/Table")));
}

// The length comes from strlen, so the terminating zero is not part of the array and the table
// parser sees just the text's bytes.
System::ArrayOf<uint8_t>* Bytes(const char* text)
{
    auto* bytes = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(std::strlen(text)));
    std::memcpy(bytes->GetData(), text, std::strlen(text));
    return bytes;
}

// Format takes an array of objects, so a plain integer has to be boxed before it can be an
// argument.
System::Object* BoxInt(int32_t value)
{
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<int32_t>(), &value);
}

// Line breaks written as "\n", one trace line per look-up.
void TraceGet(const char* key)
{
    std::string text = Utf8(Localization::Get(S(key)));
    // The search resumes two characters on, behind the backslash and the "n" just written. In
    // "zwei", line break, "Zeilen" the break is at 4, the replacement fills 4 and 5, and the
    // search goes on at 6.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\\n");
    Trace("get '%s' = '%s'", key, text.c_str());
}

// Runs the parser and the look-ups on the German column. The log listener is attached before the
// first load because the warning about the repeated key is raised while the table is being read.
void TableLookups(GameArena&)
{
    MakeStore("de");
    ListenToLog();
    // A header with the key column alone names no language, so the load is expected to report 0
    // even though a data row follows.
    Trace("one-cell header loads %d", Localization::LoadTable(Bytes("KEY\nx,y\n")));
    Trace("table loads %d", Localization::LoadTable(TestTable()));
    // The keys cover a platform row, a plain row, an unknown key that answers itself, a cell with
    // a comma, one with quotes, one with a line break, and a repeated key whose later row wins.
    for (const char* key : {"title", "menu", "missing", "quoted", "said", "lines", "dup"})
        TraceGet(key);
    // Reads the dictionary entry itself rather than going through Get, because the number of texts
    // held for a key does not show in a look-up's result.
    System::ArrayOf<System::String*>* trail = Localization::get_dictionary()->Get(S("trail"));
    Trace("trail has %d texts; comment is a key %d; language %s", trail->GetLength(),
          Localization::Exists(S("// comment row")), Utf8(Localization::GetLanguage()).c_str());
    System::ArrayOf<System::Object*>* args = Nuvra::Vorpex::NewArray<System::Object*>(1);
    (*args)[0] = BoxInt(7);
    // The expected result is "  7 Münzen": the 7 is padded to three characters, which shows that
    // alignment in the table's format text is honoured.
    Trace("format '%s'", Utf8(Localization::Format(S("coins"), args)).c_str());
    // The raised exception is caught here so that the scenario can trace its class and still end
    // normally. The line after the call reaches the trace only if Format accepts the bad text, and
    // the comparison then fails.
    try
    {
        Localization::Format(S("broken"), args);
        Trace("broken formatted");
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        Trace("broken raises %s", raised.GetException()->GetScriptingClass()->m_Name.c_str());
    }
}

TEST_F(CoreArenaTest, LocalisationLooksKeysUpInTheStoredLanguagesColumn)
{
    // The second argument is run as set-up for the arena. It registers the arena's scripts and the
    // recorder's class, whose methods the scenario looks up by name.
    const ArenaRun run = Run(&TableLookups, [] {
        RegisterArenaScripts();
        LocalizeRecorder::VorpexClass();
    });
    // Checked before the trace, and fatal, so that a scenario that stopped early prints its log
    // instead of a confusing difference between two lists.
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number in front of each line is the count of frames stepped so far. This scenario steps
    // none, so it is 0 throughout, while FontSwitching steps six frames before its first line and
    // expects 6. Adding a StepFrames call to a scenario shifts these numbers.
    const std::vector<std::string> expected = {
        "0 one-cell header loads 0",
        "0 warning: Localization key 'dup' is already present; the later row replaces it.",
        "0 table loads 1",
        "0 get 'title' = 'Desktop-Titel'",
        "0 get 'menu' = 'Menü'",
        "0 get 'missing' = 'missing'",
        "0 get 'quoted' = 'eins, zwei'",
        "0 get 'said' = 'sag \"hallo\"'",
        "0 get 'lines' = 'zwei\\nZeilen'",
        "0 get 'dup' = 'Zweite'",
        "0 trail has 1 texts; comment is a key 0; language de",
        "0 format '  7 Münzen'",
        "0 broken raises FormatException",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Walks down the fall-backs in turn. Each MakeStore resets the localisation, so what one language
// loaded cannot answer for the next.
void Fallbacks(GameArena&)
{
    // No table asset in this content: the asset named after the language.
    MakeStore("fr");
    TraceGet("greeting");
    // The text holds an equals sign of its own, and the expected "a=b" shows that it is not cut
    // there.
    TraceGet("formula");
    System::ArrayOf<System::String*>* known = Localization::GetKnownLanguages();
    Trace("known %d '%s'", known->GetLength(), Utf8((*known)[0]).c_str());
    // Neither a table nor an asset of the language: keys answer themselves.
    MakeStore("xx");
    TraceGet("greeting");
    // A stored language the table lacks clears both dictionaries.
    MakeStore("it");
    Localization::LoadTable(TestTable());
    TraceGet("title");
    // Counted after the look-up, so it also shows that asking for a missing key adds no entry.
    Trace("table entries %d", Localization::get_dictionary()->get_Count());
    // The English column of the same table.
    MakeStore("en");
    Localization::LoadTable(TestTable());
    TraceGet("title");
    TraceGet("lines");
}

TEST_F(CoreArenaTest, LocalisationFallsBackToTheLanguagesOwnAssetAndThenToTheKey)
{
    // No set-up function is passed, as this scenario uses neither the recorder nor its log
    // listener.
    const ArenaRun run = Run(&Fallbacks);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 get 'greeting' = 'Bonjour'",
        "0 get 'formula' = 'a=b'",
        "0 known 1 'fr'",
        "0 get 'greeting' = 'greeting'",
        "0 get 'title' = 'title'",
        "0 table entries 0",
        "0 get 'title' = 'Desktop title'",
        "0 get 'lines' = 'first\\nsecond'",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// Follows one switch from "en" to "de" through its three effects: the broadcast to the objects
// under the UI root, the write to the save store, and the flow's event one frame later.
void LanguageSwitch(GameArena& arena)
{
    MakeStore("en");
    Localization::LoadTable(TestTable());
    MakeCore({.m_FlowController = true});
    NuvraEngine::GameObject* root = NuvraEngine::GameObject::New(S("UI Root"));
    root->AddComponent<Kite::ToolkitRoot>();
    for (const char* name : {"First", "Second"})
    {
        NuvraEngine::GameObject* child = NuvraEngine::GameObject::New(S(name));
        // The recorders hang below the object with the ToolkitRoot, as the broadcast is expected
        // to reach them through that root.
        child->get_transform()->set_parent(root->get_transform());
        child->AddComponent<LocalizeRecorder>();
    }
    // Lets the flow controller and the recorders start before anything is subscribed, so that the
    // controller's own first look at the language is over when the switch comes.
    arena.StepFrames(1);
    GameFlowController::get_Instance()->add_LanguageChanged(static_cast<FlowEvent*>(Nuvra::Vorpex::NewDelegate(
        FlowEvent::VorpexClass(), nullptr, LocalizeRecorder::VorpexClass()->FindMethod("LanguageChanged", 0, 0))));
    Trace("before: %s", Utf8(Localization::Get(S("title"))).c_str());
    Localization::SetLanguage(S("de"));
    Localization::SetLanguage(S("de")); // the same language again: nothing
    // The two reads tell the storage places apart: the save store answers "de", while the
    // preferences stay empty under the same key.
    Trace("after: %s; stored '%s', preferences '%s'", Utf8(Localization::Get(S("title"))).c_str(),
          Utf8(SaveStore::GetString(S("language"), false)).c_str(),
          Utf8(NuvraEngine::PlayerPrefs::GetString(S("language"))).c_str());
    // The flow raises its event while a frame runs. Without this step the scenario would end
    // before the last expected line is written.
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, ASelectedLanguageIsStoredBroadcastOnceAndRaisedByTheFlowTheNextFrame)
{
    const ArenaRun run = Run(&LanguageSwitch, [] {
        RegisterArenaScripts();
        LocalizeRecorder::VorpexClass();
    });
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 before: Desktop title",
        "1 First heard the language",
        "1 Second heard the language",
        "1 after: Desktop-Titel; stored 'de', preferences ''",
        // Raised in the frame stepped after the switch, not by the switch.
        "1 language changed to de",
    };
    // The flow's own first look at the language (its start) may select the
    // stored one before the scenario's lines; only the switch is checked.
    std::vector<std::string> fromSwitch;
    // Once the "before:" line is met the flag stays set, so that line and everything after it are
    // kept and what start-up wrote is left out.
    bool seen = false;
    for (const std::string& line : run.m_Trace)
    {
        seen = seen || line.find("before:") != std::string::npos;
        if (seen)
            fromSwitch.push_back(line);
    }
    EXPECT_EQ(fromSwitch, expected);
}

// Set-up function for the label and font scenarios, which pass it to Run by address.
void RegisterRecorder()
{
    RegisterArenaScripts();
    LocalizeRecorder::VorpexClass();
}

// The built-in dynamic font every Data folder carries.
NuvraEngine::Font* BuiltinFont()
{
    // The look-up gives the engine-side object, and scripts need its wrapper. An existing wrapper
    // is reused, which is why the scenarios can compare a label's font with BuiltinFont() by
    // pointer.
    Nuvra::Object* font = Nuvra::GetBuiltinResourceQuery().GetResource(Nuvra::ClassIDs::Font, "Arial.ttf");
    return static_cast<NuvraEngine::Font*>(Nuvra::GetOrCreateScriptingWrapper(font));
}

// A label of the test prefab under a fresh UI root, on the built-in font.
UILabel* MakeLabel(const char* name)
{
    // The root is shared by the labels of a scenario. The test is the engine's own check for a
    // live object, so a root that was destroyed is built anew, just like one that was never made.
    static NuvraEngine::GameObject* s_Root = nullptr;
    if (!NuvraEngine::Object::op_Implicit(s_Root))
    {
        s_Root = NuvraEngine::GameObject::New(S("UI Root"));
        // One UI unit one pixel, so crisp labels ask for glyphs at their own size.
        Kite::ToolkitRoot* root = s_Root->AddComponent<Kite::ToolkitRoot>();
        root->manualHeight = NuvraEngine::Screen::get_height();
        // Applies the new height at once. Otherwise a label made before the next frame would be
        // laid out at the root's earlier scale.
        root->UpdateScale();
        s_Root->AddComponent<Kite::ToolkitPanel>();
    }
    auto* prefab = dynamic_cast<NuvraEngine::GameObject*>(NuvraEngine::Resources::Load(S("Localization/Label")));
    // Works on a copy, so that texts, sizes and fonts set by one scenario stay off the loaded
    // prefab and off the other labels.
    auto* copy = static_cast<NuvraEngine::GameObject*>(NuvraEngine::Object::Instantiate(prefab));
    copy->set_name(S(name));
    copy->get_transform()->set_parent(s_Root->get_transform());
    UILabel* label = copy->GetComponent<UILabel>();
    label->SetDynamicFont(BuiltinFont());
    return label;
}

// Calls the label's fill directly with new lists, so the count belongs to this one fill and needs
// no rendered frame. The fill also fires the label's post-fill callback, which LabelRules uses
// when it ignores the count.
int32_t FilledVertices(UILabel* label)
{
    auto* verts = Nuvra::Vorpex::New<Kite::KiteList<NuvraEngine::Vector3>>();
    auto* uvs = Nuvra::Vorpex::New<Kite::KiteList<NuvraEngine::Vector2>>();
    auto* cols = Nuvra::Vorpex::New<Kite::KiteList<NuvraEngine::Color32>>();
    label->OnFill(verts, uvs, cols);
    return verts->get_Count();
}

// Checks the label's rules one after another on separate labels, so that a size or an overflow
// method set for one rule does not affect the next.
void LabelRules(GameArena& arena)
{
    MakeStore("en");
    UILabel* label = MakeLabel("Rules");
    arena.StepFrames(1);
    Trace("switcher added %d, font %s", label->GetComponent<LanguageFontSwitcher>() != nullptr,
          label->GetDynamicFont() == BuiltinFont() ? "built-in" : "other");
    label->SetDynamicFont(nullptr);
    Trace("null font ignored %d", label->GetDynamicFont() == BuiltinFont());

    label->SetText(S("Hello"));
    // The processed text serves as a layout marker. The pointers are compared, not the characters,
    // so a new layout would show even if it produced an equal string.
    System::String* laidOut = label->mProcessedText;
    label->SetText(S("Hello"));
    Trace("same text laid out again %d", label->mProcessedText != laidOut);
    label->SetText(nullptr);
    Trace("null on a text: '%s'", Utf8(label->get_text()).c_str());
    laidOut = label->mProcessedText;
    // The text is already empty here, so neither the empty string nor null counts as a change and
    // the marker taken just before must survive both calls.
    label->SetText(S(""));
    label->SetText(nullptr);
    Trace("empty on empty laid out again %d", label->mProcessedText != laidOut);

    // A label without a font: at 256 the built-in font's texture would not
    // hold the glyphs its layout measures with.
    UILabel* sizes = NuvraEngine::GameObject::New(S("Sizes"))->AddComponent<UILabel>();
    sizes->SetFontSize(300);
    // Kept in a local because the next call overwrites the size. The limits are 0 and 256, so 300
    // comes back as 256 and -5 as 0.
    const int32_t high = sizes->get_fontSize();
    sizes->SetFontSize(-5);
    Trace("font size 300 -> %d, -5 -> %d", high, sizes->get_fontSize());

    // Attached only now, so that plain log lines from the steps above stay out of the trace.
    ListenToLog();
    label->SetOverflowMethod(UILabel::ResizeFreely);
    // Setting the method it already has must log nothing: the expectation holds a single line for
    // these two calls. SetIntSetting then changes the value without a log line of its own.
    label->SetOverflowMethod(UILabel::ResizeFreely);
    label->SetIntSetting(UILabel::ShrinkContent);
    Trace("unlogged setting stored %d", label->get_overflowMethod());

    // A stored 1 is resize height: the same height as a 3 for a wrapping text.
    UILabel* clamp = MakeLabel("Clamp");
    UILabel* height = MakeLabel("Height");
    for (UILabel* each : {clamp, height})
    {
        // A width of 60 is too narrow for the sentence, which forces the wrapping that the height
        // comparison needs.
        each->set_Width(60);
        each->SetText(S("several words that wrap over lines"));
    }
    clamp->SetIntSetting(UILabel::ClampContent);
    height->SetIntSetting(UILabel::ResizeHeight);
    // The returned texts are not used. Asking for them brings the layout up to date after the
    // setting changed, so that the heights read below belong to the new overflow method.
    clamp->get_processedText();
    height->get_processedText();
    // 40 is twice the label's font size of 20, so a single line cannot reach it.
    Trace("stored 1 reports %d; heights equal %d, taller than one line %d", clamp->get_overflowMethod(),
          clamp->get_Height() == height->get_Height(), clamp->get_Height() > 40);

    // Shrinking a word that never fits tries 20, 18, ... and keeps 2.
    UILabel* shrink = MakeLabel("Shrink");
    shrink->SetDimensions(10, 10);
    shrink->SetText(S("Unbreakable"));
    // Read straight after SetText, with no frame stepped in between, so the shrinking has to be
    // part of setting the text.
    Trace("shrunk to %d", shrink->mFinalFontSize);

    // Resize freely takes the printed size, raised to even numbers.
    UILabel* free = MakeLabel("Free");
    free->SetOverflowMethod(UILabel::ResizeFreely);
    free->SetText(S("Free size"));
    const NuvraEngine::Vector2 printed = free->get_printedSize();
    arena.Expect(free->get_Width() % 2 == 0 && free->get_Height() % 2 == 0, "resize freely gives even sizes");
    // Rounding up to an even number adds less than 2, so the width must lie between the printed
    // width and 2 more. The upper bound catches a label that keeps its earlier, wider size.
    arena.Expect(free->get_Width() >= printed.x && free->get_Width() <= printed.x + 2, "width from the printed size");

    // Effects: copies of the glyph geometry, in the order of the steps.
    UILabel* effects = MakeLabel("Effects");
    effects->SetText(S("Outline"));
    // The fill without an effect is the unit for the counts below. The original counts as one
    // copy, so a shadow gives 2, a four-way outline 5 and an eight-way outline 9.
    const int32_t plain = FilledVertices(effects);
    std::string copies;
    for (int32_t style : {UILabel::kEffectShadow, UILabel::kEffectOutline, UILabel::kEffectOutline8})
    {
        effects->set_effectStyle(style);
        copies += " " + std::to_string(FilledVertices(effects) / plain);
    }
    Trace("glyph vertices %s; copies per effect%s", plain > 0 ? "some" : "none", copies.c_str());
    // The callback hears the start of the range the last copy step worked on.
    effects->set_effectStyle(UILabel::kEffectOutline);
    effects->onPostFill = static_cast<Kite::OnPostFillCallback*>(Nuvra::Vorpex::NewDelegate(
        Kite::OnPostFillCallback::VorpexClass(), nullptr, LocalizeRecorder::VorpexClass()->FindMethod("PostFill", 5, 0)));
    // Called for the callback's sake. If the word gave 28 vertices, the outline would total 140
    // and the last step would start at 84, which is traced as copy 3 of 5.
    FilledVertices(effects);
    Trace("post-fill from glyph copy %d of %d", LocalizeRecorder::s_Start / plain, LocalizeRecorder::s_Total / plain);
}

TEST_F(CoreArenaTest, TheLabelLaysOutOnlyOnChangesAndKeepsItsSizeAndOverflowRules)
{
    const ArenaRun run = Run(&LabelRules, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    const std::vector<std::string> expected = {
        "1 switcher added 1, font built-in",
        "1 null font ignored 1",
        "1 same text laid out again 0",
        "1 null on a text: ''",
        "1 empty on empty laid out again 0",
        "1 font size 300 -> 256, -5 -> 0",
        "1 log: UILabel overflow method: ResizeFreely",
        "1 unlogged setting stored 0",
        "1 stored 1 reports 3; heights equal 1, taller than one line 1",
        "1 shrunk to 2",
        "1 log: UILabel overflow method: ResizeFreely",
        "1 glyph vertices some; copies per effect 2 5 9",
        "1 post-fill from glyph copy 3 of 5",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// One of the fonts the test content's font table document holds, by name.
NuvraEngine::Font* TableFont(const char* name)
{
    // The table resource holds its fonts as further objects, so everything in it is loaded and
    // filtered by the font type. A single Load would not reach a font by its name.
    System::ArrayOf<NuvraEngine::Object*>* fonts = NuvraEngine::Resources::LoadAll(
        S("UI/LanguageFontTable"), NuvraEngine::TypeOf(NuvraEngine::Font::VorpexClass()));
    for (int32_t i = 0; fonts != nullptr && i < fonts->GetLength(); ++i)
        if (Utf8((*fonts)[i]->get_name()) == name)
            return static_cast<NuvraEngine::Font*>((*fonts)[i]);
    // Reached both when nothing was loaded and when no font has the name.
    return nullptr;
}

// The test content's font table: "de" replaces every font by its Table Sans
// at 0.8 but Table Mono by itself at 1.5; "fr" only Table Mono, by Table
// Sans at 1.5.
void FontTableLookups(GameArena&)
{
    MakeStore("de");
    Localization::LoadTable(TestTable());
    LanguageFontTable* table = LanguageFontTable::get_Instance();
    Trace("loaded %d, same again %d", table != nullptr, table == LanguageFontTable::get_Instance());
    if (table == nullptr)
        return;
    NuvraEngine::Font* builtin = BuiltinFont();
    NuvraEngine::Font* sans = TableFont("Table Sans");
    NuvraEngine::Font* mono = TableFont("Table Mono");
    // Fonts are told apart by pointer, so a copy of one of the three would be traced as "other"
    // and fail the comparison.
    const auto name = [&](NuvraEngine::Font* font) {
        return font == builtin ? "built-in" : font == sans ? "sans" : font == mono ? "mono" : "other";
    };
    struct Case
    {
        NuvraEngine::Font* font;
        const char* language;
    };
    // The empty language stands for the stored one, so built-in in '' must answer like built-in in
    // 'de': sans at 0.8. Mono in 'de' has both rules open to it and must take its own entry at
    // 1.5, not 0.8. With no matching rule, as for mono in 'en', the font answers itself at 1.0.
    for (const Case& c : {Case{builtin, "de"}, Case{mono, "de"}, Case{builtin, ""}, Case{mono, "fr"},
                          Case{builtin, "fr"}, Case{mono, "en"}})
    {
        FontSubstitution* use = table->Lookup(c.font, S(c.language));
        Trace("%s in '%s': %s from %s x %.1f", name(c.font), c.language, name(use->dynamicFont),
              name(use->sourceFont), use->sizeFactor);
    }
    // Compares two answers by pointer: a manual entry is returned as the table's own object, so a
    // caller that changed it would change the table.
    Trace("manual entry handed out itself %d", table->Lookup(mono, S("de")) == table->Lookup(mono, S("de")));
}

TEST_F(CoreArenaTest, TheFontTableAnswersAManualEntryBeforeTheAllFontsOneAndLeavesOtherLanguagesAsDesigned)
{
    const ArenaRun run = Run(&FontTableLookups, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 loaded 1, same again 1",
        "0 built-in in 'de': sans from built-in x 0.8",
        "0 mono in 'de': mono from mono x 1.5",
        "0 built-in in '': sans from built-in x 0.8",
        "0 mono in 'fr': sans from mono x 1.5",
        "0 built-in in 'fr': built-in from built-in x 1.0",
        "0 mono in 'en': mono from mono x 1.0",
        "0 manual entry handed out itself 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

void FontSwitching(GameArena& arena)
{
    MakeStore("en");
    Localization::LoadTable(TestTable());
    UILabel* label = MakeLabel("Switched");
    arena.StepFrames(1);
    std::string sizes = std::to_string(label->get_fontSize());
    // Going back and forth shows that the size does not drift. 20 times 0.8 is 16, and "en" brings
    // back 20. Scaling from the current size without restoring it would give 12.8 at the second
    // "de". The list ends on "de" so that the flag set below has a substitution to undo.
    for (const char* language : {"de", "en", "de", "en", "de"})
    {
        Localization::SetLanguage(S(language));
        arena.StepFrames(1);
        sizes += " " + std::string(language) + " " + std::to_string(label->get_fontSize());
    }
    Trace("sizes %s", sizes.c_str());
    LanguageFontSwitcher* switcher = label->GetComponent<LanguageFontSwitcher>();
    switcher->useDesignedFont = true;
    // Still 16 here, because the switcher reacts to the flag when a frame runs and not when the
    // field is written.
    Trace("flag set: %d", label->get_fontSize());
    arena.StepFrames(1);
    // Although the language is still "de", the label is back at its designed 20 and on the
    // built-in font that MakeLabel gave it.
    Trace("next frame: %d, font kept %d", label->get_fontSize(), label->GetDynamicFont() == BuiltinFont());
}

TEST_F(CoreArenaTest, TheFontSwitcherScalesFromTheDesignedSizeAndRestoresIt)
{
    const ArenaRun run = Run(&FontSwitching, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "6 sizes 20 de 16 en 20 de 16 en 20 de 16",
        "6 flag set: 16",
        "7 next frame: 20, font kept 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing

// The scenarios find the recorder's methods by the names listed here, so a new listener method
// needs its own entry before FindMethod can return it. The class is registered under a name that
// differs from its C++ one.
VORPEX_BEGIN_CLASS(Game::Testing::LocalizeRecorder, "Game", "ArenaLocalizeRecorder", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnLocalize)
    VORPEX_METHOD(LanguageChanged)
    VORPEX_METHOD(Heard)
    VORPEX_METHOD(PostFill)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
// Builds an item without an asset file. Variants left out give an empty array rather than null,
// while a current variant left out stays null, which is how an item without a variant is told from
// one with it.
template <class T>
T* MakeItem(const char* baseId, std::initializer_list<const char*> variants = {}, const char* current = nullptr)
{
    T* item = NuvraEngine::ScriptableObject::CreateInstance<T>();
    item->baseId = NewString(baseId);
    item->variants = Nuvra::Vorpex::NewArray<System::String*>(static_cast<int32_t>(variants.size()));
    int32_t i = 0;
    for (const char* variant : variants)
        (*item->variants)[i++] = NewString(variant);
    item->currentVariant = current != nullptr ? NewString(current) : nullptr;
    return item;
}

// Keeps a null result apart from an empty text, which would look alike in the trace.
std::string Text(System::String* text)
{
    return text == nullptr ? "<none>" : Utf8(text);
}

void ItemTexts(GameArena&)
{
    MakeStore("en");
    Localization::LoadTable(TestTable());
    ItemAsset* plain = MakeItem<ItemAsset>("bolt");
    // Shares its base id with the plain item, so only the current variant can account for the
    // title "Item flare" in place of "Item bolt".
    ItemAsset* variant = MakeItem<ItemAsset>("bolt", {"spark", "flare"}, "flare");
    Trace("plain '%s' / '%s'; variant '%s'", Text(ItemTextUtil::GetTitle(plain)).c_str(),
          Text(ItemTextUtil::GetDescription(plain)).c_str(), Text(ItemTextUtil::GetTitle(variant)).c_str());
    GradeItemAsset* core = MakeItem<GradeItemAsset>("core");
    // The grade enters the title, giving "Superior core core". The gem below keeps the default
    // grade and is expected as "Gem gem".
    core->grade = static_cast<int32_t>(ItemGrade::Superior);
    GradeItemAsset* gem = MakeItem<GradeItemAsset>("gem");
    Trace("grades '%s', '%s'", Text(ItemTextUtil::GetTitle(core)).c_str(), Text(ItemTextUtil::GetTitle(gem)).c_str());
    // No upgrade manager, so no upgrade of any id: a data error.
    Trace("unknown upgrade '%s'", Text(ItemTextUtil::GetTitle(MakeItem<RelicUpgradeItem>("relic99"))).c_str());
    std::string labels;
    // The list type is spelled out because the items have different classes and must all convert
    // to the base pointer. Among the grade items the base id decides: "Superior" and "Fine" have
    // labels of their own, and "gem" gets the general one. Upgrades append their id, so w1 gives
    // label_upgrade_w1.
    for (ItemAsset* item : std::initializer_list<ItemAsset*>{
             MakeItem<SkinItemAsset>("s"), MakeItem<CharacterItemAsset>("c"), MakeItem<GradeItemAsset>("Superior"),
             MakeItem<GradeItemAsset>("Fine"), MakeItem<GradeItemAsset>("gem"), MakeItem<WeaponUpgradeItem>("w1"),
             MakeItem<RelicUpgradeItem>("r1"), MakeItem<PassiveUpgradeItem>("p1"), plain})
        labels += " " + Text(ItemTextUtil::GetLabelKey(item));
    Trace("labels%s", labels.c_str());
}

TEST_F(CoreArenaTest, ItemTextsComeFromTheKindAndIdOrTheUpgrade)
{
    const ArenaRun run = Run(&ItemTexts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 plain 'Item bolt' / 'About bolt'; variant 'Item flare'",
        "0 grades 'Superior core core', 'Gem gem'",
        "0 unknown upgrade '<none>'",
        "0 labels label_skin label_character label_topgrade label_finegrade gemgrade label_upgrade_w1 "
        "label_upgrade_r1 label_upgrade_p1 label_item",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // Compares the whole list, so the unknown upgrade must be reported exactly once and nothing
    // else may be logged.
    EXPECT_EQ(ScenarioLog(run), std::vector<std::string>{"0 error Item texts: no upgrade has the id 'relic99'"});
}
} // namespace
} // namespace Game::Testing

namespace Game::Testing
{
namespace
{
void FontRebuilt(GameArena& arena)
{
    MakeStore("en");
    UILabel* kept = MakeLabel("Kept");
    UILabel* gone = MakeLabel("Gone");
    kept->SetText(S("Kept"));
    gone->SetText(S("Gone"));
    arena.StepFrames(1);
    // Destroyed at once rather than at the end of the frame, so the notice below arrives when this
    // label is already gone and must pass over it.
    NuvraEngine::Object::DestroyImmediate(gone->get_gameObject());
    // Remembered before the notice, to tell a label that returned to its own panel from one that
    // ended up in another.
    Kite::ToolkitPanel* before = kept->get_Panel();
    // The engine's notice after the font's texture started over.
    UILabel::OnFontChanged(BuiltinFont());
    Trace("kept re-registered %d, in its panel %d", kept->get_Panel() != nullptr, kept->get_Panel() == before);
    // Runs one more frame on the rebuilt state, so that trouble that shows only while drawing or
    // updating can still reach the log, which the test expects to be empty.
    arena.StepFrames(1);
}

TEST_F(CoreArenaTest, AFontRebuildReRegistersTheLiveLabelsOnThatFont)
{
    const ArenaRun run = Run(&FontRebuilt, &RegisterRecorder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_TRUE(ScenarioLog(run).empty()) << ::testing::PrintToString(ScenarioLog(run));
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"1 kept re-registered 1, in its panel 1"});
}

// The localised-label component writes its key's text once its object
// starts; a label on a bitmap font of 31 x 17 pixel glyphs that resizes
// freely takes the next even size.
void LocalizedLabelsAndEvenSizes(GameArena& arena)
{
    MakeStore("de");
    Localization::LoadTable(TestTable());
    const struct
    {
        const char* m_Name;
        // With the raw flag the component writes the key itself, so the same key gives "menu" in
        // one label and "Menü" in the other.
        bool m_Raw;
    } texts[] = {{"Localised", false}, {"Raw", true}};
    std::vector<UILabel*> labels;
    for (const auto& each : texts)
    {
        UILabel* label = MakeLabel(each.m_Name);
        LocalizedLabel* text = label->get_gameObject()->AddComponent<LocalizedLabel>();
        text->rawText = each.m_Raw;
        text->textKey = S("menu");
        // The fields must be filled before the frame below is stepped, because the component reads
        // them when its object starts.
        text->label = label;
        labels.push_back(label);
    }
    // Has a key but no label. It is expected to log one message and leave the other two components
    // working.
    NuvraEngine::GameObject::New(S("Unwired"))->AddComponent<LocalizedLabel>()->textKey = S("menu");
    arena.StepFrames(1);
    for (UILabel* label : labels)
        Trace("%s shows '%s'", Utf8(label->get_gameObject()->get_name()).c_str(), Utf8(label->get_text()).c_str());

    Kite::UIFont* font = Kite::UIFont::New();
    Kite::KiteBitmapFont* bitmap = Kite::KiteBitmapFont::New(17, 64, 64);
    bitmap->glyphs->Add(Kite::KiteGlyphData::New(u'W', 0, 0, 31, 17, 0, 0, 31));
    font->bitmap = bitmap;
    UILabel* free = MakeLabel("Bitmap");
    free->set_bitmapFont(font);
    // The same 17 the bitmap font was made with, so the glyph is not scaled and the printed size
    // is its own 31 x 17.
    free->SetFontSize(17);
    free->SetOverflowMethod(UILabel::ResizeFreely);
    free->SetText(S("W"));
    const NuvraEngine::Vector2 printed = free->get_printedSize();
    Trace("printed %g x %g, sized %d x %d", printed.x, printed.y, free->get_Width(), free->get_Height());
}

TEST_F(CoreArenaTest, ALocalisedLabelShowsItsKeysTextAndAFreeLabelTakesEvenSizes)
{
    const ArenaRun run = Run(&LocalizedLabelsAndEvenSizes, [] {
        RegisterArenaScripts();
        LocalizeRecorder::VorpexClass();
    });
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> log = ScenarioLog(run);
    // Fatal, because the next line reads the first entry, which an empty log would not have.
    ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
    EXPECT_NE(log[0].find("LocalizedLabel: no label to write the text into"), std::string::npos) << log[0];
    const std::vector<std::string> expected = {
        "1 Localised shows 'Menü'",
        "1 Raw shows 'menu'",
        "1 printed 31 x 17, sized 32 x 18",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
