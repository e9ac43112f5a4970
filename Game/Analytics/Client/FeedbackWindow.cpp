/*
 * Runs the tester's feedback window as a small state machine and draws clipped lines over the GUI.
 * OnGUI picks the button, the chooser or a form from the state, and the window functions it passes
 * on change that state or the two texts. A wish for a screenshot hides the form until a coroutine
 * has read the screen. Sending composes the message, hands it to the error events and resets the
 * window, which a game call can also open straight at the second form. The line helpers share one
 * clip rectangle, set by their own group calls, and one material made on first use.
 */
#include "Game/Analytics/Client/FeedbackWindow.h"

#include "Game/Analytics/Client/AnalyticsSdk.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/Delegate.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GUI;
using NuvraEngine::Rect;

constexpr int32_t kRgb24 = 3;
constexpr const char* kChooserTitle = "Feedback";
constexpr const char* kChooserText = "What would you like to tell us?";
constexpr const char* kFirstChoice = "Report a problem";
constexpr const char* kSecondChoice = "Make a suggestion";
constexpr const char* kRequestedTitle = "Tell us what you think";
constexpr const char* kSubjectLabel = "Subject";
constexpr const char* kDescriptionLabel = "Description";
constexpr const char* kScreenshotButton = "Screenshot";
constexpr const char* kScreenshotTaken = "Screenshot taken";
constexpr const char* kNoScreenshot = "No screenshot";
constexpr const char* kCancel = "Cancel";
constexpr const char* kSendText = "Send";
constexpr const char* kButtonText = "?";

std::string Utf8(System::String* text)
{
    // The returned string copies the characters before the temporary conversion result is
    // destroyed, so no pointer into it escapes.
    return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : "";
}

// The method is looked up by name and by its single parameter, so renaming a window function means
// changing the text passed here and its entry in the class registration too.
NuvraEngine::GUI::WindowFunction* WindowFunctionOf(FeedbackWindow* window, const char* method)
{
    return static_cast<NuvraEngine::GUI::WindowFunction*>(Nuvra::Vorpex::NewDelegate(
        NuvraEngine::GUI::WindowFunction::VorpexClass(), window,
        FeedbackWindow::VorpexClass()->FindMethod(method, 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
}
} // namespace

void FeedbackWindow::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // Empty strings rather than null, so the text controls have a string to edit from the first
    // pass.
    subject = NewString("");
    description = NewString("");
}

void FeedbackWindow::Start()
{
    const int32_t w = NuvraEngine::Screen::get_width();
    const int32_t h = NuvraEngine::Screen::get_height();
    // Half the window's size is taken off the screen's centre: on a 1920 by 1080 screen left is
    // 760, the chooser's top 465, and the form's top 370 with the screenshot row or 390 without.
    // The sizes are fixed here, so allowScreenshot has to be set before Start for the form to have
    // room for its row.
    const float left = static_cast<float>(w / 2 - 200);
    chooserRect = Rect(left, static_cast<float>(h / 2 - 75), 400.0f, 150.0f);
    firstFormRect = allowScreenshot ? Rect(left, static_cast<float>(h / 2 - 170), 400.0f, 340.0f)
                                    : Rect(left, static_cast<float>(h / 2 - 150), 400.0f, 300.0f);
    secondFormRect = firstFormRect;
    const std::string& image = AnalyticsSdk::get_Settings()->feedbackButtonImage;
    if (!image.empty())
    {
        buttonImage = NuvraEngine::Resources::Load<NuvraEngine::Texture2D>(NewString(image.c_str()));
        if (!NuvraEngine::Obj<NuvraEngine::Texture>(buttonImage))
            AnalyticsSdk::LogWarning("Analytics: the feedback button image '" + image +
                                     "' is no texture resource; the button shows a text");
    }
    AnalyticsSdk::LogInfo(std::string("Analytics: feedback window ready (button ") + (showButton ? "shown" : "hidden") +
                          ", image " + (NuvraEngine::Obj<NuvraEngine::Texture>(buttonImage) ? image : "none") +
                          ", screenshots " + (allowScreenshot ? "allowed" : "off") + ")");
}

void FeedbackWindow::OnGUI()
{
    // Windows look the same focused or not.
    NuvraEngine::GUIStyle* windowStyle = GUI::get_skin()->get_window();
    // The skin is shared with other GUI code, so the background is put back at the end. A return
    // added in between would leave the skin changed, and the next pass would then save the wrong
    // background.
    NuvraEngine::Texture2D* focused = windowStyle->get_onNormal()->get_background();
    windowStyle->get_onNormal()->set_background(windowStyle->get_normal()->get_background());
    const int32_t w = NuvraEngine::Screen::get_width();
    const int32_t h = NuvraEngine::Screen::get_height();
    // An open window is drawn even when the button is switched off, which is how a form opened by
    // the game appears.
    if (showButton || state != 0)
    {
        switch (state)
        {
        case 0:
        {
            const Rect button(static_cast<float>(w - 55), static_cast<float>(h - 55), 50.0f, 50.0f);
            const bool pressed = NuvraEngine::Obj<NuvraEngine::Texture>(buttonImage)
                                     ? GUI::Button(button, buttonImage)
                                     : GUI::Button(button, NewString(kButtonText));
            if (pressed)
                state = 1;
            break;
        }
        case 1:
            chooserRect = GUI::Window(kChooserId, chooserRect, WindowFunctionOf(this, "DrawChooser"),
                                      NewString(kChooserTitle));
            break;
        default:
            // While a capture is wanted the form is not drawn, which keeps it out of the picture;
            // it comes back once the routine has cleared the switch.
            if (takeScreenshot)
            {
                // One capture per press: the routine clears the switch at
                // the end of the frame, and this pass may come again before.
                if (!screenshotRunning)
                {
                    screenshotRunning = true;
                    StartCoroutine(ScreenshotRoutine());
                }
            }
            else if (state == 2)
                firstFormRect = GUI::Window(kFormId, firstFormRect, WindowFunctionOf(this, "DrawFirstForm"),
                                            NewString(kFirstChoice));
            else
                secondFormRect =
                    GUI::Window(kFormId, secondFormRect, WindowFunctionOf(this, "DrawSecondForm"),
                                NewString(openedByGame ? kRequestedTitle : kSecondChoice));
            break;
        }
    }
    windowStyle->get_onNormal()->set_background(focused);
}

void FeedbackWindow::DrawChooser(int32_t)
{
    GUI::Label(Rect(10, 15, 380, 50), NewString(kChooserText));
    // The choice doubles as the next state, 2 or 3. Both buttons are issued before it is acted on,
    // so the pass makes the same control calls whichever is pressed.
    int32_t chosen = 0;
    if (GUI::Button(Rect(10, 50, 185, 90), NewString(kFirstChoice)))
        chosen = 2;
    if (GUI::Button(Rect(205, 50, 185, 90), NewString(kSecondChoice)))
        chosen = 3;
    if (chosen == 0)
        return;
    state = chosen;
    // The name is the one DrawForm gives the subject field, so typing can start there without a
    // click.
    GUI::FocusControl(NewString(kSubjectControl));
}

void FeedbackWindow::DrawFirstForm(int32_t)
{
    DrawForm(false);
}

void FeedbackWindow::DrawSecondForm(int32_t)
{
    DrawForm(true);
}

void FeedbackWindow::DrawForm(bool second)
{
    const char* title = second ? (openedByGame ? kRequestedTitle : kSecondChoice) : kFirstChoice;
    GUI::Label(Rect(10, 15, 380, 50), NewString(title));
    GUI::Label(Rect(10, 50, 380, 20), NewString(kSubjectLabel));
    // The name applies to the next control issued, so nothing may come between this call and the
    // text field.
    GUI::SetNextControlName(NewString(kSubjectControl));
    subject = GUI::TextField(Rect(10, 70, 380, 20), subject, kSubjectLimit);
    GUI::Label(Rect(10, 100, 380, 20), NewString(kDescriptionLabel));
    description = GUI::TextArea(Rect(10, 120, 380, 130), description, kDescriptionLimit);
    float y = 260.0f;
    if (allowScreenshot)
    {
        if (GUI::Button(Rect(10, 260, 130, 25), NewString(kScreenshotButton)))
            takeScreenshot = true;
        if (NuvraEngine::Obj<NuvraEngine::Texture2D>(screenshot))
        {
            GUI::Label(Rect(192, 262, 198, 20), NewString(kScreenshotTaken));
            GUI::DrawTexture(Rect(150, 256, 32, 32), screenshot);
        }
        else
            GUI::Label(Rect(150, 262, 240, 20), NewString(kNoScreenshot));
        // The screenshot row pushes the bottom buttons down by 40: they end at 330 in the 340 high
        // form, or at 290 in the 300 high one.
        y = 300.0f;
    }
    if (GUI::Button(Rect(10, y, 185, 30), NewString(kCancel)))
        ClearAndClose();
    else if (GUI::Button(Rect(205, y, 185, 30), NewString(kSendText)))
        Send();
}

// The prefix follows the state and who opened the form, so this has to run before ClearAndClose.
// Subject "Door" and description "Stuck" in the first form give "Problem report: Door -- Stuck".
std::string FeedbackWindow::Message()
{
    const char* prefix = state == 2 ? kFirstPrefix : (openedByGame ? kRequestedPrefix : kSecondPrefix);
    return prefix + Utf8(subject) + kSeparator + Utf8(description);
}

bool FeedbackWindow::Send()
{
    // Only truly empty texts are refused; a single space counts as given.
    if (Utf8(subject).empty() || Utf8(description).empty())
        return false;
    // The batch writer escapes the texts; they go as they were typed.
    AnalyticsSdk::get_Api()->errorEvents.NewEvent(ErrorSeverity::Info, Message());
    ClearAndClose();
    return true;
}

void FeedbackWindow::ClearAndClose()
{
    subject = NewString("");
    description = NewString("");
    screenshot = nullptr;
    // Left set, this would give a suggestion later opened from the chooser the title and prefix of
    // requested feedback.
    openedByGame = false;
    state = 0;
}

// Skips the chooser. With screenshots allowed, the capture is requested together with the state,
// so the game's picture is taken before the form first shows. Texts already typed are kept.
void FeedbackWindow::OpenSecondForm()
{
    state = 3;
    openedByGame = true;
    if (allowScreenshot)
        takeScreenshot = true;
}

Nuvra::Vorpex::ManagedEnumerator FeedbackWindow::ScreenshotRoutine()
{
    // The pixels are read after the frame has been drawn. The screen size is asked for only then,
    // so it matches the frame being read even if it changed during the wait.
    co_yield Nuvra::Vorpex::New<NuvraEngine::WaitForEndOfFrame>();
    const int32_t w = NuvraEngine::Screen::get_width();
    const int32_t h = NuvraEngine::Screen::get_height();
    NuvraEngine::Texture2D* shot = NuvraEngine::Texture2D::New(w, h, kRgb24, false);
    shot->ReadPixels(Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    shot->Apply();
    // The picture is stored before the switches are cleared, so the returning form already finds
    // it. Clearing both lets a later press start a new capture.
    screenshot = shot;
    takeScreenshot = false;
    screenshotRunning = false;
}

// --- Lines over the GUI -----------------------------------------------------------------

namespace
{
constexpr int32_t kRepaintEvent = 7;
// Hidden and not saved, on the material and its shader.
constexpr int32_t kLineHideFlags = 61;
constexpr const char* kLineShader = "Sprites/Default";

// Gives out a reference to the pointer itself, so DrawLine can store a new material in it.
NuvraEngine::Material*& LineMaterial()
{
    static NuvraEngine::Material* material = nullptr;
    return material;
}
} // namespace

void GuiLines::BeginGroup(Rect rect)
{
    clipping = true;
    // Coordinates inside a group count from its own corner, so the clip starts at zero: a group at
    // (100, 50) of size 300 by 200 clips to 0..300 and 0..200.
    clipRect = Rect(0.0f, 0.0f, rect.m_Width, rect.m_Height);
    GUI::BeginGroup(rect);
}

// One flag and one rectangle are kept, not a stack, so ending any group turns clipping off, even
// if an outer one is still open.
void GuiLines::EndGroup()
{
    GUI::EndGroup();
    clipRect = Rect(0.0f, 0.0f, static_cast<float>(NuvraEngine::Screen::get_width()),
                    static_cast<float>(NuvraEngine::Screen::get_height()));
    clipping = false;
}

// Here p is the movement towards one side and q the distance to it, with u1 and u2 bounding the
// part of the segment still visible. A negative p means the line enters across that side and may
// raise u1; a positive p means it leaves and may lower u2. Zero means it runs parallel, and only
// its position decides. The segment is rejected once entry would come after exit.
bool GuiLines::ClipTest(float p, float q, float& u1, float& u2)
{
    if (p == 0.0f)
        return q >= 0.0f;
    const float r = q / p;
    if (p < 0.0f)
    {
        if (r > u2)
            return false;
        if (r > u1)
            u1 = r;
    }
    else
    {
        if (r < u1)
            return false;
        if (r < u2)
            u2 = r;
    }
    return true;
}

// From (-50, 10) to (150, 10) in a 100 by 100 rectangle at the origin, dx is 200: the left side
// raises u1 to 50/200 = 0.25, the right lowers u2 to 150/200 = 0.75, and the ends become (0, 10)
// and (100, 10). A rejected segment leaves both points untouched.
bool GuiLines::ClipSegment(NuvraEngine::Vector2& from, NuvraEngine::Vector2& to, Rect rect)
{
    float u1 = 0.0f;
    float u2 = 1.0f;
    const float dx = to.x - from.x;
    if (!ClipTest(-dx, from.x - rect.get_xMin(), u1, u2) || !ClipTest(dx, rect.get_xMax() - from.x, u1, u2))
        return false;
    const float dy = to.y - from.y;
    if (!ClipTest(-dy, from.y - rect.get_yMin(), u1, u2) || !ClipTest(dy, rect.get_yMax() - from.y, u1, u2))
        return false;
    const NuvraEngine::Vector2 start = from;
    if (u2 < 1.0f)
        to = NuvraEngine::Vector2(start.x + u2 * dx, start.y + u2 * dy);
    if (u1 > 0.0f)
        from = NuvraEngine::Vector2(start.x + u1 * dx, start.y + u1 * dy);
    return true;
}

void GuiLines::DrawLine(NuvraEngine::Vector2 from, NuvraEngine::Vector2 to, NuvraEngine::Color colour)
{
    // GUI code runs for several events per frame, and drawing belongs to the repaint alone.
    // Outside a GUI pass there may be no current event at all.
    NuvraEngine::Event* current = NuvraEngine::Event::get_current();
    if (current == nullptr || static_cast<int32_t>(current->get_type()) != kRepaintEvent)
        return;
    if (clipping && !ClipSegment(from, to, clipRect))
        return;
    NuvraEngine::Material*& material = LineMaterial();
    // Creates the material on the first line drawn, and again if the stored one no longer passes
    // the test.
    if (!NuvraEngine::Obj<NuvraEngine::Material>(material))
    {
        material = NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString(kLineShader)));
        material->set_hideFlags(static_cast<NuvraEngine::HideFlags>(kLineHideFlags));
        if (NuvraEngine::Shader* shader = material->get_shader())
            shader->set_hideFlags(static_cast<NuvraEngine::HideFlags>(kLineHideFlags));
    }
    // The pass has to be active before the vertices are issued, since it decides the shader they
    // are drawn with.
    material->SetPass(0);
    NuvraEngine::GL::Begin(NuvraEngine::GL::LINES);
    NuvraEngine::GL::Color(colour);
    NuvraEngine::GL::Vertex3(from.x, from.y, 0.0f);
    NuvraEngine::GL::Vertex3(to.x, to.y, 0.0f);
    NuvraEngine::GL::End();
}
} // namespace Game

// Only the two switches are left serializable; the rest is run-time state that starts afresh. The
// three window functions must stay listed for the lookup by name in WindowFunctionOf, while
// methods called directly from C++, such as DrawForm and Send, need no entry.
VORPEX_BEGIN_CLASS(Game::FeedbackWindow, "Game", "FeedbackWindow", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(showButton, kFieldPublic)
    VORPEX_FIELD(allowScreenshot, kFieldPublic)
    VORPEX_FIELD(state, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(takeScreenshot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(screenshot, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(chooserRect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(firstFormRect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(secondFormRect, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(subject, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(description, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(openedByGame, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(buttonImage, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(screenshotRunning, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnGUI)
    VORPEX_METHOD(DrawChooser)
    VORPEX_METHOD(DrawFirstForm)
    VORPEX_METHOD(DrawSecondForm)
    VORPEX_METHOD(OpenSecondForm)
VORPEX_END_CLASS()
