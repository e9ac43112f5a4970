#pragma once
// KiteToggle: an on/off control (a check box, or with a group number one
// of a set of options). Its change list runs whenever the value changes,
// by a click or by code. Until the toggle has started, setting it only
// stores the value it starts with. In a group, turning one on turns the
// others off; a group keeps one on unless optionCanBeNone is set.
//
//   toggle->Set(true);                     // change list runs
//   KiteToggle::GetActiveToggle(2);        // the one on in group 2

#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/KiteList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class ToolkitWidget;

class KiteToggle : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KiteToggle, NuvraEngine::ScriptBehaviour)
    void ManagedConstructor() override;

    bool get_value() { return started ? isActive : startsActive; }
    // As a click would: refused when it would leave its group with none on.
    void set_value(bool state);
    // Sets the state and, when it changed, runs the change list.
    void Set(bool state);

    // The enabled toggles, and the one on in a group (null when none).
    static KiteList<KiteToggle*>* get_List();
    static KiteToggle* GetActiveToggle(int32_t groupNumber);
    // The toggle whose change list is running; null outside it.
    static KiteToggle* current;
    static KiteList<KiteToggle*>* list;

    void OnEnable();
    void OnDisable();
    void Start();
    void OnClick();

    // Serialized, in this order.
    int32_t group;
    ToolkitWidget* activeSprite;
    bool startsActive;
    bool optionCanBeNone;
    EventDelegate::List* onChange;

    // Run time.
    bool isActive;
    bool started;

private:
    void Show(bool state);
};
} // namespace Kite
