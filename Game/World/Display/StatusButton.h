#pragma once
// StatusButton: a button that shows one of a few display states. Hidden
// with a localised note (A or B) in place of it, shown and live, or shown
// greyed out; its label rests on the default text.
//
//   status->SetState(StatusButton::kActive);

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace System
{
class String;
}

namespace Kite
{
class KiteButton;
class ToolkitWidget;
} // namespace Kite

namespace Game
{
class UILabel;

class StatusButton : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(StatusButton, NuvraEngine::ScriptBehaviour)
public:
    enum State : int32_t
    {
        kHiddenA = 0,
        kActive = 1,
        kUnchanged = 2,
        kHiddenB = 3,
        kDisabled = 4,
    };

    void Start();
    // 0 / 3 hidden with note A / B, 1 live, 4 greyed; any other value
    // changes nothing.
    void SetState(int32_t state);
    void ShowHiddenA() { ShowHidden(textKeyA); }
    void ShowHiddenB() { ShowHidden(textKeyB); }
    void ShowActive();
    void ShowDisabled();
    void SetEnabledLook(bool on);

    System::String* textKeyA;
    System::String* textKeyB;
    System::String* defaultTextKey;
    Kite::ToolkitWidget* widgetA;
    UILabel* label;
    NuvraEngine::Component* spare;
    Kite::ToolkitWidget* widgetB;
    NuvraEngine::GameObject* extraObject;
    Kite::KiteButton* button;

private:
    void ShowHidden(System::String* key);
    void ShowLabel(bool visible, System::String* key);
    void ShowButton(bool visible);
    void ShowExtra(bool visible);
};
} // namespace Game
