/*
 * Keeps each renderer's node in the renderer scene in step with its state, and holds its
 * materials, sub-mesh remap, lightmap and sorting values. Waking up or becoming renderable links
 * the renderer into a static intrusive list, which UpdateRenderers drains later, adding,
 * refreshing or removing nodes through UpdateSceneMembership. Deactivation, destruction and loss
 * of the renderable state take it out of the scene at once. The lists hold bare pointers, so a
 * renderer must be unlinked before it is destroyed. Transform and bounds changes only set dirty
 * flags, which UpdateTransformInfo reads later.
 */
#include "Runtime/Meshes/Renderer.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/Meshes/RendererAnimationBindings.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectEventCallbacks.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"

namespace Nuvra
{
namespace
{
// The game object's supported-messages bit for "OnWillRenderObject".
constexpr uint32_t kSupportsOnWillRenderObject = 1u << 4;
// Hide flags of the static-batch identity game object.
constexpr uint32_t kIdentityTransformHideFlags = 61;
// Awake modes: bit 0x1 skips the immediate renderable refresh, bits 0xD
// recompute the sorting-layer value.
constexpr int32_t kAwakeSkipRenderableBit = 0x1;
// The bits overlap the skip bit: mode 0x1 leaves the renderable state alone but recomputes the
// layer, while modes 0 and 0x2 refresh the renderable state and keep the layer.
constexpr int32_t kAwakeSortingLayerBits = 0xD;

enum : int32_t
{
    // Pending renderers are handled by the next UpdateRenderers call; deferred ones wait for a
    // call that passes includeDeferred.
    kPendingList = 0,
    kDeferredList = 1,
    kUpdateListCount = 2,
};

// The two update lists: heads and tails of intrusive doubly linked lists.
struct UpdateList
{
    Renderer* m_Head = nullptr;
    Renderer* m_Tail = nullptr;
};
UpdateList s_UpdateLists[kUpdateListCount];

void LinkInto(Renderer& renderer, int32_t list)
{
    // The renderer must not be in a list already: its link is overwritten, which would leave its
    // old neighbours pointing at it.
    RendererUpdateLink& link = renderer.GetUpdateLink();
    UpdateList& target = s_UpdateLists[list];
    link.m_List = list;
    link.m_Previous = target.m_Tail;
    link.m_Next = nullptr;
    if (target.m_Tail != nullptr)
        target.m_Tail->GetUpdateLink().m_Next = &renderer;
    else
        target.m_Head = &renderer;
    target.m_Tail = &renderer;
}

// The hidden game object whose transform places statically batched
// renderers without a root: nothing moves it, so it stays the identity.
int32_t s_IdentityTransformID = 0;

Transform& GetStaticBatchIdentityTransform()
{
    // The object is remembered by instance ID and not by pointer, so if it has been destroyed the
    // lookup fails and a new one is made.
    if (Transform* existing = PPtr<Transform>::FromInstanceID(s_IdentityTransformID).Dereference())
        return *existing;
    GameObject* gameObject =
        CreateGameObjectWithHideFlags("StaticBatchIdentity", true, kIdentityTransformHideFlags, "Transform", nullptr);
    Transform* transform = gameObject->QueryTransform();
    s_IdentityTransformID = transform->GetInstanceID();
    return *transform;
}

void HandleTransformChanged(Object& receiver, int32_t, const MessageData&)
{
    static_cast<Renderer&>(receiver).TransformChanged();
}

void HandleLayersChanged(Object& receiver, int32_t, const MessageData&)
{
    Renderer& renderer = static_cast<Renderer&>(receiver);
    // Outside the scene there is no node to write to; UpdateSceneNode copies the layer once the
    // renderer is added.
    if (renderer.IsInScene())
        GetRendererScene().GetNode(renderer.GetSceneHandle()).m_Layer = renderer.GetLayer();
}
} // namespace

Renderer::Renderer(MemLabel label, ObjectCreationMode mode, RendererType type)
    : Component(label, mode), BaseRenderer(type)
{
}

Renderer::~Renderer() = default;

void Renderer::InitializeClass()
{
    // Registering for the Renderer class is what makes the static_cast of the receiver valid in
    // both handlers.
    RegisterMessageHandler(ClassIDs::Renderer, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    RegisterMessageHandler(ClassIDs::Renderer, kOnLayersChanged, &HandleLayersChanged, kMessageParameterNone);
    RegisterRendererAnimationBindings();
}

void Renderer::CleanupClass()
{
    s_IdentityTransformID = 0;
    UnregisterRendererAnimationBindings();
}

void Renderer::CleanupBeforeDestroy()
{
    // This comes before the base clean-up because leaving the scene may still send the invisible
    // message to the game object. Unlinking keeps the update lists from pointing at a destroyed
    // renderer.
    RemoveFromScene();
    Unlink();
    Super::CleanupBeforeDestroy();
}

void Renderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if ((mode & kAwakeSkipRenderableBit) == 0)
        SetRenderable(m_Renderable);
    if ((mode & kAwakeSortingLayerBits) != 0 && HasManagerInTable(kTagManagerIndex))
        m_SortingLayer = static_cast<int16_t>(
            GetTagManager().GetSortingLayerValueFromUniqueID(static_cast<uint32_t>(m_SortingLayerID)));
    // SetRenderable may have queued the renderer already; a second request is ignored. An inactive
    // renderer is taken off its list here.
    SetNeedsUpdate(IsActive());
    RecomputeSortingKey();
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    ResizeSubsetIndices();
}

void Renderer::ResetWithCallbacks()
{
    Super::ResetWithCallbacks();
    SetMaterialCount(1);
}

void Renderer::SupportedMessagesDidChange(uint32_t mask)
{
    if (IsInScene())
        GetRendererScene().GetNode(m_SceneHandle).m_WantsWillRenderObject =
            (mask & kSupportsOnWillRenderObject) != 0 ? 1 : 0;
}

void Renderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // Removal does not wait for UpdateRenderers, so no scene node or list entry is left when this
    // returns.
    RemoveFromScene();
    Unlink();
}

// --- Visibility ---------------------------------------------------------------------

void Renderer::RendererBecameVisible()
{
    BaseRenderer::RendererBecameVisible();
    InvokeObjectEvent(this, kObjectEventBecameVisible);
    SendMessageToGameObject(kOnBecameVisible, MessageData());
}

void Renderer::RendererBecameInvisible()
{
    BaseRenderer::RendererBecameInvisible();
    // The order mirrors RendererBecameVisible: there the object event comes before the message,
    // here after it.
    SendMessageToGameObject(kOnBecameInvisible, MessageData());
    InvokeObjectEvent(this, kObjectEventBecameInvisible);
}

uint32_t Renderer::GetLayer() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetLayer() : 0;
}

// --- Scene membership ---------------------------------------------------------------

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_Renderable && GetGameObjectPtr() != nullptr && IsActive();
}

void Renderer::UpdateSceneMembership()
{
    // The conditions are tested when the queue is drained, not when the renderer was queued, so a
    // renderer disabled in between is not added.
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    AddToScene();
    UpdateSceneNode();
}

void Renderer::AddToScene()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        m_SceneHandle = GetRendererScene().AddRenderer(*this);
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    GetRendererScene().RemoveRenderer(m_SceneHandle);
    // The handle is cleared before the invisible callbacks run, so a callback that ends up here
    // again returns early and does not remove the node twice.
    m_SceneHandle = kInvalidSceneHandle;
    if (m_Visible)
        RendererBecameInvisible();
}

void Renderer::UpdateSceneNode()
{
    if (!IsInScene())
        return;
    RendererScene& scene = GetRendererScene();
    AABB bounds;
    GetUpdatedBounds(bounds);
    scene.SetBounds(m_SceneHandle, bounds);
    SceneNode& node = scene.GetNode(m_SceneHandle);
    // The node has just received current bounds, so a mark left by an earlier BoundsChanged no
    // longer applies.
    node.m_BoundsDirty = 0;
    const GameObject* gameObject = GetGameObjectPtr();
    node.m_WantsWillRenderObject =
        gameObject != nullptr && (gameObject->GetSupportedMessages() & kSupportsOnWillRenderObject) != 0 ? 1 : 0;
    node.m_Layer = GetLayer();
    node.m_DetailLevelManagerIndex = m_LODManagerIndex;
    node.m_DetailLevelGroupIndex = m_LODGroupIndex;
    node.m_DetailLevelMask = m_LODMask;
}

void Renderer::SetLODGroup(uint16_t manager, uint16_t group, uint32_t levelMask)
{
    // The values are kept in the renderer as well as the node, because a node exists only while in
    // the scene and UpdateSceneNode fills a new one from these fields.
    m_LODManagerIndex = manager;
    m_LODGroupIndex = group;
    m_LODMask = levelMask;
    if (IsInScene())
    {
        SceneNode& node = GetRendererScene().GetNode(m_SceneHandle);
        node.m_DetailLevelManagerIndex = manager;
        node.m_DetailLevelGroupIndex = group;
        node.m_DetailLevelMask = levelMask;
    }
}

void Renderer::SetRenderable(bool renderable)
{
    m_Renderable = renderable;
    const bool shouldBeInScene = ShouldBeInScene();
    // Compares wanted with actual membership, so repeated calls with the same state raise no
    // events. Leaving is immediate, while joining is only queued and takes effect in
    // UpdateRenderers.
    if (IsInScene() == shouldBeInScene)
        return;
    if (!shouldBeInScene)
    {
        // A visible renderer raises the invisible event inside
        // RemoveFromScene; listeners hear it once either way.
        const bool wasVisible = m_Visible;
        RemoveFromScene();
        Unlink();
        if (!wasVisible)
            InvokeObjectEvent(this, kObjectEventBecameInvisible);
    }
    else
    {
        SetNeedsUpdate(true);
    }
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // Passing the current value back in changes nothing in m_Renderable but evaluates membership
    // again with the new enabled state.
    SetRenderable(m_Renderable);
}

void Renderer::SetNeedsUpdate(bool needsUpdate)
{
    if (needsUpdate)
    {
        // A renderer in either list stays where it is, so a deferred one is not brought forward by
        // asking again.
        if (!IsInUpdateList())
            LinkInto(*this, kPendingList);
    }
    else
    {
        Unlink();
    }
}

void Renderer::Unlink()
{
    if (!IsInUpdateList())
        return;
    // An end node has no neighbour on one side, so the list's head or tail is moved instead. This
    // relies on m_List naming the list that the node is really in.
    UpdateList& list = s_UpdateLists[m_UpdateLink.m_List];
    if (m_UpdateLink.m_Previous != nullptr)
        m_UpdateLink.m_Previous->GetUpdateLink().m_Next = m_UpdateLink.m_Next;
    else
        list.m_Head = m_UpdateLink.m_Next;
    if (m_UpdateLink.m_Next != nullptr)
        m_UpdateLink.m_Next->GetUpdateLink().m_Previous = m_UpdateLink.m_Previous;
    else
        list.m_Tail = m_UpdateLink.m_Previous;
    // The reset link marks the renderer as being in no list, which makes another Unlink a no-op.
    m_UpdateLink = RendererUpdateLink();
}

void UpdateRenderers(bool includeDeferred)
{
    UpdateList& pending = s_UpdateLists[kPendingList];
    UpdateList& deferred = s_UpdateLists[kDeferredList];
    if (includeDeferred && deferred.m_Head != nullptr)
    {
        // The label has to change along with the chain, because Unlink uses it to pick which head
        // and tail to repair.
        for (Renderer* renderer = deferred.m_Head; renderer != nullptr; renderer = renderer->GetUpdateLink().m_Next)
            renderer->GetUpdateLink().m_List = kPendingList;
        if (pending.m_Tail != nullptr)
        {
            // Joins the chains end to end, pending first: A, B pending and C deferred become A, B,
            // C.
            pending.m_Tail->GetUpdateLink().m_Next = deferred.m_Head;
            deferred.m_Head->GetUpdateLink().m_Previous = pending.m_Tail;
        }
        else
        {
            pending.m_Head = deferred.m_Head;
        }
        pending.m_Tail = deferred.m_Tail;
        deferred = UpdateList();
    }
    // Detach the list first: renderers that re-queue themselves during the
    // pass land in a fresh pending list and are deferred afterwards.
    UpdateList work = pending;
    pending = UpdateList();
    while (work.m_Head != nullptr)
    {
        Renderer* renderer = work.m_Head;
        RendererUpdateLink& link = renderer->GetUpdateLink();
        work.m_Head = link.m_Next;
        if (work.m_Head != nullptr)
            work.m_Head->GetUpdateLink().m_Previous = nullptr;
        // The next pointer has been read, so the link can be reset. This has to come before the
        // update: the renderer then counts as unqueued and can queue itself again during it.
        link = RendererUpdateLink();
        renderer->UpdateSceneMembership();
    }
    while (pending.m_Head != nullptr)
    {
        Renderer* renderer = pending.m_Head;
        // What was queued during the pass moves to the deferred list, so one call handles no
        // renderer endlessly. If A queues itself again while updating, it waits there until a call
        // with includeDeferred set.
        renderer->SetNeedsUpdate(false);
        LinkInto(*renderer, kDeferredList);
    }
}

// --- Bounds and transform -----------------------------------------------------------

void Renderer::BoundsChanged()
{
    // The renderer's flag asks for a new local box, the node's mark tells the scene that its
    // stored bounds are out of date.
    m_BoundsDirty = true;
    if (IsInScene())
        GetRendererScene().MarkBoundsDirty(m_SceneHandle);
}

void Renderer::TransformChanged()
{
    m_TransformDirty = true;
    BoundsChanged();
}

Transform& Renderer::GetRenderingTransform() const
{
    // A non-empty remap table is the sign of static batching. Such a renderer is placed by its
    // batch root, or by the identity if it has none, and not by its own transform.
    if (m_SubsetIndices.empty())
        return GetGameObject().GetTransform();
    if (Transform* root = m_StaticBatchRoot.Dereference())
        return *root;
    return GetStaticBatchIdentityTransform();
}

void Renderer::UpdateTransformInfo()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    // The order matters: the world box is built from the matrix and the local box, so both have to
    // be current first.
    if (m_TransformDirty)
        m_TransformType = GetRenderingTransform().GetLocalToWorldMatrixCached(m_WorldMatrix);
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABB(m_LocalAABB, m_WorldMatrix, m_WorldAABB);
}

// --- Materials and sub-mesh remap ---------------------------------------------------

int32_t Renderer::GetSubsetIndex(int32_t index) const
{
    if (m_SubsetIndices.empty())
        return index;
    // The index is not checked here and must lie inside the table. Without a table, each material
    // slot draws the sub-mesh of the same number.
    return static_cast<int32_t>(m_SubsetIndices[index]);
}

void Renderer::SetMaterialCount(int32_t count)
{
    if (count < 0 || static_cast<size_t>(count) == m_Materials.size())
        return;
    m_Materials.resize(static_cast<size_t>(count));
    ResizeSubsetIndices();
    BoundsChanged();
}

void Renderer::ResizeSubsetIndices()
{
    // An empty table stays empty, since filling it would turn an ordinary renderer into a batched
    // one. Otherwise the table follows the material count and new slots map to themselves: 5, 6
    // grown to four slots becomes 5, 6, 2, 3.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<uint32_t>(i);
    BoundsChanged();
}

void Renderer::SetSubsetIndex(int32_t index, int32_t subMesh)
{
    if (m_SubsetIndices.empty())
    {
        // The first remap starts from a table in which each slot maps to itself, so the other
        // slots keep their sub-meshes. With three materials, setting slot 1 to 7 gives 0, 7, 2.
        m_SubsetIndices.resize(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = static_cast<uint32_t>(i);
    }
    if (index >= 0 && static_cast<size_t>(index) < m_SubsetIndices.size())
        m_SubsetIndices[index] = static_cast<uint32_t>(subMesh);
    BoundsChanged();
}

void Renderer::SetSubsetIndices(const uint32_t* indices, size_t count)
{
    m_SubsetIndices.assign(indices, indices + count);
    // Gaining or losing the table changes which transform GetRenderingTransform picks, so the
    // matrix is marked dirty as well as the bounds.
    TransformChanged();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices = dynamic_array<uint32_t>(kMemRenderer);
    TransformChanged();
}

void Renderer::SetStaticBatchRoot(Transform* root)
{
    m_StaticBatchRoot = root;
    TransformChanged();
}

Material* Renderer::GetMaterialInstance(int32_t index)
{
    if (index < 0)
        return nullptr;
    Material* own = index < GetMaterialCount() ? m_Materials[index].Dereference() : nullptr;
    Material* instance = Material::GetInstantiated(own, GetInstanceID());
    // The slot already holds this renderer's own instance, so nothing has to be stored.
    if (instance == own && own != nullptr)
        return instance;
    // An index past the end grows the array: index 3 with one material gives four slots.
    SetMaterialCount(std::max(GetMaterialCount(), index + 1));
    SetMaterialAt(instance != nullptr ? instance->GetInstanceID() : 0, index);
    return instance;
}

void Renderer::SetMaterialForScripting(Material* material)
{
    SetMaterialCount(std::max(GetMaterialCount(), 1));
    // Only slot 0 changes. A null material stores ID 0 there and keeps the slot.
    SetMaterialAt(material != nullptr ? material->GetInstanceID() : 0, 0);
}

// --- Lightmaps and sorting ----------------------------------------------------------

void Renderer::SetLightmapIndex(int32_t index, bool realtime)
{
    uint16_t stored = kNoLightmapIndex;
    // -1 is accepted and wraps to 65535 in the 16-bit field. Anything outside the range logs an
    // error and stores kNoLightmapIndex, so the previous index is lost.
    if (index >= -1 && index <= kMaxLightmapIndex)
        stored = static_cast<uint16_t>(index);
    else
        ErrorString(FormatString("Lightmap index must be less than %d", kMaxLightmapIndex).c_str());
    (realtime ? m_LightmapIndexDynamic : m_LightmapIndex) = stored;
}

void Renderer::SetLightmapST(const Vector4f& scaleOffset, bool realtime)
{
    Vector4f& stored = realtime ? m_LightmapSTDynamic : m_LightmapST;
    // Returning on an equal value also avoids repeating the batch warning below when a script sets
    // the same value again.
    if (stored.x == scaleOffset.x && stored.y == scaleOffset.y && stored.z == scaleOffset.z &&
        stored.w == scaleOffset.w)
        return;
    if (!m_SubsetIndices.empty())
    {
        const EngineString message = FormatString(
            "The renderer %s is a part of a static batch. Setting the lightmap scale and offset will not affect the "
            "rendering. The scale and offset is already burnt into the lightmapping UVs in the static batch.",
            GetName());
        // Mode 0x200: a script warning attached to the renderer.
        LogMessage(message.c_str(), 0, __FILE__, __LINE__, 0x200, GetInstanceID(), 0, 0);
    }
    // The value is kept even after the warning, so it can be read back and is stored with the
    // renderer.
    stored = scaleOffset;
}

void Renderer::SetSortingOrder(int16_t order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    // The sorting key is derived from stored values, so it has to be rebuilt after a change to the
    // order or the layer.
    RecomputeSortingKey();
}

void Renderer::SetSortingLayerValueForTesting(int16_t value)
{
    m_SortingLayer = value;
    RecomputeSortingKey();
}

// --- Stored fields ------------------------------------------------------------------

template <class TransferFunction> void Renderer::Transfer(TransferFunction& transfer)
{
    // The strings are the stored names and some differ from the members, as with
    // m_LightmapTilingOffset for m_LightmapST, so renaming a member must not change its string.
    // The order of fields and the Align calls after narrow ones shape the stored data, so moving
    // either changes where later values are found.
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x1);
    transfer.Align();
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Align();
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", 0x800001);
    transfer.Transfer(m_LightmapIndexDynamic, "m_LightmapIndexDynamic", 0x800001);
    transfer.Transfer(m_LightmapST, "m_LightmapTilingOffset", 0x800001 | 0x200000);
    transfer.Transfer(m_LightmapSTDynamic, "m_LightmapTilingOffsetDynamic", 0x800001 | 0x200000);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", 0x1);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 0x1);
    // Stored as a bool; every transfer leaves the usage at 1 or 0.
    bool useLightProbes = m_LightProbeUsage == 1;
    transfer.Transfer(useLightProbes, "m_UseLightProbes");
    m_LightProbeUsage = useLightProbes ? 1 : 0;
    transfer.Align();
    transfer.Transfer(m_ReflectionProbeUsage, "m_ReflectionProbeUsage");
    transfer.Transfer(m_ProbeAnchor, "m_ProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 0x1);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", 0x1);
    transfer.Align();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(Renderer)
} // namespace Nuvra
