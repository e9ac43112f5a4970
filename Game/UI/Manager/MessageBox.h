#pragma once
// MessageBox: the one-line message display the UI manager holds. It shows
// a raw text or the localised text of a key at the point the message
// refers to, for a number of unscaled seconds (or until hidden), with its
// label either growing freely on one line or kept to the box's width and
// growing in height.
//
//   box->SetFreeSize(false);                  // the box's width, 1000 by default
//   box->SetTargetPosition(x, y, z);
//   box->SetLocalizedText(NewString("hint.dash"));
//   box->Show(-1.0f);                         // the box's default of 4 s

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Coroutine;
}

namespace Game
{
class UILabel;

class MessageBox : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(MessageBox, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kDefaultWidth = 1000;
    static constexpr float kDefaultDuration = 4.0f;

    void ManagedConstructor() override;

    // true: the label resizes freely; false: it keeps the box's width and
    // grows in height.
    void SetFreeSize(bool freeSize);
    // The world point the message refers to; the box stands there.
    void SetTargetPosition(float x, float y, float z);
    NuvraEngine::Vector3 get_TargetPosition() { return targetPosition; }
    void SetText(System::String* text);
    void SetLocalizedText(System::String* key);
    // Shows the box: below 0 for the default duration, 0 until hidden,
    // otherwise hidden after that many unscaled seconds.
    void Show(float duration);
    void ClearText();
    // Stops the box's routines and deactivates its object.
    void Hide();

    Nuvra::Vorpex::ManagedEnumerator HideAfter(float seconds);

    // Serialized, in this order.
    UILabel* label;
    int32_t boxWidth;
    float defaultDuration;

    // Run time.
    NuvraEngine::Vector3 targetPosition;
    NuvraEngine::Coroutine* hideRoutine;
};
} // namespace Game
