#include "Runtime/Objects/RectTransform.h"

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectScriptingBridge.h"
#include "Runtime/Objects/SpriteRendererQuery.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// Layout values closer than this (relative, or absolute for small values)
// count as unchanged, so repeated writes from layout code send nothing.
constexpr float kRelativeLayoutEpsilon = 1e-6f;
constexpr float kAbsoluteLayoutEpsilon = 8e-5f;

// The size delta a sprite renderer without a sprite gets.
constexpr Vector2f kSizeWithoutSprite{1.0f, 1.0f};

bool IsZero(const RectTransform::Rect& rect)
{
    return rect.x == 0.0f && rect.y == 0.0f && rect.width == 0.0f && rect.height == 0.0f;
}

bool IsFinite(const Vector2f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool ComponentsApproximatelyEqual(float a, float b)
{
    const float tolerance =
        std::max(kRelativeLayoutEpsilon * std::max(std::fabs(a), std::fabs(b)), kAbsoluteLayoutEpsilon);
    return std::fabs(b - a) < tolerance;
}

void HandleTransformChanged(Object& receiver, int32_t, const MessageData& data)
{
    // The message table calls this for receivers of class 224 or a class
    // below it; the checked cast keeps an object that only borrows the class
    // ID from being laid out as a rectangle.
    if (RectTransform* rect = AsRectTransform(&receiver))
        rect->OnTransformChanged(static_cast<uint32_t>(data.GetInt()));
}
} // namespace

bool AreLayoutValuesApproximatelyEqual(const Vector2f& a, const Vector2f& b)
{
    return ComponentsApproximatelyEqual(a.x, b.x) && ComponentsApproximatelyEqual(a.y, b.y);
}

RectTransform* AsRectTransform(Object* object)
{
    if (object == nullptr || !IsDerivedFrom(object->GetClassID(), ClassIDs::RectTransform))
        return nullptr;
    // The class test decides; the checked cast only keeps an object that
    // borrows the class ID without being a rectangle transform (a stand-in
    // of a test) from being read as one.
    return dynamic_cast<RectTransform*>(object);
}

const RectTransform* AsRectTransform(const Object* object)
{
    return AsRectTransform(const_cast<Object*>(object));
}

RectTransform::RectTransform(MemLabel label, ObjectCreationMode mode) : Transform(label, mode)
{
    SetSendTransformChanged(true);
}

RectTransform::~RectTransform() = default;

template <class TransferFunction> void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin");
    transfer.Transfer(m_AnchorMax, "m_AnchorMax");
    transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition");
    transfer.Transfer(m_SizeDelta, "m_SizeDelta");
    transfer.Transfer(m_Pivot, "m_Pivot");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(RectTransform)

void RectTransform::InitializeClass()
{
    // Older data stored the anchored position as "m_Position".
    RegisterAllowedFieldRename("RectTransform", "m_Position", "m_AnchoredPosition");
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
}

// --- Component hooks ------------------------------------------------------

void RectTransform::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    UpdateRectTransform();
    SendReapplyDrivenProperties();
}

void RectTransform::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

void RectTransform::ResetWithCallbacks()
{
    GameObject* gameObject = GetGameObjectPtr();
    Component* spriteRenderer =
        gameObject != nullptr ? gameObject->QueryComponentExactClass(ClassIDs::SpriteRenderer) : nullptr;
    if (spriteRenderer == nullptr)
        return;
    SpriteFitInfo sprite;
    if (!GetSpriteRendererQuery().GetSpriteFitInfo(*spriteRenderer, sprite))
    {
        SetSizeDelta(kSizeWithoutSprite);
        return;
    }
    // The size is the sprite's rectangle in units; a sprite without a usable
    // pixels-per-unit value has no size in units, so the rectangle is left as it is.
    if (sprite.m_PixelsPerUnit == 0.0f)
        return;
    const Vector2f size(sprite.m_RectSize.x / sprite.m_PixelsPerUnit,
                        sprite.m_RectSize.y / sprite.m_PixelsPerUnit);
    if (!IsFinite(size))
        return;
    SetSizeDelta(size);
    if (size.x == 0.0f || size.y == 0.0f)
        return;
    const Vector2f pivot(-sprite.m_BoundsMin.x / size.x, -sprite.m_BoundsMin.y / size.y);
    if (IsFinite(pivot))
        SetPivot(pivot);
}

void RectTransform::SupportedMessagesDidChange(uint32_t)
{
    SetSendTransformChanged(true);
}

void RectTransform::Deactivate(DeactivateOperation operation)
{
    if (operation == kWillRemoveComponentDeactivate)
        SendMessageToHierarchy(kOnRectTransformRemoved, MessageData{});
    SendReapplyDrivenProperties();
}

// --- Layout values ----------------------------------------------------------

void RectTransform::SetAnchorMin(const Vector2f& anchorMin)
{
    if (AreLayoutValuesApproximatelyEqual(anchorMin, m_AnchorMin))
        return;
    m_AnchorMin = anchorMin;
    UpdateRectTransform();
}

void RectTransform::SetAnchorMax(const Vector2f& anchorMax)
{
    if (AreLayoutValuesApproximatelyEqual(anchorMax, m_AnchorMax))
        return;
    m_AnchorMax = anchorMax;
    UpdateRectTransform();
}

void RectTransform::SetAnchoredPosition(const Vector2f& anchoredPosition)
{
    if (AreLayoutValuesApproximatelyEqual(anchoredPosition, m_AnchoredPosition))
        return;
    m_AnchoredPosition = anchoredPosition;
    UpdateRectTransform();
}

void RectTransform::SetSizeDelta(const Vector2f& sizeDelta)
{
    if (AreLayoutValuesApproximatelyEqual(sizeDelta, m_SizeDelta))
        return;
    m_SizeDelta = sizeDelta;
    UpdateRectTransform();
}

void RectTransform::SetPivot(const Vector2f& pivot)
{
    if (AreLayoutValuesApproximatelyEqual(pivot, m_Pivot))
        return;
    m_Pivot = pivot;
    UpdateRectTransform();
}

// --- Rectangle --------------------------------------------------------------

RectTransform::Rect RectTransform::GetRect()
{
    if (IsZero(m_Rect))
        UpdatePositionAndRect();
    return m_Rect;
}

RectTransform::Rect RectTransform::CalculateRectInParentSpace()
{
    Rect father;
    if (RectTransform* fatherRect = AsRectTransform(GetParent()))
        father = fatherRect->GetRect();
    const float loX = father.x + father.width * m_AnchorMin.x;
    const float loY = father.y + father.height * m_AnchorMin.y;
    const float hiX = father.x + father.width * m_AnchorMax.x;
    const float hiY = father.y + father.height * m_AnchorMax.y;

    Rect rect;
    rect.x = loX + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x;
    rect.y = loY + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y;
    rect.width = hiX - loX + m_SizeDelta.x;
    rect.height = hiY - loY + m_SizeDelta.y;
    return rect;
}

Vector3f RectTransform::LocalPositionOf(const Rect& rectInParentSpace) const
{
    return Vector3f(rectInParentSpace.x + rectInParentSpace.width * m_Pivot.x,
                    rectInParentSpace.y + rectInParentSpace.height * m_Pivot.y, GetLocalPosition().z);
}

Vector3f RectTransform::CalculateLocalPosition()
{
    return LocalPositionOf(CalculateRectInParentSpace());
}

uint32_t RectTransform::UpdatePositionAndRect()
{
    const Rect inParent = CalculateRectInParentSpace();
    const Vector3f position = LocalPositionOf(inParent);
    uint32_t result = 0;
    if (!(position == GetLocalPosition()))
    {
        // Marked as an internal update: the own handler must not take the
        // layout's move for a move from outside.
        AddPendingChangeBits(kTransformChangePosition | kTransformChangeInternalUpdate);
        SetLocalPosition(position);
        result |= kPositionChanged;
    }
    Rect rect;
    rect.x = inParent.x - position.x;
    rect.y = inParent.y - position.y;
    rect.width = inParent.width;
    rect.height = inParent.height;
    if (!(rect == m_Rect))
    {
        m_Rect = rect;
        result |= kRectChanged;
    }
    return result;
}

void RectTransform::UpdateRectTransform()
{
    if ((UpdatePositionAndRect() & kRectChanged) == 0)
        return;
    UpdateChildRectTransforms();
    SendMessageToGameObject(kOnRectTransformDimensionsChange, MessageData{});
}

void RectTransform::UpdateChildRectTransforms()
{
    // The size is read again each time: a handler of the message may change the children.
    for (size_t index = 0; index < GetChildrenCount(); ++index)
    {
        RectTransform* child = AsRectTransform(GetChildrenInternal()[index].Get());
        if (child == nullptr || (child->UpdatePositionAndRect() & kRectChanged) == 0)
            continue;
        child->UpdateChildRectTransforms();
        child->SendMessageToGameObject(kOnRectTransformDimensionsChange, MessageData{});
    }
}

// --- Changes from outside -------------------------------------------------

void RectTransform::OnTransformChanged(uint32_t mask)
{
    if ((mask & kTransformChangeParent) != 0)
    {
        UpdateRectTransform();
        return;
    }
    // Only a plain move: neither the layout's own update nor an animated father change.
    constexpr uint32_t kMoveTest =
        kTransformChangePosition | kTransformChangeInternalUpdate | kTransformChangeAnimatedParent;
    if ((mask & kMoveTest) != kTransformChangePosition)
        return;
    const Rect inParent = CalculateRectInParentSpace();
    const Vector3f& position = GetLocalPosition();
    SetAnchoredPosition(
        Vector2f(position.x + m_AnchoredPosition.x - (inParent.x + inParent.width * m_Pivot.x),
                 position.y + m_AnchoredPosition.y - (inParent.y + inParent.height * m_Pivot.y)));
}

void RectTransform::SaveBeforeParentChange(Vector3f& worldPosition, Rect& rect)
{
    rect = GetRect();
    worldPosition = GetPosition();
}

void RectTransform::RestoreAfterParentChange(const Vector3f& worldPosition, const Rect& rect)
{
    // Keep the size: the new father's rectangle may stretch the anchors differently.
    UpdatePositionAndRect();
    m_SizeDelta.x += rect.width - m_Rect.width;
    m_SizeDelta.y += rect.height - m_Rect.height;
    UpdatePositionAndRect();

    // Keep the world position: the move the layout made, in the father's
    // space, goes into the anchored position. A root's father space is the
    // world itself.
    const Vector3f d = worldPosition - GetPosition();
    if (Transform* father = GetParent())
    {
        const Matrix4x4f w = father->GetWorldToLocalMatrix();
        m_AnchoredPosition.x += w.Get(0, 0) * d.x + w.Get(0, 1) * d.y + w.Get(0, 2) * d.z;
        m_AnchoredPosition.y += w.Get(1, 0) * d.x + w.Get(1, 1) * d.y + w.Get(1, 2) * d.z;
    }
    else
    {
        m_AnchoredPosition.x += d.x;
        m_AnchoredPosition.y += d.y;
    }
    UpdateRectTransform();
}

void RectTransform::SendReapplyDrivenProperties()
{
    if (HasManagerInTable(kScriptAssemblyManagerIndex))
        GetObjectScriptingBridge().SendReapplyDrivenProperties(*this);
}
} // namespace Nuvra
