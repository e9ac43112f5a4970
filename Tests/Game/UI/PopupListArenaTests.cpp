// The popup list in the running arena (and the toolkit aids beside it): its value, data and change
// announcement, the old font settings it normalises, its drop-down opened
// and picked from by touches through the event camera, the cancel tracking
// behind the class-wide open flag; the language list's per-item fonts; and
// the label's text queries.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Progression/SaveStore.h"
#include "Game/UI/Toolkit/LanguageFontSwitcher.h"
#include "Game/UI/Toolkit/LanguageListFonts.h"
#include "Game/UI/Toolkit/LocalizePlatformDependent.h"
#include "Game/UI/Toolkit/RendererWidget.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Kits/Kite/Controls/ToolkitTextInput.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Toolkit/UIPopupList.h"
#include "Game/World/LanguageFontTable.h"
#include "Kits/Kite/Controls/KiteProgressBar.h"
#include "Kits/Kite/Controls/ToolkitKeyNavigation.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/Text/UIFont.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Platform/PlayerPrefs.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;
using Nuvra::Vorpex::NewString;

// MakeList, the panel and the event camera all use this layer. The camera's culling mask is 1 << 5
// = 32, so a list moved to another layer would no longer be seen by it.
constexpr int32_t kUiLayer = 5;

System::String* S(const char* text)
{
    return NewString(text);
}

// Returns a pointer into one static buffer, which the next call overwrites. A single Trace can
// therefore hold one direct Text result; further ones must first be copied into a std::string, as
// PlatformKeys does. A null string comes out as "null".
const char* Text(System::String* text)
{
    static std::string s_Last;
    s_Last = text != nullptr ? Utf8(text) : "null";
    return s_Last.c_str();
}

// Looks the font up among the engine's built-in resources and hands out its scripting wrapper, so
// the tests need no font asset of the game's content.
NuvraEngine::Font* BuiltinFont()
{
    Nuvra::Object* font = Nuvra::GetBuiltinResourceQuery().GetResource(Nuvra::ClassIDs::Font, "Arial.ttf");
    return static_cast<NuvraEngine::Font*>(Nuvra::GetOrCreateScriptingWrapper(font));
}

// What the change callbacks saw.
int s_Changes = 0;
// Holds what UIPopupList::current was during the latest callback, since the list sets that only
// while it announces. Nothing here resets these statics: the drop-down test expects to start at 0
// changes, so each run has to begin with fresh ones.
UIPopupList* s_SeenCurrent = nullptr;
// Raised around a single NotifyChange to make CountChange call back into the list.
bool s_ReEnter = false;

// The context is the list itself, passed along when MakeList registers the callback; any other
// object there would make the cast below wrong.
void CountChange(System::Object* context)
{
    ++s_Changes;
    s_SeenCurrent = UIPopupList::current;
    auto* list = static_cast<UIPopupList*>(context);
    // The flag is still up during the nested call, so a list that did announce again would come
    // back here without end. The count rising from 1 to 2, and not further, shows that the nested
    // call stayed silent.
    if (s_ReEnter)
    {
        // A callback that changes its own list again is not heard a second time.
        list->set_value(S("three"));
        list->NotifyChange();
    }
}

// Builds a 200 by 40 list with five items, each with its own data string, and CountChange as
// listener. A null parent leaves it at the root; without navigation the list has to look after the
// open flag alone.
UIPopupList* MakeList(const char* name, GameObject* parent, float y, bool navigation)
{
    GameObject* go = GameObject::New(S(name));
    go->set_layer(kUiLayer);
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    // Set after the parent, so y is a world height whatever the parent's position, in the same
    // measure that Tap takes.
    go->get_transform()->set_position(Vector3(0.0f, y, 0.0f));
    auto* widget = go->AddComponent<Kite::ToolkitWidget>();
    widget->SetDimensions(200, 40);
    // The collider has the widget's size, so a touch anywhere on the list hits it: at y = 100 that
    // is from 80 to 120 in height and from -100 to 100 across.
    go->AddComponent<NuvraEngine::BoxCollider>()->set_size(Vector3(200.0f, 40.0f, 1.0f));
    if (navigation)
        go->AddComponent<Kite::ToolkitKeyNavigation>();
    auto* list = go->AddComponent<UIPopupList>();
    // The tap heights in the drop-down test hold for this font setting, with rows 28 high; another
    // size means working them out again.
    list->trueTypeFont = BuiltinFont();
    list->fontSize = 20;
    // The data differs from the item's own text, so a trace shows whether the value or the data
    // was returned.
    for (const char* item : {"one", "two", "three", "four", "five"})
        list->AddItem(S(item), S((std::string("data of ") + item).c_str()));
    Kite::EventDelegate::Add(list->onChange, &CountChange, list);
    return list;
}

// Steps no frame, so all its traces carry frame 0 and the results come straight from the calls
// made here.
void ValueDataAndFonts(GameArena&)
{
    UIPopupList* list = MakeList("List", nullptr, 0.0f, true);
    // Storing a value does not call the listeners: the count is still 0 in the next trace.
    list->set_value(S("two"));
    Trace("set value: %d changes", s_Changes);
    // The announcement is a separate call. During it the list is the class-wide current, and
    // afterwards current is null again, which the trace checks from both sides.
    list->NotifyChange();
    Trace("notify: %d changes, current was the list %d, current after %d", s_Changes, s_SeenCurrent == list,
          UIPopupList::current == nullptr);
    // Lowered again right after the call, so later announcements are counted plainly. The value
    // set inside the callback stays, hence "three" in the trace.
    s_ReEnter = true;
    list->NotifyChange();
    s_ReEnter = false;
    Trace("re-entered: %d changes, value %s", s_Changes, Text(list->get_value()));

    // The data is found through the position of the value among the items: "two" is at index 1 and
    // yields the second data string. A value that is no item, such as "six", yields null.
    list->set_value(S("two"));
    Trace("data of two: %s", Text(static_cast<System::String*>(list->get_Data())));
    list->set_value(S("six"));
    Trace("data of six: %d", list->get_Data() == nullptr);
    // An item without a data entry of its own.
    list->items->Add(S("six"));
    Trace("data of an item beyond the data: %d", list->get_Data() == nullptr);

    // The legacy text scale, with a bitmap font of size 20 and without one.
    struct Case
    {
        bool bitmap;
        float scale;
    };
    // Worked through: 1.5 x 20 gives size 30, drawn with the 20 font at 30 / 20 = 1.5. Without a
    // bitmap font there is nothing to multiply, so the size stays 16 and the list is not valid. A
    // scale of 0 means nothing to convert: size 16 over the 20 font gives 0.80.
    for (const Case& c : {Case{true, 1.5f}, Case{false, 1.5f}, Case{true, 0.0f}})
    {
        GameObject* go = GameObject::New(S("Old List"));
        // Inactive while the component is added, so the old fields can be filled in before it is
        // enabled. The conversion happens on SetActive(true); on an active object it would run
        // before textScale had its value.
        go->SetActive(false);
        auto* old = go->AddComponent<UIPopupList>();
        if (c.bitmap)
        {
            old->bitmapFont = Kite::UIFont::New();
            old->bitmapFont->bitmap = Kite::KiteBitmapFont::New(20, 64, 64);
        }
        old->textScale = c.scale;
        go->SetActive(true);
        Trace("bitmap %d scale %.1f: size %d, active %d at %.2f, scale now %.1f, valid %d", c.bitmap, c.scale,
              old->fontSize, old->get_ActiveFontSize(), old->get_ActiveFontScale(), old->textScale, old->get_IsValid());
    }
}

TEST_F(CoreArenaTest, PopupListStoresItsValueSilentlyAndAnnouncesOnlyThroughNotifyChange)
{
    // The body runs in an arena of its own and reports through its trace. The exit code is
    // asserted first, with the log as message, because a run that broke off would otherwise show
    // up only as missing trace lines.
    const ArenaRun run = Run(&ValueDataAndFonts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The number in front of each line is the frame in which it was traced, so adding or removing
    // a StepFrames call in a body changes the expected text too.
    const std::vector<std::string> expected = {
        "0 set value: 0 changes",
        "0 notify: 1 changes, current was the list 1, current after 1",
        "0 re-entered: 2 changes, value three",
        "0 data of two: data of two",
        "0 data of six: 1",
        "0 data of an item beyond the data: 1",
        "0 bitmap 1 scale 1.5: size 30, active 20 at 1.50, scale now 0.0, valid 1",
        "0 bitmap 0 scale 1.5: size 16, active 16 at 1.00, scale now 0.0, valid 0",
        "0 bitmap 1 scale 0.0: size 16, active 20 at 0.80, scale now 0.0, valid 1",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A touch at a world point of the orthographic event camera (one unit one
// pixel, centred), delivered before the next frame.
void Tap(GameArena& arena, float x, float y)
{
    // Replay touches are given in a 375 by 667 view with y running down, while world y runs up
    // from the centre. On a 750 by 1334 screen, the world point (0, 100) is pixel (375, 767) from
    // the bottom left, and so view point (187.5, 283.5).
    const double width = NuvraEngine::Screen::get_width(), height = NuvraEngine::Screen::get_height();
    const double viewWidth = 375.0, viewHeight = 667.0;
    // Both phases carry id 1 and so form one touch. Two frames follow each phase, which makes a
    // tap last four frames; the frame numbers in the expected traces count on that.
    for (const char* phase : {"began", "ended"})
    {
        const double px = width * 0.5 + x, py = height * 0.5 + y;
        char line[256];
        std::snprintf(line, sizeof(line), R"({"frame": 0, "event": "touch", "id": 1, "phase": "%s", "x": %.6f, "y": %.6f})",
                      phase, px * viewWidth / width, (height - py) * viewHeight / height);
        for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
            arena.Feed(event);
        arena.StepFrames(2);
    }
}

// Only feeds the key event and steps no frame. The caller decides when it is seen, which lets a
// press and its release fall into the same frame. A key fed as down stays down until the matching
// release.
void Escape(GameArena& arena, bool down)
{
    const std::string line = std::string(R"({"frame": 0, "event": "key", "key": "escape", "down": )") +
                             (down ? "true" : "false") + "}";
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

// Shows the list's own open state next to the class-wide flag, because the two may differ: while
// cancel is held after closing, the list is shut but listOpen is still set.
void TraceList(const char* when, UIPopupList* list)
{
    Trace("%s: open %d, listOpen %d, value %s, changes %d, cancel held %d", when, list->get_IsOpen(),
          UIPopupList::listOpen, Text(list->get_value()), s_Changes, list->cancelHeld);
}

// The steps build on one another: each starts from the value, change count and open flag that the
// step before left behind, and from the frame it ended on.
void DropDownThroughTheEventCamera(GameArena& arena)
{
    GameObject* camera = GameObject::New(S("Event Camera"));
    camera->get_transform()->set_position(Vector3(0.0f, 0.0f, -10.0f));
    auto* cam = camera->AddComponent<NuvraEngine::Camera>();
    cam->set_orthographic(true);
    // Half the screen height makes one world unit equal one pixel, which Tap relies on when it
    // adds world offsets to the screen centre.
    cam->set_orthographicSize(NuvraEngine::Screen::get_height() * 0.5f);
    cam->set_cullingMask(1 << kUiLayer);
    // The lists carry box colliders, and this mode has the touches find them by raycast.
    camera->AddComponent<UICamera>()->eventType = static_cast<int32_t>(UICamera::RaycastMode::UI3D);
    GameObject* panel = GameObject::New(S("Panel"));
    panel->set_layer(kUiLayer);
    panel->AddComponent<Kite::ToolkitPanel>();
    // At y = 100 the list leaves room below for its drop-down. It is given no value, so the first
    // frames choose the first item, and they do it silently: the count is still 0 at the next
    // TraceList.
    UIPopupList* list = MakeList("List", panel, 100.0f, true);
    arena.StepFrames(2);
    Trace("started on the first item: %s", Text(list->get_value()));

    // Open it with a tap; the drop-down sits below the list, rows 28 high.
    Tap(arena, 0.0f, 100.0f);
    // Navigation is suspended while the drop-down is open, and there is one label for each of the
    // five items.
    Trace("navigation suspended %d, %d rows", list->IsNavigationSuspended(), list->get_ItemLabels()->get_Count());
    TraceList("tapped", list);
    // With the tap's four frames this takes the run from frame 6 to 22. A different wait shifts
    // the frame number of all later traces.
    arena.StepFrames(12);
    // The second row's centre: 100 - 20 (half the list) - 4 (padding) - 1.5 rows.
    Tap(arena, 0.0f, 34.0f);
    Trace("picked with the list as current %d", s_SeenCurrent == list);
    // Closed with cancel released: the flag is already down again.
    TraceList("picked", list);

    // Escape in the open drop-down takes back what changed while it was open.
    Tap(arena, 0.0f, 100.0f);
    // Stored silently while the drop-down is open, so there is a change to take back. Escape
    // restores "two", the value at opening, and announces nothing: the count stays 1.
    list->set_value(S("five"));
    Escape(arena, true);
    arena.StepFrames(1);
    TraceList("escape down", list);
    // The long wait shows that the flag follows the key and not a delay: listOpen is still 1 after
    // twelve more frames and falls in the first frame after the release.
    arena.StepFrames(12);
    TraceList("escape held", list);
    Escape(arena, false);
    arena.StepFrames(1);
    TraceList("escape released", list);

    // Pressed and released within one frame: not held afterwards.
    Escape(arena, true);
    Escape(arena, false);
    arena.StepFrames(1);
    TraceList("escape tapped", list);

    // A list without a navigation component clears the flag it set itself.
    UIPopupList* bare = MakeList("Bare List", panel, -200.0f, false);
    arena.StepFrames(1);
    // Opened by a direct call instead of a tap, so the result of Open can be traced as well.
    const bool opened = bare->Open();
    Trace("bare opens %d, listOpen %d", opened, UIPopupList::listOpen);
    bare->Close();
    arena.StepFrames(2);
    Trace("bare closed, listOpen %d", UIPopupList::listOpen);
    // Without items it does not open, and the flag is cleared.
    bare->Clear();
    // The flag is raised by hand because it was already down after the close above; otherwise the
    // trace could not tell whether Open had cleared it.
    UIPopupList::listOpen = true;
    const bool openedEmpty = bare->Open();
    Trace("empty opens %d, listOpen %d", openedEmpty, UIPopupList::listOpen);
}

TEST_F(CoreArenaTest, PopupDropDownOpensOnATapAndAnnouncesThePickedRowOnce)
{
    const ArenaRun run = Run(&DropDownThroughTheEventCamera);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The frames add up as 2 + 4 for the tap = 6, + 12 + 4 = 22, + 4 + 1 = 27, + 12 = 39, then one
    // for the release, one for the short press, one for the bare list's start and two after its
    // close = 44.
    const std::vector<std::string> expected = {
        "2 started on the first item: one",
        "6 navigation suspended 1, 5 rows",
        "6 tapped: open 1, listOpen 1, value one, changes 0, cancel held 0",
        "22 picked with the list as current 1",
        "22 picked: open 0, listOpen 0, value two, changes 1, cancel held 0",
        "27 escape down: open 0, listOpen 1, value two, changes 1, cancel held 1",
        "39 escape held: open 0, listOpen 1, value two, changes 1, cancel held 1",
        "40 escape released: open 0, listOpen 0, value two, changes 1, cancel held 0",
        "41 escape tapped: open 0, listOpen 0, value two, changes 1, cancel held 0",
        "42 bare opens 1, listOpen 1",
        "44 bare closed, listOpen 0",
        "44 empty opens 0, listOpen 0",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A font table of two languages that replace every font, by the built-in
// one at the given factors, made in place of the content's.
void UseTable(float factorA, float factorB)
{
    auto* table = GameObject::New(S("Font Table"))->AddComponent<LanguageFontTable>();
    // A new list replaces whatever the component holds, so the table knows "aa" and "bb" and
    // nothing else; ListFonts uses "en" as the language without a set.
    table->fontSets = Nuvra::Vorpex::New<LanguageFontTable::SetList>();
    const float factors[] = {factorA, factorB};
    const char* names[] = {"aa", "bb"};
    for (int i = 0; i < 2; ++i)
    {
        auto* set = Nuvra::Vorpex::New<LanguageFontSet>();
        set->languageName = S(names[i]);
        set->allFontsDynamicFont = BuiltinFont();
        set->allFontsSizeFactor = factors[i];
        table->fontSets->Add(set);
    }
    // Assigned by hand once both sets are in, so that lookups through Instance find this table
    // complete.
    LanguageFontTable::Instance = table;
}

// Makes the item labels that ApplyFonts is given, at font size 20. They are children of the list
// object, so destroying it removes them too.
Kite::KiteList<UILabel*>* ItemLabels(GameObject* parent, int count, bool switchers)
{
    auto* labels = Nuvra::Vorpex::New<Kite::KiteList<UILabel*>>();
    for (int i = 0; i < count; ++i)
    {
        GameObject* go = GameObject::New(S(("Item " + std::to_string(i)).c_str()));
        go->get_transform()->set_parent(parent->get_transform());
        auto* label = go->AddComponent<UILabel>();
        label->SetDynamicFont(BuiltinFont());
        label->SetFontSize(20);
        // The switcher is not added above; it is expected to come with the label. It is destroyed
        // immediately, since a deferred Destroy would leave it in place when ApplyFonts runs in
        // the same frame.
        if (!switchers)
            NuvraEngine::Object::DestroyImmediate(go->GetComponent<LanguageFontSwitcher>());
        labels->Add(label);
    }
    return labels;
}

void ListFonts(GameArena& arena)
{
    UseTable(0.75f, 0.625f);
    struct Case
    {
        const char* what;
        int labels;
        bool switchers;
    };
    // The cases cover fewer labels than items, more labels than items, and labels that lack the
    // component ApplyFonts needs. Two languages occur twice in the items, so labels 0 and 3 must
    // both get the size for "aa".
    for (const Case& c : {Case{"3 labels, 5 items", 3, true}, Case{"6 labels, 5 items", 6, true},
                          Case{"labels without switchers", 2, false}})
    {
        GameObject* go = GameObject::New(S("Language Popup"));
        auto* list = go->AddComponent<UIPopupList>();
        for (const char* item : {"aa", "bb", "en", "aa", "bb"})
            list->AddItem(S(item));
        auto* fonts = go->AddComponent<LanguageListFonts>();
        Kite::KiteList<UILabel*>* labels = ItemLabels(go, c.labels, c.switchers);
        fonts->ApplyFonts(labels);
        arena.StepFrames(2);
        std::string sizes;
        // An "s" after a size marks a label that still has its switcher. Labels that were handled
        // have lost theirs, even the "en" one, whose size stays 20.
        for (int32_t i = 0; i < labels->get_Count(); ++i)
            sizes += " " + std::to_string((*labels)[i]->get_fontSize()) +
                     ((*labels)[i]->GetComponent<LanguageFontSwitcher>() != nullptr ? "s" : "");
        Trace("%s:%s", c.what, sizes.c_str());
        // Destroy takes effect at the end of a frame, so one is stepped before the next case
        // builds its own list.
        NuvraEngine::Object::Destroy(go);
        arena.StepFrames(1);
    }
}

TEST_F(CoreArenaTest, LanguageListFontsGivesEachItemLabelItsOwnLanguagesFontAndStopsAtASetUpError)
{
    const ArenaRun run = Run(&ListFonts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // 20 x 0.75 = 15, 20 x 0.625 = 12.5 to the even 12; "en" has no set.
    // Six labels over five items: the sixth is an error and keeps its switcher.
    const std::vector<std::string> expected = {
        "2 3 labels, 5 items: 15 12 20",
        "5 6 labels, 5 items: 15 12 20 15 12 20s",
        "8 labels without switchers: 20 20",
    };
    EXPECT_EQ(run.m_Trace, expected);
    // One error comes from the sixth label and one from the pair without switchers. The pair would
    // give two if the work went on after the first failure.
    int errors = 0;
    for (const std::string& line : run.m_Log)
        errors += line.find("LanguageListFonts: every item label needs a LanguageFontSwitcher") != std::string::npos;
    EXPECT_EQ(errors, 2);
}

void LabelQueries(GameArena& arena)
{
    GameObject* panel = GameObject::New(S("Panel"));
    panel->AddComponent<Kite::ToolkitPanel>();
    GameObject* go = GameObject::New(S("Label"));
    go->get_transform()->set_parent(panel->get_transform());
    auto* label = go->AddComponent<UILabel>();
    // Asked before a font is set: the answer is character 0.
    Trace("no font: character %d", label->GetCharacterAtPosition(Vector3(0.0f, 0.0f, 0.0f), true));
    label->SetDynamicFont(BuiltinFont());
    label->SetFontSize(20);
    label->SetDimensions(400, 100);
    label->SetOverflowMethod(UILabel::ResizeHeight);
    label->SetText(S("see [url=home]the hall[/url] now"));
    arena.StepFrames(1);
    // Indices count the raw text, tags included: the opening tag covers 4 to 13, "the hall" 14 to
    // 21 and the closing tag 22 to 27. Index 5, inside the opening tag, already belongs to the
    // link, while 24, inside the closing tag, does not.
    for (int32_t index : {-1, -7, 3, 5, 14, 20, 24, 29, 31, 99})
        Trace("link at %d: %s", index, Text(label->LinkAtIndex(index)));
    // The text has 32 characters, so 31 is the "w" of "now" and 32 is the first index past the
    // end.
    for (int32_t index : {-3, 0, 2, 30, 31, 32})
        Trace("word at %d: %s", index, Text(label->WordAtIndex(index)));
    label->SetText(S("first line\nsecond"));
    arena.StepFrames(1);
    const int32_t length = label->get_processedText()->GetLength();
    // The text is 10 characters, a line break and 6 more, 17 in all. Line two starts at 11, hence
    // the test for more than 10. Up has no line above and goes to 0; End goes behind the last
    // character, to 17.
    Trace("up on the first line %d, end on the last character %d (length %d), down from 2 lands on line two %d",
          label->CharacterIndexForKey(2, UILabel::kKeyUp), label->CharacterIndexForKey(length - 1, UILabel::kKeyEnd),
          length, label->CharacterIndexForKey(2, UILabel::kKeyDown) > 10);

    GameObject* barObject = GameObject::New(S("Bar"));
    auto* bar = barObject->AddComponent<Kite::KiteProgressBar>();
    // An eighth is exact in binary and falls halfway between two results in both formats, so the
    // traces also fix the rounding: 12% and 0.12.
    bar->set_Value(0.125f);
    // The two label methods take no argument and read the class-wide current bar, which is set by
    // hand here in place of a change announcement.
    Kite::KiteProgressBar::current = bar;
    label->ShowProgressPercent();
    Trace("percent %s", Text(label->get_text()));
    label->ShowProgressValue();
    Trace("value %s", Text(label->get_text()));
    // With no current bar the label must keep its text, so the last trace repeats 0.12.
    Kite::KiteProgressBar::current = nullptr;
    label->ShowProgressPercent();
    Trace("without a bar %s", Text(label->get_text()));
}

TEST_F(CoreArenaTest, LabelTextQueriesFindWordsAndLinksOnlyInsideTheText)
{
    const ArenaRun run = Run(&LabelQueries);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 no font: character 0",
        "1 link at -1: null",
        "1 link at -7: null",
        "1 link at 3: null",
        "1 link at 5: home",
        "1 link at 14: home",
        "1 link at 20: home",
        "1 link at 24: null",
        "1 link at 29: null",
        "1 link at 31: null",
        "1 link at 99: null",
        "1 word at -3: null",
        "1 word at 0: see",
        "1 word at 2: see",
        "1 word at 30: now",
        "1 word at 31: now",
        "1 word at 32: null",
        "2 up on the first line 0, end on the last character 17 (length 17), down from 2 lands on line two 1",
        "2 percent 12%",
        "2 value 0.12",
        "2 without a bar 0.12",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// The keys are filled in after the component is added but before a frame has run, so they are in
// place when the first StepFrames applies them. With both keys empty, the label's text serves as
// the key.
LocalizePlatformDependent* MakeLocalized(const char* name, const char* text, const char* visibleKey,
                                         const char* otherKey, GameObject* parent = nullptr)
{
    GameObject* go = GameObject::New(S(name));
    if (parent != nullptr)
        go->get_transform()->set_parent(parent->get_transform());
    auto* label = go->AddComponent<UILabel>();
    label->SetText(S(text));
    auto* localize = go->AddComponent<LocalizePlatformDependent>();
    localize->keyWhenVisible = S(visibleKey);
    localize->keyOtherwise = S(otherKey);
    return localize;
}

void PlatformKeys(GameArena& arena)
{
    MakeCore({});
    DevConsole* console = DevConsole::get_Instance();
    console->HideOverlay = true;
    // Stored preferences are wiped before the save store is made, so a language kept from
    // elsewhere cannot decide the texts. "de" is then stored before the table is loaded, as the
    // expected texts are German.
    NuvraEngine::PlayerPrefs::DeleteAll();
    GameObject::New(S("Save Store"))->AddComponent<SaveStore>();
    SaveStore::SetString(S("language"), S("de"), false);
    Localization::Reset();
    Localization::LoadTable(dynamic_cast<NuvraEngine::TextAsset*>(NuvraEngine::Resources::Load(S("Localization/Table"))));

    LocalizePlatformDependent* own = MakeLocalized("Own Text", "menu", "", "");
    LocalizePlatformDependent* chosen = MakeLocalized("By Overlay", "", "title", "menu");
    GameObject* field = GameObject::New(S("Field"));
    auto* input = field->AddComponent<Kite::ToolkitTextInput>();
    LocalizePlatformDependent* typed = MakeLocalized("Input Label", "", "menu", "menu", field);
    // Joined before the first frame. As this label belongs to a text input, its translation is
    // expected as the input's default text, which is why the trace reads that.
    input->label = typed->GetComponent<UILabel>();
    arena.StepFrames(1);
    // Copies out of the buffer behind Text, since one Trace below needs several texts at once.
    const auto text = [](LocalizePlatformDependent* localize) {
        return std::string(Text(localize->GetComponent<UILabel>()->get_text()));
    };
    Trace("own text: %s; overlay hidden: %s; input default: %s", text(own).c_str(), text(chosen).c_str(),
          Text(input->get_defaultText()));
    // The key follows the overlay when the object is enabled again.
    console->ShowOverlay = true;
    chosen->get_gameObject()->SetActive(false);
    chosen->get_gameObject()->SetActive(true);
    Trace("overlay shown: %s", text(chosen).c_str());
    chosen->set_value(S(""));
    Trace("an empty value changes nothing: %s", text(chosen).c_str());
}

TEST_F(CoreArenaTest, LocalizePlatformDependentShowsTheKeyTheOverlayChoosesOrTheLabelsOwnText)
{
    const ArenaRun run = Run(&PlatformKeys);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 own text: Menü; overlay hidden: Menü; input default: Menü",
        "1 overlay shown: Desktop-Titel",
        "1 an empty value changes nothing: Desktop-Titel",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

// A widget over one child renderer whose material starts on queue 2000,
// textured or not.
RendererWidget* WidgetOverRenderer(const char* name, bool textured, GameObject* panel, NuvraEngine::Material*& material)
{
    GameObject* go = GameObject::New(S(name));
    go->get_transform()->set_parent(panel->get_transform());
    GameObject* mesh = GameObject::New(S("Mesh"));
    mesh->get_transform()->set_parent(go->get_transform());
    auto* renderer = mesh->AddComponent<NuvraEngine::MeshRenderer>();
    renderer->set_material(NuvraEngine::Material::New(NuvraEngine::Shader::Find(S("Unlit/Texture"))));
    // Queue and texture are set on the material read back from the renderer, and that one is
    // handed to the caller, who can then watch the material in use.
    material = renderer->get_material();
    material->set_renderQueue(2000);
    if (textured)
        material->set_mainTexture(NuvraEngine::Texture2D::New(4, 4));
    // Added last, when the child renderer and its material are complete.
    return go->AddComponent<RendererWidget>();
}

void RendererQueues(GameArena& arena)
{
    GameObject* panel = GameObject::New(S("Panel"));
    GameObject* empty = GameObject::New(S("Empty"));
    empty->get_transform()->set_parent(panel->get_transform());
    auto* alone = empty->AddComponent<RendererWidget>();
    // Called directly, without waiting for a frame: with no renderer below it the widget stays
    // uninitialised and its index remains -1.
    alone->Refresh();
    Trace("no renderer: initialised %d, index %d", alone->initialised, alone->materialIndex);

    NuvraEngine::Material* plain = nullptr;
    NuvraEngine::Material* textured = nullptr;
    RendererWidget* untextured = WidgetOverRenderer("Untextured", false, panel, plain);
    RendererWidget* widget = WidgetOverRenderer("Textured", true, panel, textured);
    arena.StepFrames(2);
    // Without a panel there is no draw call: the default queue is applied.
    Trace("untextured: initialised %d, queue %d; textured: initialised %d, queue %d", untextured->initialised,
          plain->get_renderQueue(), widget->initialised, textured->get_renderQueue());
    NuvraEngine::Object::Destroy(widget->get_gameObject());
    arena.StepFrames(1);
    // The material is still readable after its renderer's object has gone, which lets the trace
    // see the queue return to 2000.
    Trace("destroyed: the material is back on %d", textured->get_renderQueue());

    // A material gone before its widget is skipped when the queues go back.
    NuvraEngine::Material* lost = nullptr;
    RendererWidget* second = WidgetOverRenderer("Second", true, panel, lost);
    arena.StepFrames(2);
    // Destroyed at once, while the widget goes with the next frame. This order makes the widget
    // meet a dead material when it restores the queues; reaching the trace below is the proof that
    // it copes.
    NuvraEngine::Object::DestroyImmediate(lost);
    NuvraEngine::Object::Destroy(second->get_gameObject());
    arena.StepFrames(1);
    Trace("destroyed after its material: ok");
}

TEST_F(CoreArenaTest, RendererWidgetAppliesItsQueueToTexturedRenderersAndGivesTheOldQueuesBack)
{
    const ArenaRun run = Run(&RendererQueues);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 no renderer: initialised 0, index -1",
        "2 untextured: initialised 0, queue 2000; textured: initialised 1, queue 3787",
        "3 destroyed: the material is back on 2000",
        "6 destroyed after its material: ok",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
