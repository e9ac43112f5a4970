#pragma once
// RectTransform: the Transform of user-interface layout. Its local x and y
// are not set freely but derived from a rectangle anchored inside the
// father's rectangle: two anchors (fractions of the father's rectangle), an
// anchored position (the pivot's offset from the anchor reference point), a
// size delta (added to the distance between the anchors) and a pivot (a
// fraction of the own rectangle). A father that is a plain Transform counts
// as a rectangle of zero size at its origin.
//
//   RectTransform* panel = AsRectTransform(gameObject->QueryTransform());
//   panel->SetAnchorMin(Vector2f(0.0f, 0.0f));      // stretch over the father
//   panel->SetAnchorMax(Vector2f(1.0f, 1.0f));
//   panel->SetSizeDelta(Vector2f(-20.0f, -20.0f));  // 10 units of margin all round
//   RectTransform::Rect rect = panel->GetRect();    // relative to the pivot
//
// The rectangle is cached and re-derived on every change; size changes
// travel down to the child rectangles ("OnRectTransformDimensionsChange"),
// a move made through the Transform setters moves the anchored position
// along, and re-parenting keeps the size and the world position
// (Transform::SetParent calls SaveBeforeParentChange and
// RestoreAfterParentChange). Main thread only, like Transform.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Transform.h"

#include <cstdint>

namespace Nuvra
{
class RectTransform : public Transform
{
    NUVRA_DECLARE_OBJECT_CLASS(RectTransform, Transform)
public:
    // A rectangle: its lower-left corner and its size.
    struct Rect
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;

        bool operator==(const Rect& other) const
        {
            return x == other.x && y == other.y && width == other.width && height == other.height;
        }
    };

    // What UpdatePositionAndRect changed.
    enum UpdateResult : uint32_t
    {
        kPositionChanged = 1,
        kRectChanged = 2,
    };

    RectTransform(MemLabel label, ObjectCreationMode mode);

    // The class's start-up: the old stored name of the anchored position and
    // the handler of "OnTransformChanged". Needs the message handler made.
    static void InitializeClass();

    // Object and component hooks.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void ResetToDefaults() override;
    // Fits the rectangle to the sprite of the game object's sprite renderer.
    void ResetWithCallbacks() override;
    // Always asks for "OnTransformChanged", whatever the game object's mask.
    void SupportedMessagesDidChange(uint32_t supportedMessages) override;
    void Deactivate(DeactivateOperation operation) override;

    // --- Layout values -------------------------------------------------
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }

    // Each does nothing when the value is approximately the stored one
    // (AreLayoutValuesApproximatelyEqual); otherwise stores it and runs
    // UpdateRectTransform.
    void SetAnchorMin(const Vector2f& anchorMin);
    void SetAnchorMax(const Vector2f& anchorMax);
    void SetAnchoredPosition(const Vector2f& anchoredPosition);
    void SetSizeDelta(const Vector2f& sizeDelta);
    void SetPivot(const Vector2f& pivot);

    // --- Rectangle -----------------------------------------------------
    // The rectangle in the own space, relative to the pivot. An all-zero
    // cache counts as not computed and is derived first (which may move
    // the transform).
    Rect GetRect();
    // The rectangle in the father's space from the layout values and the
    // father's rectangle.
    Rect CalculateRectInParentSpace();
    // The local position the layout puts the pivot at; z is kept.
    Vector3f CalculateLocalPosition();
    // Re-derives the local position and the cached rectangle; the result
    // says which of them changed (UpdateResult bits).
    uint32_t UpdatePositionAndRect();
    // UpdatePositionAndRect, and when the rectangle changed, the child
    // rectangles (deepest first) and then this one hear
    // "OnRectTransformDimensionsChange".
    void UpdateRectTransform();

    // Handler of "OnTransformChanged": a new father re-derives everything;
    // a move from outside moves the anchored position along.
    void OnTransformChanged(uint32_t mask);

    // Around a change of father: the rectangle and the world position
    // before, the size and world position restored after.
    void SaveBeforeParentChange(Vector3f& worldPosition, Rect& rect);
    void RestoreAfterParentChange(const Vector3f& worldPosition, const Rect& rect);

    // Asks the scripting side to re-apply the properties scripts drive,
    // when the script assembly manager exists.
    void SendReapplyDrivenProperties();

protected:
    ~RectTransform() override;

private:
    // The layout's local position for a rectangle in the father's space.
    Vector3f LocalPositionOf(const Rect& rectInParentSpace) const;
    // Re-derives every child rectangle; a child whose rectangle changed has
    // its own children done first, then hears the message.
    void UpdateChildRectTransforms();

    Rect m_Rect;
    Vector2f m_AnchorMin{0.5f, 0.5f};
    Vector2f m_AnchorMax{0.5f, 0.5f};
    Vector2f m_AnchoredPosition{0.0f, 0.0f};
    Vector2f m_SizeDelta{100.0f, 100.0f};
    Vector2f m_Pivot{0.5f, 0.5f};
};

// Whether two layout values are the same for the setters: per component,
// |b - a| < max(1e-6 * max(|a|, |b|), 8e-5).
bool AreLayoutValuesApproximatelyEqual(const Vector2f& a, const Vector2f& b);

// The object as a rectangle transform when its class derives from
// RectTransform; null otherwise and for null.
RectTransform* AsRectTransform(Object* object);
const RectTransform* AsRectTransform(const Object* object);
} // namespace Nuvra
