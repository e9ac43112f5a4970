// The message box: its label's text and size mode, its place and its timed
// hide. A box without its label still shows and hides; what it cannot
// write is reported once per call.

#include "Game/UI/Manager/MessageBox.h"

#include "Game/Core/GameNames.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;

// Passes the box along with the error so that the message is tied to the object concerned. Callers
// return or skip their write when this is true.
bool LabelMissing(MessageBox* box)
{
    if (NuvraEngine::Object::op_Implicit(box->label))
        return false;
    NuvraEngine::Debug::LogError(NewString("Message box: no label to write to"), box);
    return true;
}
} // namespace

void MessageBox::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    boxWidth = kDefaultWidth;
    defaultDuration = kDefaultDuration;
}

void MessageBox::SetFreeSize(bool freeSize)
{
    if (LabelMissing(this))
        return;
    // Free sizing leaves the width to the label. The other mode fixes the width at boxWidth and
    // lets only the height follow the text, so the width is set again on each switch back.
    if (freeSize)
    {
        label->SetIntSetting(UILabel::ResizeFreely);
        return;
    }
    label->SetIntSetting(UILabel::ResizeHeight);
    label->set_Width(boxWidth);
}

void MessageBox::SetTargetPosition(float x, float y, float z)
{
    targetPosition = NuvraEngine::Vector3(x, y, z);
    get_transform()->set_position(targetPosition);
}

void MessageBox::SetText(System::String* text)
{
    if (!LabelMissing(this))
        label->SetText(text);
}

void MessageBox::SetLocalizedText(System::String* key)
{
    // The key is looked up before the label is checked, so a box without a label still does the
    // lookup.
    SetText(Localization::Get(key));
}

void MessageBox::ClearText()
{
    SetText(NewString(Names::kMessageBoxClearedText));
}

void MessageBox::Show(float duration)
{
    // Stops the earlier countdown; otherwise a second Show would be cut short by the first one's
    // hide.
    if (hideRoutine != nullptr)
        StopCoroutine(hideRoutine);
    hideRoutine = nullptr;
    get_gameObject()->SetActive(true);
    // A negative duration means the default and 0 means no timer: Show(-1) hides after
    // defaultDuration, Show(0) stays until Hide is called.
    const float seconds = duration < 0.0f ? defaultDuration : duration;
    if (seconds > 0.0f)
        hideRoutine = StartCoroutine(HideAfter(seconds));
}

void MessageBox::Hide()
{
    StopAllCoroutines();
    hideRoutine = nullptr;
    get_gameObject()->SetActive(false);
}

Nuvra::Vorpex::ManagedEnumerator MessageBox::HideAfter(float seconds)
{
    float waited = 0.0f;
    while (waited < seconds)
    {
        // Yields before adding time, so the frame that showed the box is not counted. With 0.5 s
        // and frames of 0.2 s, waited goes 0.2, 0.4, 0.6 and the box hides on the third. Unscaled
        // time keeps the countdown going while the game's time scale is 0.
        co_yield nullptr;
        waited += NuvraEngine::Time::get_unscaledDeltaTime();
    }
    hideRoutine = nullptr;
    Hide();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::MessageBox, "Game", "MessageBox", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(boxWidth, kFieldPublic)
    VORPEX_FIELD(defaultDuration, kFieldPublic)
    VORPEX_FIELD(targetPosition, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(hideRoutine, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetFreeSize)
    VORPEX_METHOD(SetTargetPosition)
    VORPEX_METHOD(get_TargetPosition)
    VORPEX_METHOD(SetText)
    VORPEX_METHOD(SetLocalizedText)
    VORPEX_METHOD(Show)
    VORPEX_METHOD(ClearText)
    VORPEX_METHOD(Hide)
VORPEX_END_CLASS()
