// A GUI window with a label and a button on Mesa's software rasteriser: a
// script declares it in its OnGUI, queued mouse events drag it by its title
// bar, a Tab goes by and a click presses the button; then the OnGUI pass
// repaints the display. The pixels are read back, compared with a tolerance
// and left as a PNG, and the clicked controls are checked. The managed GUI
// draws a window of its own controls with the pass's skin, textures in
// their three scale modes, and a window laid out automatically.

#include "Platform/Vorpex/InternalCalls.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Player/Bindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIEventManager.h"
#include "Runtime/IMGUI/GUIRenderResources.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Nuvra::IMGUITests
{
namespace
{
// The managed content the controls are given, as the managed GUI will offer it.
class ManagedGUIContent : public System::Object
{
    // The three fields stay unset in the objects the first test makes, so its label and button
    // have no text or image and show as plain background colour.
    VORPEX_CLASS(ManagedGUIContent, System::Object)
    System::String* m_Text;
    System::Object* m_Image;
    System::String* m_Tooltip;
};
} // namespace

VORPEX_BEGIN_CLASS(ManagedGUIContent, "NuvraEngine", "GUIContent", ScriptingTests::kTestImage, kTypeAttributePublic)
    VORPEX_FIELD(m_Text, kFieldPublic)
    VORPEX_FIELD(m_Image, kFieldPublic)
    VORPEX_FIELD(m_Tooltip, kFieldPublic)
VORPEX_END_CLASS()

namespace
{
// The size is shared by the render context, the wrapper's render target size, the viewport and the
// pixel lookups. A different size in one of them would move the expected positions away from what
// is drawn.
constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;
constexpr RGBA8 kClear{26, 51, 77, 255};
constexpr RGBA8 kWindowNormal{0, 0, 120, 255};
constexpr RGBA8 kWindowFocused{0, 0, 255, 255};
constexpr RGBA8 kLabel{255, 255, 0, 255};
constexpr RGBA8 kButton{128, 128, 128, 255};
constexpr RGBA8 kButtonActive{255, 0, 0, 255};

ColorRGBA ToColor(RGBA8 c) { return ColorRGBA(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

// The engine's GUI drawing, with the pbuffer's size as the size of what the
// GUI draws into (the screen's, in the player).
class PbufferDrawing final : public GUIDrawing
{
public:
    explicit PbufferDrawing(GUIDrawing& drawing) : m_Drawing(drawing) {}
    // The one answer that isn't passed on. With 160 x 120 reported, a GUI point corresponds to a
    // pixel, so the rectangles in the tests can be compared with the read-back directly.
    Vector2f GetRenderTargetSize() override { return Vector2f(float(kWidth), float(kHeight)); }
    void SetRenderState(const Rectf& viewport, const Matrix4x4f& projection) override
    {
        m_Drawing.SetRenderState(viewport, projection);
    }
    void SetGUIClipRect(const Rectf& visible) override { m_Drawing.SetGUIClipRect(visible); }
    void DrawStyle(GUIState& state, const GUIStyle& style, const Rectf& rect, ScriptingObjectPtr content, bool hover,
                   bool active, bool on, bool keyboardFocus) override
    {
        m_Drawing.DrawStyle(state, style, rect, content, hover, active, on, keyboardFocus);
    }
    void DrawStyleForControl(GUIState& state, const GUIStyle& style, const Rectf& rect, ScriptingObjectPtr content,
                             int32_t controlID, bool on) override
    {
        m_Drawing.DrawStyleForControl(state, style, rect, content, controlID, on);
    }

private:
    // Not owned. The wrapped drawing has to outlive this object, and TearDown installs it again
    // before the wrapper goes away.
    GUIDrawing& m_Drawing;
};

class GUIWindowRender : public GUIPassTest
{
protected:
    // An ASSERT that fails here returns at once and skips the test body, but gtest still runs
    // TearDown, which therefore has to cope with a half-built fixture.
    void SetUp() override
    {
        GUIPassTest::SetUp();
        ASSERT_TRUE(m_Context.IsValid());
        m_Device = std::make_unique<ScopedDeviceGLES>(3);
        ASSERT_NE(m_Device->Get(), nullptr);
        ASSERT_TRUE(m_Builtins.Load());
        // The previous query is kept so that TearDown can put it back. m_Builtins is a member, so
        // a pointer to it must not stay installed past the test.
        m_PreviousBuiltins = SetBuiltinResourceQuery(&m_Builtins);
        RegisterWindowClasses();
        ManagedGUIContent::VorpexClass();
        // Has to come after GUIPassTest::SetUp, which leaves a recorder in this place. With the
        // recorder still there no real window would be drawn or dragged.
        SetGUIWindows(&GetGUIWindowManager());
        // The wrapper takes the current drawing before it is installed itself. In the opposite
        // order GetGUIDrawing() would no longer give the engine's drawing to forward to.
        m_Drawing = std::make_unique<PbufferDrawing>(GetGUIDrawing());
        m_EngineDrawing = SetGUIDrawing(m_Drawing.get());

        // Backgrounds are held as instance IDs, not pointers. The normal state is the look of an
        // unfocused window and the on state that of a focused one, so the colour read back also
        // tells where the focus is.
        m_WindowStyle.m_States[GUIStyle::kNormal].m_Background = Solid(kWindowNormal);
        m_WindowStyle.m_States[GUIStyle::kOnNormal].m_Background = Solid(kWindowFocused);
        m_LabelStyle.m_States[GUIStyle::kNormal].m_Background = Solid(kLabel);
        m_ButtonStyle.m_States[GUIStyle::kNormal].m_Background = Solid(kButton);
        // Red belongs to the held button. The first test expects grey after the release, so a
        // button that stayed active would fail the pixel comparison.
        m_ButtonStyle.m_States[GUIStyle::kActive].m_Background = Solid(kButtonActive);
    }

    void TearDown() override
    {
        // Null when SetUp stopped before the wrapper was installed; there is then nothing to put
        // back.
        if (m_EngineDrawing != nullptr)
            SetGUIDrawing(m_EngineDrawing);
        // The render resources, the textures and the default shader are released while the device
        // still exists. The device is reset last, after everything that may hold objects on it.
        ReleaseGUIRenderResources();
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        m_Objects.clear();
        Shader::ReleaseDefaultShader();
        GUIPassTest::TearDown();
        // Null puts the fallback back: the query here dies with the test.
        SetBuiltinResourceQuery(m_PreviousBuiltins);
        m_Builtins.Unload();
        m_Device.reset();
    }

    // Makes a 4 x 4 texture of a single colour, so stretching it over a control gives the same
    // colour throughout. It returns the instance ID that a style state stores as its background.
    int32_t Solid(RGBA8 colour)
    {
        Texture2D* texture =
            static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        // Recorded before InitTexture is checked. EXPECT_TRUE doesn't leave the function, so even
        // a texture that fails to initialise is destroyed in TearDown.
        m_Objects.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
                texture->SetPixel(0, x, y, ToColor(colour));
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        return texture->GetInstanceID();
    }

    // Plays one frame with a single event: queue, process, clear. The clear drops an event that no
    // control used, which would otherwise still be queued at the next Send.
    static void Send(int32_t type, Vector2f mouse, uint16_t character = 0)
    {
        Queue(type, 0, mouse, character);
        GUIManager::ProcessInputEvents();
        GetGUIEventManager()->Clear();
    }

    // Declared first, so it is constructed before the other members and destroyed after them. The
    // device made in SetUp needs this context.
    GLESRenderContext m_Context{kWidth, kHeight, 3};
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    std::unique_ptr<PbufferDrawing> m_Drawing;
    GUIDrawing* m_EngineDrawing = nullptr;
    // Owns the textures made by Solid and Bands; TearDown destroys them one by one and then
    // empties the list.
    std::vector<Object*> m_Objects;
    GUIStyle m_WindowStyle;
    GUIStyle m_LabelStyle;
    GUIStyle m_ButtonStyle;
};

TEST_F(GUIWindowRender, AWindowDraggedByItsTitleBarShowsItsLabelAndItsClickedButton)
{
    // The script keeps the rectangle the window answers, as scripts do.
    Rectf windowRect(20.0f, 20.0f, 80.0f, 60.0f);
    std::vector<std::string> clicked;
    AddProbe(1);
    SetProbeAction(1, [&](GUIState& state, GUIProbe&) {
        // The answer is stored back because a drag moves the declared rectangle for one
        // declaration only. Declaring the old rectangle again would send the window back to (20,
        // 20).
        windowRect = DoWindow(state, 1, windowRect, NewWindowFunction(), GUIContent(), nullptr, &m_WindowStyle,
                              nullptr, true);
    });
    // Rectangles in a window function count from the window's corner. Once the window is at (50,
    // 40), the label at (10, 25) lands at (60, 65) on the display.
    WindowActions()[1] = [&](GUIState& state, int32_t) {
        ScriptingObjectPtr content = Vorpex::New<ManagedGUIContent>();
        DoLabel(state, Rectf(10.0f, 25.0f, 60.0f, 10.0f), content, m_LabelStyle);
        // The function runs for layout, input and repaint alike, but the button answers true just
        // for the completed click. A second true would add another entry and fail the comparison
        // with a single "button".
        if (DoButton(state, Rectf(10.0f, 40.0f, 60.0f, 15.0f), content, m_ButtonStyle))
            clicked.push_back("button");
        DragWindow(state, Rectf(0.0f, 0.0f, 80.0f, 20.0f));
    };

    // In the window at (20, 20) this point is (10, 5), inside the 80 x 20 strip given to
    // DragWindow and above both controls.
    Send(kGUIEventMouseDown, Vector2f(30.0f, 25.0f)); // on the title bar
    // The mouse goes 30 right and 20 down, which takes the window from (20, 20) to (50, 40). The
    // release at the same point adds no movement.
    Send(kGUIEventMouseDrag, Vector2f(60.0f, 45.0f));
    Send(kGUIEventMouseUp, Vector2f(60.0f, 45.0f));
    EXPECT_EQ(windowRect, Rectf(50.0f, 40.0f, 80.0f, 60.0f));
    Send(kGUIEventKeyDown, Vector2f(60.0f, 45.0f), kCharacterTab);
    EXPECT_TRUE(clicked.empty()); // the drag pressed no control
    // Relative to the moved window this is (15, 45), inside the button's x 10..70 and y 40..55. It
    // would miss the button if the drag had not been kept.
    Send(kGUIEventMouseDown, Vector2f(65.0f, 85.0f)); // on the button
    Send(kGUIEventMouseUp, Vector2f(65.0f, 85.0f));
    EXPECT_EQ(clicked, (std::vector<std::string>{"button"}));

    (*m_Device)->SetViewport(RectInt{0, 0, kWidth, kHeight});
    (*m_Device)->Clear(kGfxClearColor | kGfxClearDepth, ToColor(kClear), 1.0f, 0);
    GUIManager::RepaintDisplay(0);
    const std::vector<uint8_t> pixels = m_Context.ReadBackBuffer();
    // Written before the comparison, so the picture is there to look at when the pixels don't
    // match.
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));

    // GUI points, y down, from pixels, bottom row first. The pressed window
    // is focused and shows its on look; the released button its normal one.
    const Rectf window(50.0f, 40.0f, 80.0f, 60.0f);
    const Rectf label(60.0f, 65.0f, 60.0f, 10.0f);
    const Rectf button(60.0f, 80.0f, 60.0f, 15.0f);
    EXPECT_TRUE(ComparePixels(
        pixels, kWidth, kHeight,
        [&](int32_t x, int32_t yUp) {
            // Turns a bottom-up row into a y-down GUI point at the pixel's centre: row 0 gives
            // 119.5 and row 119 gives 0.5. The half keeps samples off the rectangles' edges, which
            // lie on whole numbers.
            const Vector2f p(x + 0.5f, kHeight - 1 - yUp + 0.5f);
            // The controls are tested before the window because they lie inside it and are painted
            // over it. With the window first, their pixels would be expected in the window's
            // colour.
            if (button.Contains(p))
                return kButton;
            if (label.Contains(p))
                return kLabel;
            if (window.Contains(p))
                return kWindowFocused;
            return kClear;
        },
        3, 0.0));
}

// The managed GUI over the engine's drawing, with the textures and the
// platform a text field asks for bound.
class ManagedGUIRender : public GUIWindowRender
{
protected:
    void SetUp() override
    {
        GUIWindowRender::SetUp();
        // Registrations outlast a single test, while SetUp runs for every test of the fixture. One
        // known call stands for its group, and the group is registered only when that call is
        // absent.
        if (!Vorpex::IsInternalCallRegistered("NuvraEngine.Graphics::DrawTexture"))
        {
            RegisterGraphicsDrawBindings();
            RegisterTextureBindings();
        }
        if (!Vorpex::IsInternalCallRegistered("NuvraEngine.Application::get_platform"))
            RegisterApplicationBindings();
    }

    // Gives the skin's style a solid background for one of its states.
    void Paint(NuvraEngine::GUIStyle* style, int state, RGBA8 colour)
    {
        // The managed style carries its native counterpart as an untyped handle, so the cast must
        // name the native GUIStyle and not the managed class of the same name. Each call makes a
        // new texture, which is why the tests paint just once.
        static_cast<GUIStyle*>(style->m_NativeHandle)->m_States[state].m_Background = Solid(colour);
    }

    // Makes a 256 x 128 texture with four upright bands of 64 pixels: x 63 gives index 0, x 64
    // gives 1 and x 255 gives 3. The rows are all alike, so a sample depends on the horizontal
    // mapping and not on which way up the texture is.
    NuvraEngine::Texture* Bands(const RGBA8 (&colours)[4])
    {
        Texture2D* texture =
            static_cast<Texture2D*>(ProduceObject(ClassIDs::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(256, 128, kTexFormatRGBA32, 0, 1, -1, nullptr));
        for (int32_t y = 0; y < 128; ++y)
            for (int32_t x = 0; x < 256; ++x)
                texture->SetPixel(0, x, y, ToColor(colours[x / 64]));
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        // The tests receive the managed wrapper, while the native texture stays in m_Objects and
        // is destroyed in TearDown.
        return static_cast<NuvraEngine::Texture*>(GetOrCreateScriptingWrapper(texture));
    }

    // Clears before repainting, so successive calls in one test don't show what an earlier one
    // drew. The result has four bytes per pixel, bottom row first.
    std::vector<uint8_t> Render()
    {
        (*m_Device)->SetViewport(RectInt{0, 0, kWidth, kHeight});
        (*m_Device)->Clear(kGfxClearColor | kGfxClearDepth, ToColor(kClear), 1.0f, 0);
        GUIManager::RepaintDisplay(0);
        return m_Context.ReadBackBuffer();
    }

    static RGBA8 At(const std::vector<uint8_t>& pixels, int32_t x, int32_t yDown)
    {
        // Flips y because the rows start at the bottom. At(7, 7) reads row 112, so the index is
        // (112 * 160 + 7) * 4 = 71708. Nothing checks the range: x must be within 0..159 and yDown
        // within 0..119.
        const size_t i = (static_cast<size_t>(kHeight - 1 - yDown) * kWidth + x) * 4;
        return RGBA8{pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }
};

bool Near(RGBA8 a, RGBA8 b)
{
    // Alpha is left out; a difference of exactly 3 in a colour channel still counts as near.
    return std::abs(a.r - b.r) <= 3 && std::abs(a.g - b.g) <= 3 && std::abs(a.b - b.b) <= 3;
}

TEST_F(ManagedGUIRender, AWindowOfManagedControlsDrawsWithThePassSkin)
{
    constexpr RGBA8 kToggleOn{0, 200, 0, 255};
    constexpr RGBA8 kField{240, 240, 240, 255};
    constexpr RGBA8 kTrough{60, 60, 60, 255};
    constexpr RGBA8 kThumb{200, 100, 0, 255};
    // The controls keep no value between passes: toggle, scroll and windowRect are handed in and
    // the answers stored again. They live outside the lambdas so that they last from one event to
    // the next.
    bool toggle = false;
    NuvraEngine::Vector2 scroll(0.0f, 0.0f);
    NuvraEngine::Rect windowRect(5.0f, 5.0f, 150.0f, 110.0f);
    int clicks = 0;
    ScriptingObjectPtr function = nullptr;
    AddProbe(1);
    SetProbeAction(1, [&](GUIState&, GUIProbe&) {
        using NuvraEngine::GUI;
        NuvraEngine::GUISkin* skin = GUI::get_skin();
        // The skin is fetched inside the pass, so it is painted in the first OnGUI call. The null
        // function marks that call, and setting it at the end keeps later passes from making the
        // textures again.
        if (function == nullptr)
        {
            Paint(skin->get_window(), GUIStyle::kNormal, kWindowNormal);
            Paint(skin->get_window(), GUIStyle::kOnNormal, kWindowFocused);
            Paint(skin->get_button(), GUIStyle::kNormal, kButton);
            Paint(skin->get_toggle(), GUIStyle::kNormal, kButton);
            Paint(skin->get_toggle(), GUIStyle::kOnNormal, kToggleOn);
            Paint(skin->get_textField(), GUIStyle::kNormal, kField);
            NuvraEngine::GUIStyle* bar = skin->get_horizontalScrollbar();
            bar->set_fixedHeight(10.0f);
            Paint(bar, GUIStyle::kNormal, kTrough);
            NuvraEngine::GUIStyle* thumb = skin->GetStyle(Vorpex::NewString("horizontalscrollbarthumb"));
            thumb->set_fixedHeight(10.0f);
            Paint(thumb, GUIStyle::kNormal, kThumb);
            function = NewWindowFunction();
        }
        windowRect = GUI::Window(1, windowRect, static_cast<NuvraEngine::GUI::WindowFunction*>(function),
                                 Vorpex::NewString("GUI"));
    });
    WindowActions()[1] = [&](GUIState&, int32_t) {
        using NuvraEngine::GUI;
        using NuvraEngine::Rect;
        if (GUI::Button(Rect(10.0f, 20.0f, 60.0f, 20.0f), Vorpex::NewString("Go")))
            ++clicks;
        toggle = GUI::Toggle(Rect(80.0f, 20.0f, 60.0f, 20.0f), toggle,
                             NuvraEngine::GUIContent::Temporary(Vorpex::NewString("On")), GUI::get_skin()->get_toggle());
        // The answer is dropped, so the field is given "text" afresh in every pass and an edit
        // would not last.
        GUI::TextField(Rect(10.0f, 45.0f, 130.0f, 20.0f), Vorpex::NewString("text"), -1);
        NuvraEngine::GUISkin* skin = GUI::get_skin();
        // Content 260 wide in an area of 130 needs the horizontal bar. Its height of 20 fits even
        // after the bar takes 10 of the 35, which leaves 25.
        scroll = GUI::BeginScrollArea(Rect(10.0f, 70.0f, 130.0f, 35.0f), scroll, Rect(0.0f, 0.0f, 260.0f, 20.0f),
                                      false, false, skin->get_horizontalScrollbar(), skin->get_verticalScrollbar(),
                                      NuvraEngine::GUIStyle::get_none());
        GUI::EndScrollArea(true);
    };

    // The window at (5, 5): a click on the toggle at (85..145, 25..45).
    Send(kGUIEventMouseDown, Vector2f(120.0f, 35.0f));
    Send(kGUIEventMouseUp, Vector2f(120.0f, 35.0f));
    EXPECT_TRUE(toggle);
    // The toggle's click must not reach the button beside it, which ends at x 75 on the display
    // while the click is at 120.
    EXPECT_EQ(clicks, 0);
    Send(kGUIEventMouseDown, Vector2f(20.0f, 30.0f));
    Send(kGUIEventMouseUp, Vector2f(20.0f, 30.0f));
    EXPECT_EQ(clicks, 1);
    Send(kGUIEventMouseMove, Vector2f(150.0f, 2.0f)); // nothing hovered when drawn

    const std::vector<uint8_t> pixels = Render();
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));
    // Corners of each control, away from their texts; screen = window + 5.
    EXPECT_PRED2(Near, At(pixels, 7, 7), kWindowFocused);
    // One point inside the button's corner: (16, 26) is (11, 21) in the window, and the button
    // starts at (10, 20).
    EXPECT_PRED2(Near, At(pixels, 16, 26), kButton);
    EXPECT_PRED2(Near, At(pixels, 143, 43), kToggleOn);
    EXPECT_PRED2(Near, At(pixels, 142, 68), kField);
    // The 260-wide content in 130 shows the bar along the area's bottom
    // (y 100..110), its thumb over the first half.
    EXPECT_PRED2(Near, At(pixels, 20, 107), kThumb);
    // The thumb takes 130/260 of the 130-wide bar, 65 points, and sits at the left because nothing
    // was scrolled. It covers about x 15..80, so 20 hits it and 140 hits the bare trough.
    EXPECT_PRED2(Near, At(pixels, 140, 107), kTrough);
}

TEST_F(ManagedGUIRender, ALayoutedWindowSpreadsARowAndScrollsWideContent)
{
    constexpr RGBA8 kTrough{60, 60, 60, 255};
    constexpr RGBA8 kThumb{200, 100, 0, 255};
    NuvraEngine::InstallGUILayout();
    NuvraEngine::Vector2 scroll(0.0f, 0.0f);
    ScriptingObjectPtr function = nullptr;
    AddProbe(1);
    SetProbeAction(1, [&](GUIState&, GUIProbe&) {
        using NuvraEngine::GUI;
        NuvraEngine::GUISkin* skin = GUI::get_skin();
        if (function == nullptr)
        {
            Paint(skin->get_window(), GUIStyle::kNormal, kWindowNormal);
            Paint(skin->get_window(), GUIStyle::kOnNormal, kWindowFocused);
            Paint(skin->get_button(), GUIStyle::kNormal, kButton);
            NuvraEngine::GUIStyle* bar = skin->get_horizontalScrollbar();
            bar->set_fixedHeight(10.0f);
            Paint(bar, GUIStyle::kNormal, kTrough);
            NuvraEngine::GUIStyle* thumb = skin->GetStyle(Vorpex::NewString("horizontalscrollbarthumb"));
            thumb->set_fixedHeight(10.0f);
            Paint(thumb, GUIStyle::kNormal, kThumb);
            function = NewWindowFunction();
        }
        // The answered rectangle is dropped and the same one declared in each pass, which is
        // enough here as nothing moves the window.
        NuvraEngine::GUILayout::Window(1, NuvraEngine::Rect(5.0f, 5.0f, 150.0f, 110.0f),
                                       static_cast<NuvraEngine::GUI::WindowFunction*>(function),
                                       Vorpex::NewString("Layout"), nullptr);
    });
    WindowActions()[1] = [&](GUIState&, int32_t) {
        using NuvraEngine::GUILayout;
        GUILayout::BeginHorizontal(nullptr);
        GUILayout::Button(Vorpex::NewString("A"), GUILayout::Options({GUILayout::Width(40.0f), GUILayout::Height(20.0f)}));
        // Takes what the two fixed widths leave: 150 - 40 - 40 = 70. That puts A at x 5..45 and B
        // at x 115..155; without it B would follow A directly.
        GUILayout::FlexibleSpace();
        GUILayout::Button(Vorpex::NewString("B"), GUILayout::Options({GUILayout::Width(40.0f), GUILayout::Height(20.0f)}));
        GUILayout::EndHorizontal();
        // The area is 40 high and its content 20, so there is room for the 10-high bar below.
        // Begin and End calls must stay paired, as with the row above.
        scroll = GUILayout::BeginScrollArea(scroll, GUILayout::Options({GUILayout::Height(40.0f)}));
        GUILayout::Button(Vorpex::NewString("wide"),
                          GUILayout::Options({GUILayout::Width(260.0f), GUILayout::Height(20.0f)}));
        GUILayout::EndScrollArea();
    };

    // No input is sent first: RepaintDisplay runs a layout pass before the repaint, so the
    // automatic positions are ready when the window is drawn.
    const std::vector<uint8_t> pixels = Render();
    EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));
    // The row spans the window (x 5..155): A at its left, B pushed to its right.
    EXPECT_PRED2(Near, At(pixels, 7, 23), kButton);
    EXPECT_PRED2(Near, At(pixels, 153, 23), kButton);
    // (80, 15) lies in the flexible gap between the buttons. Only the button's colour is ruled
    // out, since the window's title may be drawn around there.
    EXPECT_FALSE(Near(At(pixels, 80, 15), kButton));
    // The scroll area below (y 25..65) holds 260 in 150: its bar along the
    // bottom (y 55..65), the thumb over the left part.
    EXPECT_PRED2(Near, At(pixels, 10, 62), kThumb);
    // The visible share is 150/260, so the thumb is about 87 of 150 long and ends near x 92. That
    // leaves 150 on the trough.
    EXPECT_PRED2(Near, At(pixels, 150, 62), kTrough);
}

TEST_F(ManagedGUIRender, DrawTextureFitsCropsAndStretchesA2To1Texture)
{
    constexpr RGBA8 kA{255, 0, 0, 255};
    constexpr RGBA8 kB{0, 255, 0, 255};
    constexpr RGBA8 kC{0, 0, 255, 255};
    constexpr RGBA8 kD{255, 255, 0, 255};
    NuvraEngine::Texture* texture = nullptr;
    int32_t mode = 0;
    AddProbe(1);
    SetProbeAction(1, [&](GUIState& state, GUIProbe&) {
        // The probe also runs for the layout event that precedes a repaint, so drawing is limited
        // to the repaint. The texture and the mode are captured by reference and read at that
        // moment, which lets both be set after the probe is installed.
        if (state.m_Event->GetType() == kGUIEventRepaint)
            NuvraEngine::GUI::DrawTexture(NuvraEngine::Rect(30.0f, 10.0f, 100.0f, 100.0f), texture, mode);
    });
    texture = Bands({kA, kB, kC, kD});
    // The samples sit close to where the modes differ. Cropping scales the texture to 200 x 100
    // and keeps the middle 100, so B meets C at x 80, between samples 78 and 82. Stretching gives
    // each band 25 points, with borders at 55, 80 and 105. Fitting leaves 25 points free above and
    // below, where the clear colour must remain.
    const struct
    {
        int32_t m_Mode;
        // Samples along the rectangle's middle row and column: x or y offset, colour.
        std::vector<std::pair<Vector2f, RGBA8>> m_Samples;
    } cases[] = {
        // Fit: (30, 35, 100, 50), all four bands across.
        {2, {{{32, 37}, kA}, {{60, 60}, kB}, {{85, 60}, kC}, {{127, 82}, kD}, {{60, 30}, kClear}, {{60, 90}, kClear}}},
        // Crop: the middle half of the texture (bands B and C) over all 100 x 100.
        {1, {{{32, 12}, kB}, {{78, 107}, kB}, {{82, 12}, kC}, {{127, 107}, kC}}},
        // Stretch: all four bands over all 100 x 100.
        {0, {{{32, 12}, kA}, {{60, 107}, kB}, {{85, 12}, kC}, {{127, 107}, kD}}},
    };
    for (const auto& c : cases)
    {
        // Has to be set before Render, whose repaint runs the probe that reads it.
        mode = c.m_Mode;
        const std::vector<uint8_t> pixels = Render();
        if (mode == 2)
        {
            EXPECT_TRUE(WriteRenderPNG(pixels, kWidth, kHeight));
        }
        for (const auto& sample : c.m_Samples)
        {
            EXPECT_PRED2(Near, At(pixels, int32_t(sample.first.x), int32_t(sample.first.y)), sample.second)
                << "mode " << mode << " at " << sample.first.x << "," << sample.first.y;
        }
    }
}

TEST_F(ManagedGUIRender, DrawTextureWithoutATextureLogsAndDrawsNothing)
{
    AddProbe(1);
    SetProbeAction(1, [&](GUIState& state, GUIProbe&) {
        if (state.m_Event->GetType() == kGUIEventRepaint)
            NuvraEngine::GUI::DrawTexture(NuvraEngine::Rect(30.0f, 10.0f, 100.0f, 100.0f), nullptr);
    });
    // Starts before Render so that the message logged during the repaint is captured.
    LogCapture log;
    const std::vector<uint8_t> pixels = Render();
    // The centre of the rectangle that would have been filled, so drawing anything opaque in its
    // place would show here.
    EXPECT_PRED2(Near, At(pixels, 80, 60), kClear);
    // Requires that something was logged and leaves the wording open.
    ASSERT_FALSE(log.Entries().empty());
}
} // namespace
} // namespace Nuvra::IMGUITests
