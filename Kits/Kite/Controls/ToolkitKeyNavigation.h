#pragma once
// ToolkitKeyNavigation: moves the controller's selection between controls
// with the arrow keys. Each enabled navigation is in a class-wide list; an
// arrow key on the selected one selects its explicit neighbour that way
// when it has one, else the nearest enabled navigation in that direction
// (the constraint can limit the search to one axis or switch it off). A
// click selects the on-click target; one that starts selected takes the
// selection when it is enabled. The game's own navigation derives from it
// and overrides the hooks.
//
//   nav->onRight = nextButton;            // explicit neighbour wins
//   nav->constraint = static_cast<int32_t>(NavigationConstraint::Vertical);

#include "Kits/Kite/KiteList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Platform/Input.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
enum class NavigationConstraint : int32_t
{
    None = 0,
    // Only up and down are searched.
    Vertical = 1,
    // Only left and right are searched.
    Horizontal = 2,
    // Only the explicit neighbours.
    Explicit = 3,
};

class ToolkitKeyNavigation : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ToolkitKeyNavigation, NuvraEngine::ScriptBehaviour)

    static KiteList<ToolkitKeyNavigation*>* get_List();
    static KiteList<ToolkitKeyNavigation*>* list;

    // The neighbour each way, null when none.
    virtual NuvraEngine::GameObject* GetLeft();
    virtual NuvraEngine::GameObject* GetRight();
    virtual NuvraEngine::GameObject* GetUp();
    virtual NuvraEngine::GameObject* GetDown();
    // The nearest enabled navigation in direction (a unit vector in the
    // screen's plane), null when none.
    NuvraEngine::GameObject* Get(NuvraEngine::Vector3 direction, bool horizontal);
    // Where the control stands for the search: its widget's centre, else its position.
    NuvraEngine::Vector3 get_Center();

    // Hooks the game's navigation overrides (it calls these as its base).
    virtual void OnEnable();
    virtual void OnDisable();
    virtual void OnKey(NuvraEngine::KeyCode key);
    virtual void OnClick();

    // Serialized, in this order.
    int32_t constraint;
    NuvraEngine::GameObject* onUp;
    NuvraEngine::GameObject* onDown;
    NuvraEngine::GameObject* onLeft;
    NuvraEngine::GameObject* onRight;
    NuvraEngine::GameObject* onClick;
    bool startsSelected;

protected:
    NuvraEngine::GameObject* Neighbour(NuvraEngine::GameObject* explicitTarget, NuvraEngine::Vector3 direction,
                                       bool horizontal);
};
// The name one caller of the toolkit's operations uses for this class.
using KiteKeyNavigation = ToolkitKeyNavigation;
} // namespace Kite
