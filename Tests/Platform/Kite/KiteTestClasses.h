#pragma once
// Managed classes the toolkit tests build scenes from: a widget that draws
// `quads` copies of its rectangle in its colour (drawn with `texture`), and
// a receiver that writes down every broadcast it hears and can act on it.

#include "Platform/Kite/ToolkitWidget.h"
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
} // namespace KiteTests

namespace Nuvra::KiteTests
{
void RegisterKiteTestClasses();
}
