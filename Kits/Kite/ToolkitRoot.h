#pragma once
// ToolkitRoot: the top of a UI hierarchy. It scales itself so that its
// reference height (1536 units) spans the height of an orthographic camera
// of size 1, so a UI laid out in units looks the same on every screen. The
// live roots are kept oldest first, and a message can be broadcast to every
// component under every one of them.
//
//   ToolkitRoot::Broadcast(NewString("UpdateAnchors"));
//   float adjustment = ToolkitRoot::GetPixelSizeAdjustment(label->get_gameObject());

#include "Kits/Kite/KiteList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Kite
{
class ToolkitRoot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ToolkitRoot, NuvraEngine::ScriptBehaviour)
    static constexpr int32_t kReferenceHeight = 1536;

    void ManagedConstructor() override;

    // The live roots, oldest first.
    static KiteList<ToolkitRoot*>* get_List();
    static KiteList<ToolkitRoot*>* list;

    // The message to every component of every object under every root, in
    // root order; no receiver is required. What the receivers do to the
    // hierarchy meanwhile (destroying or creating roots) neither skips nor
    // repeats anyone who was there when the broadcast began.
    static void Broadcast(System::String* functionName);
    static void Broadcast(System::String* functionName, System::Object* parameter);

    int32_t get_ActiveHeight() const { return manualHeight > 0 ? manualHeight : kReferenceHeight; }
    // Units per screen pixel for this screen height; 1 when the height is
    // not known (0 or less).
    float GetPixelSizeAdjustment(int32_t screenHeight);
    // The nearest root's adjustment for the current screen; 1 without a root.
    static float GetPixelSizeAdjustment(NuvraEngine::GameObject* gameObject);

    void OnEnable();
    void OnDisable();
    void Start();
    void Update();
    // Sets the scale that makes the active height span 2 units.
    void UpdateScale();

    int32_t manualHeight;
};
} // namespace Kite
