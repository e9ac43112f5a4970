/*
 * Turns a mesh, its bones and a root transform into world bounds, skinning input and draw calls.
 * Setters and load steps mark the transform or bounds stale, and UpdateTransformInfo later
 * rebuilds the world matrix, the transform type and both boxes. Bone matrices come from the listed
 * transforms or, when that list is empty, from the animator skeleton, bound on demand by name
 * hash. Skinning jobs read the bound indices through a raw pointer, so the binding changes only
 * after a wait on m_SkinPoseFence. AddAsRenderNode and Render both skin first when needed, then
 * draw with the skinned vertex buffer.
 */
#include "Runtime/Meshes/SkinnedMeshRenderer.h"

#include "Runtime/Camera/CameraDisplays.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/Crc32.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Meshes/SharedMeshData.h"
#include "Runtime/Meshes/Skinning/BlendShapeAnimationBinding.h"
#include "Runtime/Meshes/TransformKernels.h"
#include "Runtime/Objects/AnimationModuleInterface.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Objects/ObjectEventCallbacks.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/RenamedFields.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace Nuvra
{
namespace
{
// The list head: a renderer is linked while visible, enabled and active.
SkinnedMeshRenderer* s_ListHead = nullptr;
// Changed only where UpdateSkinningListMembership links or unlinks, so it equals the length of the
// list.
size_t s_ListCount = 0;

// The limit is inclusive: 31 bones use the inline array, 32 go to the heap.
constexpr uint32_t kStackBones = 31;

// The unchecked cast in these handlers relies on InitializeClass registering them for this class's
// ID.
void HandleBecameVisible(Object& receiver, int32_t, const MessageData&)
{
    static_cast<SkinnedMeshRenderer&>(receiver).OnBecameVisibleHandler();
}

void HandleBecameInvisible(Object& receiver, int32_t, const MessageData&)
{
    static_cast<SkinnedMeshRenderer&>(receiver).OnBecameInvisibleHandler();
}

void HandleMeshDeleted(Object& receiver, int32_t, const MessageData&)
{
    static_cast<SkinnedMeshRenderer&>(receiver).MeshDeleted();
}

// Works from the node and the queue's data alone and never reaches back to the renderer.
void DrawSkinnedNode(const RenderNode& node, const RenderNodeQueue& queue, const ChannelAssigns& channels,
                     int32_t subMeshIndex)
{
    const auto& data = *static_cast<const MeshRenderNodeData*>(queue.GetData(node.m_DataOffset));
    DrawMeshRenderNode(data, node.m_WorldMatrix, static_cast<uint32_t>(node.m_TransformType), node.m_CustomProperties,
                       channels, subMeshIndex);
}

// Counterpart of the placement new in AddAsRenderNode, which builds the data inside the queue's
// storage.
void ReleaseSkinnedNode(RenderNode& node, RenderNodeQueue& queue)
{
    ReleaseMeshRenderNodeData(*static_cast<MeshRenderNodeData*>(queue.GetData(node.m_DataOffset)));
}

// Matrices for count bones: on the stack for small skeletons.
class BoneScratch
{
public:
    explicit BoneScratch(uint32_t count)
    {
        if (count > kStackBones)
        {
            // The entries start with no defined value; GetBoneWorldMatrices has to fill them
            // before anything reads them.
            m_Heap.resize_uninitialized(count);
            m_Data = m_Heap.data();
        }
        else
            m_Data = m_Stack;
    }
    Matrix4x4f* Get() { return m_Data; }

private:
    Matrix4x4f m_Stack[kStackBones];
    dynamic_array<Matrix4x4f> m_Heap{kMemTempAlloc};
    // May point into this same object, so a copied BoneScratch would still address the source's
    // array. Use it in place, and drop the pointer from Get with it.
    Matrix4x4f* m_Data = nullptr;
};

// Centre and half size: a min of 1 and a max of 5 on an axis give centre 3 and extent 2. Infinite
// corners would give a centre that is not a number, so callers first check that a box was found.
AABB FromMinMax(const Vector3f& min, const Vector3f& max)
{
    return AABB((min + max) * 0.5f, (max - min) * 0.5f);
}
} // namespace

// The most recently linked renderer comes first. Follow m_ListLink.m_Next from here, and read it
// before anything that may unlink the current renderer, as unlinking resets its link.
SkinnedMeshRenderer* GetFirstSkinnedRenderer()
{
    return s_ListHead;
}

size_t GetSkinnedRendererCount()
{
    return s_ListCount;
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MemLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererSkinnedMesh)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // A skinning job may still write into this renderer's matrices.
    WaitForJobFence(m_SkinPoseFence);
}

void SkinnedMeshRenderer::InitializeClass()
{
    RegisterMessageHandler(ClassIDs::SkinnedMeshRenderer, kOnBecameVisible, &HandleBecameVisible,
                           kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::SkinnedMeshRenderer, kOnBecameInvisible, &HandleBecameInvisible,
                           kMessageParameterNone);
    RegisterMessageHandler(ClassIDs::SkinnedMeshRenderer, kOnDidModifyMeshDelete, &HandleMeshDeleted,
                           ClassIDs::Mesh);
    // Lets data stored under the older field name load into m_Mesh.
    RegisterAllowedFieldRename("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterBlendShapeAnimationBinding();
}

void SkinnedMeshRenderer::CleanupClass()
{
    UnregisterBlendShapeAnimationBinding();
}

// Undoes every outside tie before the base class cleans up: the mesh's user list, the global list
// and the animator callback would otherwise keep pointers to a dead renderer. UnbindAnimator comes
// before the buffers are deleted.
void SkinnedMeshRenderer::CleanupBeforeDestroy()
{
    m_MeshUser.Clear();
    UpdateSkinningListMembership(false);
    UnbindAnimator();
    // Without a device there is nothing to delete through, so the pointer is just dropped.
    // Clearing it also makes a second call do nothing here.
    if (m_GPUSkinPoseBuffer != nullptr && HasGfxDevice())
        GetGfxDevice().DeleteGPUSkinPoseBuffer(m_GPUSkinPoseBuffer);
    m_GPUSkinPoseBuffer = nullptr;
    if (m_SkinnedVertexBuffer != nullptr && HasGfxDevice())
        GetGfxDevice().DeleteBuffer(m_SkinnedVertexBuffer);
    m_SkinnedVertexBuffer = nullptr;
    m_SkinnedBufferUsage = -1;
    Super::CleanupBeforeDestroy();
}

void SkinnedMeshRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // Awake can run again on a live object, so the buffer is made only when missing.
    if (m_GPUSkinPoseBuffer == nullptr && HasGfxDevice())
        m_GPUSkinPoseBuffer = GetGfxDevice().CreateGPUSkinPoseBuffer();
    Super::AwakeAfterLoad(mode);
    // Loading writes m_Mesh directly, without SetSharedMesh, so the cached pointer, the user link
    // and the channel count are brought in line here.
    UpdateCachedMesh();
    GameObject* go = GetGameObjectPtr();
    UpdateSkinningListMembership(go != nullptr && go->IsActiveInHierarchy());
    TransformChanged();
    BoundsChanged();
}

void SkinnedMeshRenderer::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // Zero means no override: GetBonesPerVertex then takes the quality setting.
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
}

// Leaves the list without asking for the active state, and lets go of the animator. The next
// CreateSkinPoseJobData binds again on its own.
void SkinnedMeshRenderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    UpdateSkinningListMembership(false);
    UnbindAnimator();
}

// --- Mesh, bones and settings -----------------------------------------------------------

void SkinnedMeshRenderer::SetSharedMesh(int32_t meshInstanceID)
{
    m_Mesh.SetInstanceID(meshInstanceID);
    UpdateCachedMesh();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh.Dereference();
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Dereference();
    // A mesh edited in place keeps its pointer and skips this block; only a different mesh, or
    // none, resets the bounds, the user link and the skinning.
    if (mesh != m_CachedMesh)
    {
        m_CachedMesh = mesh;
        BoundsChanged();
        TransformChanged();
        if (mesh != nullptr)
            m_MeshUser.SetTarget(mesh->m_Users);
        else
            m_MeshUser.Clear();
        m_NeedsReskin = true;
    }
    // Always: a mesh edited in place may have gained or lost channels.
    m_ChannelCount = m_CachedMesh != nullptr ? uint32_t(m_CachedMesh->GetBlendShapeData().channels.size()) : 0;
    // The bone names may have changed with the mesh: bound again when skinned.
    UnbindAnimator();
}

// Drops the raw pointer so that drawing, bounds and binding take their no-mesh paths. m_Mesh keeps
// its ID, and a later UpdateCachedMesh resolves it afresh.
void SkinnedMeshRenderer::MeshDeleted()
{
    m_CachedMesh = nullptr;
    m_ChannelCount = 0;
}

// Entry i must be the transform for the mesh's bind pose i. An empty list is meaningful too:
// GetBoneWorldMatrices then takes the pose from the animator's skeleton.
void SkinnedMeshRenderer::SetBones(const int32_t* transformInstanceIDs, size_t count)
{
    m_Bones.resize(count);
    for (size_t i = 0; i < count; ++i)
        m_Bones[i].SetInstanceID(transformInstanceIDs[i]);
    // The stored box was fitted to the old bones, so UpdateTransformInfo has to fit it again.
    m_DirtyAABB = true;
    TransformChanged();
}

// The stored box is not fitted again: its numbers stay as they are and are placed by the new root
// from then on.
void SkinnedMeshRenderer::SetRootBone(int32_t transformInstanceID)
{
    m_RootBone.SetInstanceID(transformInstanceID);
    TransformChanged();
}

// Falls back to the renderer's own transform when no root bone is set, when its ID finds no
// object, or when the object found is not a Transform.
Transform& SkinnedMeshRenderer::GetRootTransform() const
{
    if (m_RootBone.GetInstanceID() != 0)
        if (Object* found = FindInObjectIDMap(m_RootBone.GetInstanceID()))
            if (Transform* root = dynamic_cast<Transform*>(found))
                return *root;
    return GetRenderingTransform();
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    TransformChanged();
}

void SkinnedMeshRenderer::SetStoredAABB(const AABB& bounds)
{
    m_AABB = bounds;
    // Without this, the next UpdateTransformInfo would replace the caller's box with a computed
    // one.
    m_DirtyAABB = false;
    BoundsChanged();
}

// With m_Quality at zero the result follows the global setting, so it can change without any call
// on this renderer.
int32_t SkinnedMeshRenderer::GetBonesPerVertex() const
{
    return m_Quality != 0 ? m_Quality : GetCameraSettingsSource().GetQualityBlendWeights();
}

bool SkinnedMeshRenderer::CanUseGPUSkinning() const
{
    // No cloth module is built, so no renderer has a cloth attached.
    return m_GPUSkinPoseBuffer != nullptr && GetCameraSettingsSource().GetGPUSkinning() && HasGfxDevice() &&
           GetGraphicsCaps().hasTransformFeedback;
}

namespace
{
// The Animator on the game object, else on the nearest ancestor's.
Component* FindDrivingAnimator(const GameObject& gameObject)
{
    // Starts at the object itself, so its own Animator wins over a parent's. The search ends at
    // the first match.
    for (const Transform* t = gameObject.QueryComponent<Transform>(); t != nullptr; t = t->GetParent())
        if (GameObject* owner = t->GetGameObjectPtr())
            if (Component* animator = owner->QueryComponentExactClass(ClassIDs::Animator))
                return animator;
    return nullptr;
}
} // namespace

// All or nothing: m_BoundAnimator is set only after both the root and the bones have been found.
// Each early return leaves m_SkeletonIndices empty, which makes CreateSkinPoseJobData try again
// next time.
void SkinnedMeshRenderer::BindBonesToAnimator()
{
    UnbindAnimator();
    if (m_CachedMesh == nullptr)
        return;
    const dynamic_array<uint32_t>& hashes = m_CachedMesh->GetBoneNameHashes();
    // Hash i names the bone of bind pose i, so unequal counts would pair bones with the wrong
    // poses.
    if (hashes.size() != m_CachedMesh->GetBindposeCount())
    {
        ErrorStringObject("Bones do not match bindpose.", m_CachedMesh->GetInstanceID());
        return;
    }
    GameObject* gameObject = GetGameObjectPtr();
    IAnimation* animation = GetMotivoAnimation();
    Component* animator = gameObject != nullptr ? FindDrivingAnimator(*gameObject) : nullptr;
    if (animator == nullptr || animation == nullptr)
        return;
    WaitForJobFence(m_SkinPoseFence);

    // Index 0 stands when the animator sits on this same game object; a root is looked up only
    // when it sits on an ancestor.
    uint16_t root = 0;
    if (animator->GetGameObjectPtr() != gameObject)
    {
        uint32_t rootHash = m_CachedMesh->GetRootBoneNameHash();
        // The mesh has no root hash of its own, so one is made from the renderer's path relative
        // to the animator.
        if (rootHash == 0)
        {
            const Transform* animatorTransform = animator->GetGameObjectPtr()->QueryComponent<Transform>();
            const EngineString path = CalculateTransformPath(GetRenderingTransform(), animatorTransform);
            rootHash = Crc32(path.c_str(), path.size());
        }
        if (rootHash == 0 || !animation->BindSkeletonBones(*animator, &rootHash, 1, &root))
            return;
    }
    m_SkeletonIndices.resize_uninitialized(hashes.size());
    if (!animation->BindSkeletonBones(*animator, hashes.data(), int32_t(hashes.size()), m_SkeletonIndices.data()))
    {
        // Emptied again because an empty array is what marks the renderer as unbound.
        m_SkeletonIndices.clear();
        return;
    }
    m_RootSkeletonIndex = root;
    m_BoundAnimator = animator;
    // UnbindAnimator must pass the same function and user data to remove this callback.
    AddObjectEventCallback(animator, &SkinnedMeshRenderer::OnAnimatorEvent, this);
}

// Does nothing when unbound, so any path may call it. The wait comes before the clear because a
// running job may still read the indices.
void SkinnedMeshRenderer::UnbindAnimator()
{
    if (m_BoundAnimator == nullptr)
        return;
    RemoveObjectEventCallback(m_BoundAnimator, &SkinnedMeshRenderer::OnAnimatorEvent, this);
    WaitForJobFence(m_SkinPoseFence);
    m_SkeletonIndices.clear();
    m_RootSkeletonIndex = 0;
    m_BoundAnimator = nullptr;
}

// BindBonesToAnimator registers this with the renderer as user data, which is what makes the cast
// valid.
void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object*, ObjectEventKind kind)
{
    // The animator dropped the skeleton the indices name, or goes away.
    if (kind == kObjectEventAnimatorReleasesBindings || kind == kObjectEventDestroyed)
        static_cast<SkinnedMeshRenderer*>(userData)->UnbindAnimator();
}

// Returns null when there is no bound animator, hook or animation module, or when the count does
// not fit. The output must hold count matrices and stay alive until the job has run.
SkinMatricesJobRecord* SkinnedMeshRenderer::CreateSkinPoseJobData(bool globalMatrices, Matrix4x4f* out, uint32_t count)
{
    if (m_SkeletonIndices.empty())
        BindBonesToAnimator();
    const SkinnedMeshPoseHook hook = GetSkinnedMeshPoseHook();
    // Fewer bones than were bound is fine, more is not: with 20 indices a count of 20 passes and
    // 21 gives null.
    if (m_BoundAnimator == nullptr || hook == nullptr || GetMotivoAnimation() == nullptr || count == 0 ||
        count > m_SkeletonIndices.size())
        return nullptr;
    auto* job = NUVRA_NEW(SkinMatricesJobRecord, kMemTempJobAlloc)();
    job->m_Animator = m_BoundAnimator;
    // Points at the member array itself, so the array may not be resized or cleared until the job
    // is done.
    job->m_NodeIndices = m_SkeletonIndices.data();
    job->m_RootNodeIndex = m_RootSkeletonIndex;
    job->m_BoneCount = int32_t(count);
    job->m_GlobalMatrices = globalMatrices;
    // Holding a counted reference makes a later mesh edit copy the data instead of changing it
    // under the job. Global matrices carry no mesh data.
    job->m_MeshData = globalMatrices ? nullptr : m_CachedMesh->AcquireSharedMeshData();
    job->m_Output = out;
    return job;
}

// --- Blend shapes --------------------------------------------------------------------------

float SkinnedMeshRenderer::GetBlendShapeWeight(uint32_t index) const
{
    // Tests both sizes because they can differ. With 3 channels and 1 stored weight, index 2 reads
    // 0; with 3 weights left from an earlier mesh and 1 channel now, index 2 also reads 0.
    return index < m_BlendShapeWeights.size() && index < m_ChannelCount ? m_BlendShapeWeights[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(uint32_t index, float value)
{
    if (index >= m_ChannelCount)
    {
        ErrorString(FormatString("Array index (%d) is out of bounds (size=%d)", int32_t(index), int32_t(m_ChannelCount)).c_str());
        return;
    }
    // Grows to the full channel count at once: with 5 channels and no weights, setting index 2
    // makes 5 entries.
    if (index >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize(m_ChannelCount);
    m_BlendShapeWeights[index] = value;
}

// --- Bones and bounds ----------------------------------------------------------------------

bool SkinnedMeshRenderer::GetBoneWorldMatrices(Matrix4x4f* out, uint32_t count)
{
    // No listed transforms but a mesh with bind poses: the pose exists only in the animator's
    // skeleton.
    if (m_Bones.empty() && m_CachedMesh != nullptr && m_CachedMesh->GetBindposeCount() > 0)
    {
        SkinMatricesJobRecord* job = CreateSkinPoseJobData(true, out, count);
        if (job == nullptr)
            return false;
        // The animator's own jobs and earlier skinning must be done with the pose.
        WaitForJobFence(GetMotivoAnimation()->GetJobFence(*m_BoundAnimator));
        // Run in place rather than scheduled, since callers use the matrices as soon as this
        // returns.
        GetSkinnedMeshPoseHook()(job);
        return true;
    }
    // Spare transforms beyond count are ignored, but too few is a failure.
    if (count == 0 || count > m_Bones.size())
        return false;
    // One resolved bone is enough to succeed; missing ones get identity and so sit at the origin.
    // False here means that none resolved.
    bool any = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        Transform* bone = m_Bones[i].Dereference();
        if (bone != nullptr)
        {
            bone->GetLocalToWorldMatrixCached(out[i]);
            any = true;
        }
        else
            out[i].SetIdentity();
    }
    return any;
}

// The box comes out in whatever space the matrices lead to: world matrices give a world box,
// root-relative ones a box in root space.
bool SkinnedMeshRenderer::CalculateBoneBasedBounds(const Matrix4x4f* matrices, uint32_t count, Vector3f& min,
                                                   Vector3f& max)
{
    if (m_CachedMesh == nullptr || !m_CachedMesh->ValidateBoneWeights(int32_t(count)))
        return false;
    const dynamic_array<float>& boxes = m_CachedMesh->GetCachedBonesBounds();
    // Six floats per bone, the minimum corner and then the maximum: 20 bones need 120.
    if (boxes.size() < size_t(count) * 6)
        return false;
    const float inf = std::numeric_limits<float>::infinity();
    min = Vector3f(inf, inf, inf);
    max = Vector3f(-inf, -inf, -inf);
    bool any = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float* box = &boxes[size_t(i) * 6];
        // Inverted infinities mark a bone that moves no vertex; transforming them would spoil the
        // whole union.
        if ((box[0] == inf && box[1] == inf && box[2] == inf) || (box[3] == -inf && box[4] == -inf && box[5] == -inf))
            continue;
        AABB moved;
        TransformAABB(FromMinMax(Vector3f(box[0], box[1], box[2]), Vector3f(box[3], box[4], box[5])), matrices[i],
                      moved);
        const Vector3f low = moved.m_Center - moved.m_Extent, high = moved.m_Center + moved.m_Extent;
        min = Vector3f(std::min(min.x, low.x), std::min(min.y, low.y), std::min(min.z, low.z));
        max = Vector3f(std::max(max.x, high.x), std::max(max.y, high.y), std::max(max.z, high.z));
        any = true;
    }
    // No bone carries a vertex: no bounds, rather than a box of infinities
    // whose centre is not a number; callers fall back to the stored bounds.
    return any;
}

// Without a mesh or bind poses the count is 0, which GetBoneWorldMatrices rejects, so neither case
// needs its own test.
bool SkinnedMeshRenderer::ComputeRootSpaceBounds(Vector3f& min, Vector3f& max)
{
    const uint32_t count = m_CachedMesh != nullptr ? m_CachedMesh->GetBindposeCount() : 0;
    BoneScratch scratch(count);
    if (!GetBoneWorldMatrices(scratch.Get(), count))
        return false;
    const Matrix4x4f base = GetRootTransform().GetWorldToLocalMatrix();
    for (uint32_t i = 0; i < count; ++i)
        scratch.Get()[i] = base * scratch.Get()[i];
    return CalculateBoneBasedBounds(scratch.Get(), count, min, max);
}

// Works in three steps: the matrix and its type, then the local box, then its placement in the
// world. The scale type is measured before the box is placed, as an unskinned mesh needs it for
// that.
void SkinnedMeshRenderer::UpdateTransformInfo()
{
    if (GetGameObjectPtr() == nullptr)
        return;
    Transform& root = GetRootTransform();
    Vector3f position;
    Quaternionf rotation;
    const TransformScaleBits rootType = root.GetPositionRotationAndType(position, rotation);
    bool skinned = m_CachedMesh == nullptr || m_CachedMesh->HasBoneWeights();
    uint32_t type = rootType;
    // Bone matrices already carry scale, so a skinned mesh is placed by position and rotation
    // alone; applying the root's scale as well would count it twice.
    if (skinned || rootType == kTransformScaleNone)
    {
        m_WorldMatrix.SetTR(position, rotation);
        type = rootType & kTransformScaleOddNegative;
    }
    else
    {
        root.GetLocalToWorldMatrixCached(m_WorldMatrix);
        const float x = Magnitude(m_WorldMatrix.GetAxisX()), y = Magnitude(m_WorldMatrix.GetAxisY()),
                    z = Magnitude(m_WorldMatrix.GetAxisZ());
        // The ratio of the axis lengths tells uniform from non-uniform scale: lengths 2, 2, 2 give
        // 1 and type 1, while 1, 1, 2 give 2 and type 2. A zero length gives infinity or no
        // number, fails the test and ends as type 2.
        const float largest = std::max({x, y, z}), smallest = std::min({x, y, z});
        const float tolerance = 1e-5f;
        if (std::fabs(x - 1) <= tolerance && std::fabs(y - 1) <= tolerance && std::fabs(z - 1) <= tolerance)
            type = 0;
        else
            type = largest / smallest < 1 + tolerance ? 1 : 2;
    }
    // Saved before the bone setting adds its bit, as the box placement below needs the scale type
    // alone.
    const uint32_t unskinnedType = type;
    if (GetBonesPerVertex() != 1)
        type |= 2;
    m_TransformType = type;

    // Fits the box to the current pose on every update and leaves m_AABB untouched. If the pose or
    // the bone boxes are not available, the stored box below is used.
    if (m_UpdateWhenOffscreen && skinned && m_CachedMesh != nullptr)
    {
        const uint32_t count = m_CachedMesh->GetBindposeCount();
        BoneScratch scratch(count);
        Vector3f min, max;
        if (GetBoneWorldMatrices(scratch.Get(), count) && CalculateBoneBasedBounds(scratch.Get(), count, min, max))
        {
            m_WorldAABB = FromMinMax(min, max);
            InverseTransformAABBByPositionRotation(m_WorldAABB, position, rotation, m_LocalAABB);
            return;
        }
    }
    if (m_DirtyAABB)
    {
        Vector3f min, max;
        if (!skinned && m_CachedMesh != nullptr)
        {
            m_AABB = m_CachedMesh->GetLocalAABB();
            m_DirtyAABB = false;
        }
        else if (ComputeRootSpaceBounds(min, max))
        {
            m_AABB = FromMinMax(min, max);
            m_DirtyAABB = false;
        }
        else if (m_CachedMesh != nullptr && m_CachedMesh->GetBindposeCount() > 0 &&
                 m_CachedMesh->GetBindposeCount() <= m_Bones.size() &&
                 GetBoneWorldMatrices(BoneScratch(m_CachedMesh->GetBindposeCount()).Get(),
                                      m_CachedMesh->GetBindposeCount()))
        {
            // Bones resolve but carry no vertex: the mesh's own bounds.
            m_AABB = m_CachedMesh->GetLocalAABB();
            // Settled, so it is not tried again. The last branch leaves the flag set instead, and
            // its zero box is retried at the next update.
            m_DirtyAABB = false;
        }
        else
            m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    }
    // An unskinned mesh drawn through the full matrix places its box by the
    // type measured from that matrix.
    const uint32_t placeType = skinned || rootType == kTransformScaleNone ? rootType : unskinnedType;
    if (placeType == kTransformScaleNone)
    {
        // Without scale, the root's space and the position-rotation space are the same, so the box
        // is taken over unchanged.
        m_LocalAABB = m_AABB;
        TransformAABBByPositionRotation(m_AABB, position, rotation, m_WorldAABB);
    }
    else
    {
        Matrix4x4f full;
        root.GetLocalToWorldMatrixCached(full);
        TransformAABB(m_AABB, full, m_WorldAABB);
        // Removing position and rotation from the full matrix leaves its scale: under a uniform
        // scale of 2, an extent of 1 becomes 2 in m_LocalAABB wherever the root stands.
        Matrix4x4f inverseTR;
        inverseTR.SetTRInverse(position, rotation);
        TransformAABB(m_AABB, inverseTR * full, m_LocalAABB);
    }
}

// --- Visibility ------------------------------------------------------------------------------

void SkinnedMeshRenderer::OnBecameVisibleHandler()
{
    m_SkinVisible = true;
    // In both cases the box depends on transforms other than the renderer's own, so it is worked
    // out again on return to view.
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        TransformChanged();
    GameObject* go = GetGameObjectPtr();
    UpdateSkinningListMembership(go != nullptr && go->IsActiveInHierarchy());
    // The buffer may hold an old pose, so the next draw skins first.
    m_NeedsReskin = true;
}

void SkinnedMeshRenderer::OnBecameInvisibleHandler()
{
    // With this flag false the membership test fails whatever the active state, so the call below
    // always unlinks.
    m_SkinVisible = false;
    GameObject* go = GetGameObjectPtr();
    UpdateSkinningListMembership(go != nullptr && go->IsActiveInHierarchy());
}

// Acts only when the wanted state differs from the linked one, so repeated calls neither link
// twice nor miscount. Linking C to the list A, B gives C, A, B and a count of 3.
void SkinnedMeshRenderer::UpdateSkinningListMembership(bool active)
{
    const bool should = m_SkinVisible && active && GetEnabled();
    if (should && !m_ListLink.m_Linked)
    {
        m_ListLink.m_Previous = nullptr;
        m_ListLink.m_Next = s_ListHead;
        if (s_ListHead != nullptr)
            s_ListHead->m_ListLink.m_Previous = this;
        s_ListHead = this;
        m_ListLink.m_Linked = true;
        ++s_ListCount;
    }
    else if (!should && m_ListLink.m_Linked)
    {
        // No previous entry means this one is the head, so the head moves on instead.
        if (m_ListLink.m_Previous != nullptr)
            m_ListLink.m_Previous->m_ListLink.m_Next = m_ListLink.m_Next;
        else
            s_ListHead = m_ListLink.m_Next;
        if (m_ListLink.m_Next != nullptr)
            m_ListLink.m_Next->m_ListLink.m_Previous = m_ListLink.m_Previous;
        // Reset last, because both neighbours are joined from its pointers.
        m_ListLink = SkinnedRendererLink();
        --s_ListCount;
    }
}

void SkinnedMeshRenderer::UpdateSceneMembership()
{
    GameObject* go = GetGameObjectPtr();
    const bool active = go != nullptr && go->IsActiveInHierarchy();
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        SetNeedsUpdate(true);
        TransformChanged();
        BoundsChanged();
    }
    UpdateSkinningListMembership(active);
    Super::UpdateSceneMembership();
}

// --- Render hooks ------------------------------------------------------------------------------

int32_t SkinnedMeshRenderer::AddAsRenderNode(RenderNodeQueue& queue, int32_t callerValue0, int32_t callerValue1,
                                             int32_t materialKey)
{
    if (m_CachedMesh == nullptr)
        return -1;
    // Pending mesh edits are uploaded before skinning, so that the node is filled from current
    // buffers.
    if ((m_CachedMesh->GetStateBits() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty)) != 0)
        m_CachedMesh->CreateMesh();
    if ((m_NeedsReskin || m_SkinnedVertexBuffer == nullptr) && !SkinSingle())
        return -1;
    // Each failure returns before this point, so the queue never holds a half-filled node of this
    // renderer.
    const int32_t index = queue.AddRenderer(*this, callerValue0, callerValue1, materialKey);
    RenderNode& node = queue.GetNode(static_cast<size_t>(index));
    node.m_RendererValues[0] = GetMeshRuntimeID();
    node.m_RendererValues[1] = 0;
    // Kept as an offset, which the draw and release callbacks resolve through the queue each time.
    node.m_DataOffset = queue.AllocateData(sizeof(MeshRenderNodeData));
    auto* data = new (queue.GetData(node.m_DataOffset)) MeshRenderNodeData();
    FillMeshRenderNodeData(*data, *m_CachedMesh, nullptr, GetInstanceID(), m_SkinnedVertexBuffer);
    node.m_DrawCallback = &DrawSkinnedNode;
    node.m_ReleaseCallback = &ReleaseSkinnedNode;
    return index;
}

void SkinnedMeshRenderer::Render(int32_t subMeshIndex, const ChannelAssigns& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    if ((m_NeedsReskin || m_SkinnedVertexBuffer == nullptr) && !SkinSingle())
        return;
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetShaderPropertiesShared(*m_CustomProperties);
    MeshBuffers buffers;
    if (!m_CachedMesh->GetVertexBufferData(buffers, channels.GetChannelMask()))
        return;
    // Only stream 0 is swapped for the skinned vertices; further streams still come from the mesh.
    if (buffers.streamCount > 0)
        buffers.streams[0].buffer = m_SkinnedVertexBuffer;
    DrawMeshBuffers(buffers, *m_CachedMesh, channels, subMeshIndex);
}

// Zero stands for no mesh.
int32_t SkinnedMeshRenderer::GetMeshRuntimeID() const
{
    return m_CachedMesh != nullptr ? static_cast<int32_t>(m_CachedMesh->GetMeshIndex()) : 0;
}

// Names and order form the stored layout, so changing either affects data already saved. The
// cached mesh and channel count are not stored; AwakeAfterLoad rebuilds them.
template <class TransferFunction> void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality", 0x800);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 0x800);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", 0x1);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", 0x1);
    transfer.Align();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(SkinnedMeshRenderer)
} // namespace Nuvra
