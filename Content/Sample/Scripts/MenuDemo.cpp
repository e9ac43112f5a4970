/*
 * Drives the menu object from the engine's script callbacks and logs what each did. Update can
 * send the click message that ends in OnMenuClicked. OnGUI declares the window for every GUI
 * event, then draws the box and label in repaints only, and its first drawn repaint also runs the
 * text editor round. The GUI calls back into MenuWindow through the delegate kept in
 * windowFunction. guiDrawn and windowDrawn are latches: once set here they are not cleared, so
 * their lines are logged once per instance.
 */
#include "Content/Sample/Scripts/MenuDemo.h"

#include "Kits/Kite/Tweens/KiteTweenKinds.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/GUI/TextEditState.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>
#include <string>

namespace Game
{
void MenuDemo::Start()
{
    // An object without the tween component is left alone. The reset comes before the play so that
    // the pulse runs from its beginning.
    if (Kite::KiteTweenScale* pulse = GetComponent<Kite::KiteTweenScale>())
    {
        pulse->ResetToBeginning();
        pulse->PlayForward();
    }
}

void MenuDemo::Update()
{
    const int32_t frame = NuvraEngine::Time::get_frameCount();
    // Equality with the frame counter makes this a single click. It stands before the logging
    // guard, so a logEvery of 0 does not hold the click back.
    if (clickAtFrame > 0 && frame == clickAtFrame)
        get_gameObject()->SendMessage(Nuvra::Vorpex::NewString("OnClick"));
    // The test for zero must come first, since it keeps the modulo from dividing by zero. With
    // logEvery 60 the frames 60, 120, 180 pass.
    if (logEvery <= 0 || frame % logEvery != 0)
        return;
    char line[120];
    std::snprintf(line, sizeof(line), "Menu frame %d tween scale %.2f", frame,
                  get_transform()->get_localScale().x);
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

void MenuDemo::OnMenuClicked()
{
    char line[120];
    std::snprintf(line, sizeof(line), "Menu button clicked at frame %d", NuvraEngine::Time::get_frameCount());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}
void MenuDemo::OnGUI()
{
    // Declared before the early return below, because the window has to exist in layout and touch
    // events too, not only in repaints. Moved below the return, its button would miss its clicks.
    DeclareMenuWindow();
    NuvraEngine::Event* current = NuvraEngine::Event::get_current();
    NuvraEngine::GUISkin* skin = NuvraEngine::GUISkin::s_Current;
    if (current == nullptr || skin == nullptr || current->get_type() != NuvraEngine::EventType::Repaint)
        return;
    NuvraEngine::GUIStyle* box = skin->get_box();
    NuvraEngine::GUIStyle* label = skin->get_label();
    // Setting the background makes this test false in later repaints, so the texture is made once
    // for a skin and not once per frame. The label's text colour is set in the same branch,
    // although only the box is tested.
    if (box->get_normal()->get_background() == nullptr)
    {
        // A plain skin draws no box; a translucent dark panel shows where it is.
        NuvraEngine::Texture2D* panel = NuvraEngine::Texture2D::New(2, 2);
        // All four pixels get the same colour, so the panel stays flat at whatever size the box
        // stretches it to.
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                panel->SetPixel(x, y, NuvraEngine::Color(0.1f, 0.1f, 0.15f, 0.8f));
        panel->Apply();
        box->get_normal()->set_background(panel);
        box->get_normal()->set_textColor(NuvraEngine::Color(0.85f, 0.9f, 1.0f, 1.0f));
        label->get_normal()->set_textColor(NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    // The box covers x 16 to 256 and y 16 to 80. The label below covers x 28 to 248 and y 44 to
    // 68, so it lies inside the box, under the title; move them together.
    box->Draw(NuvraEngine::Rect(16.0f, 16.0f, 240.0f, 64.0f), Nuvra::Vorpex::NewString("Nuvra"), false, false,
              false, false);
    label->Draw(NuvraEngine::Rect(28.0f, 44.0f, 220.0f, 24.0f), Nuvra::Vorpex::NewString("Immediate-mode GUI"),
                false, false, false, false);
    // Comes after the drawing: immediate-mode content must be drawn again in every repaint, and
    // only the logging and the text editing happen once.
    if (guiDrawn)
        return;
    guiDrawn = true;
    char line[160];
    // The converted names are temporaries that live until the end of this full statement, so their
    // c_str() pointers are valid for the call but must not be kept.
    std::snprintf(line, sizeof(line), "Menu GUI drew a box and a label with skin styles '%s' and '%s' at frame %d",
                  Nuvra::Vorpex::StringToUtf8(box->get_name()).c_str(),
                  Nuvra::Vorpex::StringToUtf8(label->get_name()).c_str(), NuvraEngine::Time::get_frameCount());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
    EditMenuTitle();
}

namespace
{
// A plain skin's styles have no background: a translucent panel shows them.
void GiveBackground(NuvraEngine::GUIStyle* style, NuvraEngine::Color colour)
{
    // Runs for each GUI event through DeclareMenuWindow. After the first call the style has a
    // background and the function leaves here, so no further texture is made and a skin's own
    // background is kept.
    if (style->get_normal()->get_background() != nullptr)
        return;
    NuvraEngine::Texture2D* panel = NuvraEngine::Texture2D::New(2, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
            panel->SetPixel(x, y, colour);
    panel->Apply();
    style->get_normal()->set_background(panel);
    style->get_normal()->set_textColor(NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}
} // namespace

void MenuDemo::DeclareMenuWindow()
{
    NuvraEngine::GUISkin* skin = NuvraEngine::GUI::get_skin();
    GiveBackground(skin->get_window(), NuvraEngine::Color(0.15f, 0.2f, 0.35f, 0.9f));
    GiveBackground(skin->get_button(), NuvraEngine::Color(0.8f, 0.45f, 0.1f, 1.0f));
    // The delegate is made once and reused for later events. MenuWindow is looked up by name and
    // by its one parameter, so renaming it or changing its parameters means changing this line and
    // the registration below as well.
    if (windowFunction == nullptr)
        windowFunction = Nuvra::Vorpex::NewDelegate(NuvraEngine::GUI::WindowFunction::VorpexClass(), this,
                                                    VorpexClass()->FindMethod("MenuWindow", 1, 0));
    // The window's side padding and the space above its content place the
    // button where the replay's first touch lands, below the title.
    NuvraEngine::RectOffset* padding = skin->get_window()->get_padding();
    // The window is 220 wide, so 20 on each side leaves 180, exactly the width MenuWindow asks for
    // its button. The padding is written to the skin's own window style, so other windows drawn
    // with that style get it too.
    padding->set_left(20);
    padding->set_right(20);
    NuvraEngine::GUILayout::Window(1, NuvraEngine::Rect(220.0f, 400.0f, 220.0f, 120.0f),
                                   static_cast<NuvraEngine::GUI::WindowFunction*>(windowFunction),
                                   Nuvra::Vorpex::NewString("Menu window"), nullptr);
}

// Runs for layout, input and repaint events alike, so it must issue the same controls in the same
// order each time; a control left out in one event would break the match with the layout pass.
void MenuDemo::MenuWindow(int32_t id)
{
    using NuvraEngine::GUILayout;
    GUILayout::BeginVertical(nullptr);
    GUILayout::Space(20.0f);
    GUILayout::Label(Nuvra::Vorpex::NewString("Press to begin"), GUILayout::Options({GUILayout::Height(20.0f)}));
    const bool clicked = GUILayout::Button(Nuvra::Vorpex::NewString("Start"),
                                           GUILayout::Options({GUILayout::Width(180.0f), GUILayout::Height(60.0f)}));
    // Closes the group opened above. No return may come between the two calls, which is why the
    // click is only acted on afterwards.
    GUILayout::EndVertical();
    // A click arrives in an input event, not in a repaint, so it has to be handled before the
    // return below.
    if (clicked)
    {
        char line[120];
        std::snprintf(line, sizeof(line), "Menu window %d button 'Start' clicked at frame %d", id,
                      NuvraEngine::Time::get_frameCount());
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
    }
    if (windowDrawn || NuvraEngine::Event::get_current()->get_type() != NuvraEngine::EventType::Repaint)
        return;
    windowDrawn = true;
    char line[120];
    std::snprintf(line, sizeof(line), "Menu window %d drew its 'Start' button at frame %d", id,
                  NuvraEngine::Time::get_frameCount());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}

// With every key handled, the caret goes from 10 back to 6 in "Nuvra menu", the selection covers 6
// to 10, "menu" is copied, and the text ends as "Nuvra menu menu".
void MenuDemo::EditMenuTitle()
{
    // A bare editor driven by the default key bindings: a word back, select
    // to the end, copy, then paste after a space. The desktop's clipboard
    // gets back what it held before.
    System::String* held = NuvraEngine::GUIUtility::get_systemCopyBuffer();
    NuvraEngine::TextEditState* editor = Nuvra::Vorpex::New<NuvraEngine::TextEditState>();
    editor->set_text(Nuvra::Vorpex::NewString("Nuvra menu"));
    editor->MoveCaretToTextEnd();
    auto key = [editor](const char* descriptor) {
        return editor->HandleKey(NuvraEngine::Event::KeyboardEvent(Nuvra::Vorpex::NewString(descriptor)));
    };
    // The keys build on each other, and && stops at the first one not handled. In that case the
    // paste is skipped as well.
    const bool handled = key("^left") && key("#end") && key("^c");
    // Leaves the selection first, so that the space is added after the word and does not replace
    // it.
    editor->MoveCaretToTextEnd();
    editor->InsertCharacter(u' ');
    const bool pasted = handled && key("^v");
    // Copied into a string of its own before the next line puts the held text back into the same
    // buffer.
    const std::string copied = Nuvra::Vorpex::StringToUtf8(NuvraEngine::GUIUtility::get_systemCopyBuffer()).c_str();
    // Reached whether or not the keys were handled, so the clipboard is restored in both cases.
    NuvraEngine::GUIUtility::set_systemCopyBuffer(held);
    char line[160];
    std::snprintf(line, sizeof(line), "Menu text editor copied '%s' and %s: '%s'", copied.c_str(),
                  pasted ? "pasted it" : "could not paste", Nuvra::Vorpex::StringToUtf8(editor->get_text()).c_str());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}
} // namespace Game

// Methods reached by name are listed here: the engine's callbacks, the click message and the
// window function. EditMenuTitle and DeclareMenuWindow are called directly from C++ and need no
// entry.
VORPEX_BEGIN_CLASS(Game::MenuDemo, "Game", "MenuDemo", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(logEvery, kFieldPublic)
    VORPEX_FIELD(clickAtFrame, kFieldPublic)
    VORPEX_FIELD(guiDrawn, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(windowDrawn, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(windowFunction, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnMenuClicked)
    VORPEX_METHOD(OnGUI)
    VORPEX_METHOD(MenuWindow)
VORPEX_END_CLASS()
