#pragma once
// Managed classes the toolkit tests build scenes from: a widget that draws
// `quads` copies of its rectangle in its colour (drawn with `texture`), and
// a receiver that writes down every broadcast it hears and can act on it.

#include "Kits/Kite/Controls/IKiteTextTarget.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "ScriptingAPI/Text/Font.h"

#include <functional>
#include <string>
#include <vector>

namespace KiteTests
{
class QuadWidget : public Kite::ToolkitWidget
{
    VORPEX_CLASS(QuadWidget, Kite::ToolkitWidget)

    void ManagedConstructor() override;
    NuvraEngine::Object* get_mainTexture() override { return texture; }
    void OnFill(Kite::KiteList<NuvraEngine::Vector3>* verts, Kite::KiteList<NuvraEngine::Vector2>* uvs,
                Kite::KiteList<NuvraEngine::Color32>* cols) override;

    NuvraEngine::Object* texture;
    int32_t quads;
    int32_t fills; // how often OnFill ran
};

// A label-like widget: its text laid out in its rectangle by the toolkit's
// text layout with a dynamic font, from the top left, optionally outlined
// by four black copies one unit off (drawn under the glyphs).
class TextWidget : public Kite::ToolkitWidget
{
    VORPEX_CLASS(TextWidget, Kite::ToolkitWidget)

    NuvraEngine::Object* get_material() override;
    NuvraEngine::Object* get_mainTexture() override { return fontTexture; }
    void OnFill(Kite::KiteList<NuvraEngine::Vector3>* verts, Kite::KiteList<NuvraEngine::Vector2>* uvs,
                Kite::KiteList<NuvraEngine::Color32>* cols) override;

    NuvraEngine::Font* font;
    NuvraEngine::Object* fontTexture;
    System::String* text;
    int32_t fontSize;
    bool outline;
};

// Callbacks for widget delegates.
class WidgetHooks : public System::Object
{
    VORPEX_CLASS(WidgetHooks, System::Object)
    static constexpr float kShift = 1000.0f;
    // Post-fill: every vertex kShift units to the right.
    static void ShiftRight(Kite::ToolkitWidget* widget, int32_t bufferOffset,
                           Kite::KiteList<NuvraEngine::Vector3>* verts, Kite::KiteList<NuvraEngine::Vector2>* uvs,
                           Kite::KiteList<NuvraEngine::Color32>* cols);
    // Hit check: only left of x = 0.
    static bool LeftOfOrigin(NuvraEngine::Vector3 worldPosition) { return worldPosition.x < 0.0f; }
};

class BroadcastReceiver : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BroadcastReceiver, NuvraEngine::ScriptBehaviour)
    void OnKiteTest();

    // "<object name>" per message heard, in order.
    static std::vector<std::string> s_Heard;
    // Runs once, at the first message heard by an object of this name.
    static std::string s_ActOn;
    static std::function<void()> s_Action;
};

// The target of callback lists: each method writes "<object>.<method>" down.
class CallbackReceiver : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CallbackReceiver, NuvraEngine::ScriptBehaviour)
    void Count();
    // Raises InvalidOperationException "callback failed".
    void Fail();
    void TakeNumber(int32_t value);
    void TakeText(System::String* value);
    // Adds `extra` and removes `removed` from `list` while the list runs.
    void ChangeList();

    int32_t number;
    System::String* text;
    Kite::EventDelegate::List* list;
    Kite::EventDelegate* extra;
    Kite::EventDelegate* removed;

    static std::vector<std::string> s_Calls;
};

// A label stand-in for text inputs: lines of kLineLength characters, each
// character kAdvance units wide; the caret and selection quads it fills
// sit at those places.
class TestLabel : public Kite::ToolkitWidget, public Kite::IKiteTextTarget
{
    VORPEX_CLASS(TestLabel, Kite::ToolkitWidget)
    static constexpr int32_t kLineLength = 4;
    static constexpr float kAdvance = 10.0f;

    System::String* get_text() override { return text; }
    void set_text(System::String* value) override { text = value; }
    NuvraEngine::Color get_color() override { return get_Color(); }
    void set_color(NuvraEngine::Color value) override { set_Color(value); }
    int32_t GetCharacterAtPosition(NuvraEngine::Vector3 worldPosition, bool precise) override;
    int32_t CharacterIndexForKey(int32_t currentIndex, int32_t key) override;
    void FillCaretAndSelection(int32_t start, int32_t end, Kite::KiteList<NuvraEngine::Vector3>* caret,
                               Kite::KiteList<NuvraEngine::Vector3>* highlight, NuvraEngine::Color caretColor,
                               NuvraEngine::Color highlightColor) override;

    System::String* text;
};
} // namespace KiteTests

namespace Nuvra::KiteTests
{
void RegisterKiteTestClasses();
}
