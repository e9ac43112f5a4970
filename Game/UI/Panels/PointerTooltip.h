#pragma once
// The UI manager's tooltip: a bubble with a text label shown at the pointer
// after a delay counted in unscaled time (so it shows while the game is
// paused), placed by one of four corner offsets so that it stays inside the
// screen, and hidden once the pointer moves away from where it appeared.
//
//   ui->ShowTooltip(NewString("options_music"), false, true, where, -1.0f);   // after 4 s
//   ui->HideTooltip();

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class BoxCollider;
class Coroutine;
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class UILabel;

class PointerTooltip : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PointerTooltip, NuvraEngine::ScriptBehaviour)
public:
    // ShowAfter's "use the default delay".
    static constexpr float kDefaultDelayRequest = -1.0f;
    // The label's overflow settings: the width of its text, or a fixed width
    // that wraps.
    static constexpr int32_t kFreeWidthOverflow = 2;
    static constexpr int32_t kFixedWidthOverflow = 3;

    void ManagedConstructor() override;
    void Start();

    void UseFreeWidth(bool freeWidth);
    void SetAnchorPosition(float x, float y, float z) { anchorPosition = NuvraEngine::Vector3(x, y, z); }
    void SetTextKey(System::String* key);
    void SetText(System::String* text);
    void ClearText();
    void ShowAfter(float delay);
    void Hide();
    bool get_PointerMovedAway();
    NuvraEngine::Vector3 get_StoredVector() { return storedVector; }
    void set_StoredVector(NuvraEngine::Vector3 value) { storedVector = value; }

    void PlaceBubble(NuvraEngine::Vector3 position);
    // The pointer: the mouse, or the input layer's cursor while a game
    // controller drives it.
    static NuvraEngine::Vector3 PointerPosition();

    Nuvra::Vorpex::ManagedEnumerator ShowRoutine(float delay);
    Nuvra::Vorpex::ManagedEnumerator WatchRoutine();
    Nuvra::Vorpex::ManagedEnumerator FitWidthRoutine();

    // Serialized, in this order.
    NuvraEngine::BoxCollider* heightBox;
    NuvraEngine::BoxCollider* widthBox;
    NuvraEngine::BoxCollider* bottomEdge;
    NuvraEngine::BoxCollider* rightEdge;
    NuvraEngine::Transform* offsetFits;
    NuvraEngine::Transform* offsetRight;
    NuvraEngine::Transform* offsetBelow;
    NuvraEngine::Transform* offsetRightBelow;
    NuvraEngine::GameObject* bubble;
    UILabel* label;
    int32_t maxWidth;
    float moveAwayDistance;
    float defaultDelay;
    float watchDelay;

    // Run time.
    float showTimer;
    NuvraEngine::Vector3 anchorPosition;
    NuvraEngine::Vector3 pointerNow;
    NuvraEngine::Vector3 pointerAtShow;
    NuvraEngine::Coroutine* showRoutine;
    NuvraEngine::Coroutine* watchRoutine;
    bool firstShow;
    NuvraEngine::Vector3 storedVector;
};
} // namespace Game
