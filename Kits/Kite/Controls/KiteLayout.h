#pragma once
// KiteLayout: what grids and tables share: they place their children at
// start and in the update after repositionNow was set, skip hidden
// children unless hideInactive is off, and may sort the children first by
// name or by where they stand.
//
//   layout->set_RepositionNow(true);   // placed in its next update
//   layout->Reposition();              // placed now

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Kite
{
enum class KiteSorting : int32_t
{
    None = 0,
    Alphabetic = 1,
    Horizontal = 2,
    Vertical = 3,
};

class KiteLayout : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(KiteLayout, NuvraEngine::ScriptBehaviour)
    void ManagedConstructor() override;

    bool get_RepositionNow() const { return repositionNow; }
    // True asks for a reposition in the next update (and enables the layout).
    void set_RepositionNow(bool value);
    virtual void Reposition() { repositionNow = false; }
    // The children that take a place, in the order they are placed.
    System::ArrayOf<NuvraEngine::Transform*>* GetChildList();

    void Start();
    void Update();

    // Serialized, in this order.
    int32_t sorting;
    bool hideInactive;
    bool repositionNow;
};
} // namespace Kite
