#pragma once
// FeedbackWindow: the in-game window through which a tester reports a
// problem or a suggestion (with a screenshot shown in the form when
// allowed) and sends it as an error event of severity Info. It sits on the
// AnalyticsBehaviour's object, which hands it its two switches; without
// the button it opens only when the game asks for the second form.
//
//   window->OpenSecondForm();   // the game asks for the player's opinion

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <string>

namespace NuvraEngine
{
class Material;
class Texture;
class Texture2D;
}

namespace Game
{
class FeedbackWindow : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(FeedbackWindow, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kSubjectLimit = 50;
    static constexpr int32_t kDescriptionLimit = 400;
    static constexpr const char* kSubjectControl = "FeedbackSubject";
    static constexpr const char* kFirstPrefix = "Problem report: ";
    static constexpr const char* kSecondPrefix = "Suggestion: ";
    static constexpr const char* kRequestedPrefix = "Requested feedback: ";
    static constexpr const char* kSeparator = " -- ";
    // Window ids no other window of the game takes.
    static constexpr int32_t kChooserId = 0x4642;
    static constexpr int32_t kFormId = 0x4643;

    void ManagedConstructor() override;
    void Start();
    void OnGUI();
    void DrawChooser(int32_t id);
    void DrawFirstForm(int32_t id);
    void DrawSecondForm(int32_t id);
    void OpenSecondForm();

    // The form's send button: queues the message when both texts are
    // given, then clears and closes; otherwise the form stays as it is.
    // Whether it sent.
    bool Send();
    // The form's cancel button.
    void ClearAndClose();
    // The queued message of the open form.
    std::string Message();

    bool showButton;
    bool allowScreenshot;
    // 0 closed (the button only), 1 choosing, 2 the first form, 3 the second.
    int32_t state;
    bool takeScreenshot;
    NuvraEngine::Texture2D* screenshot;
    NuvraEngine::Rect chooserRect;
    NuvraEngine::Rect firstFormRect;
    NuvraEngine::Rect secondFormRect;
    System::String* subject;
    System::String* description;
    bool openedByGame;
    // The settings' button image, loaded at start (none: a text button).
    NuvraEngine::Texture* buttonImage;

private:
    void DrawForm(bool second);
    Nuvra::Vorpex::ManagedEnumerator ScreenshotRoutine();
    bool screenshotRunning;
};

// Lines drawn over the immediate-mode GUI, clipped to the open group.
class GuiLines
{
public:
    static void BeginGroup(NuvraEngine::Rect rect);
    static void EndGroup();
    static void DrawLine(NuvraEngine::Vector2 from, NuvraEngine::Vector2 to, NuvraEngine::Color colour);
    // One side's test of the segment clip: false rejects the segment.
    static bool ClipTest(float p, float q, float& u1, float& u2);
    // The segment cut to the rectangle; false when none of it is inside.
    static bool ClipSegment(NuvraEngine::Vector2& from, NuvraEngine::Vector2& to, NuvraEngine::Rect rect);

    static inline bool clipping = false;
    static inline NuvraEngine::Rect clipRect;
};
} // namespace Game
