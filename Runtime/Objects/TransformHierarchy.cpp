// The operations that change or search the transform tree: re-parenting with
// the world pose kept, detaching, the repair of loaded hierarchies, the
// upkeep of the scene root lists and the look-ups by path.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformSceneRoots.h"

#include <cmath>
#include <cstring>

namespace Nuvra
{
namespace
{
// Path look-ups deeper than this give up (a cycle or a runaway path).
constexpr int kMaxPathLookupDepth = 2000;
// How deep the running path look-ups are; main thread only, like every
// transform operation.
int s_PathLookupDepth = 0;

// Counts one running look-up for as long as it lives. The destructor takes the count back on every
// return path, so an early return cannot leave the shared counter raised; a copy would lower it
// twice, hence the deleted copy operations.
class PathLookupDepthScope
{
public:
    PathLookupDepthScope() { ++s_PathLookupDepth; }
    ~PathLookupDepthScope() { --s_PathLookupDepth; }
    PathLookupDepthScope(const PathLookupDepthScope&) = delete;
    PathLookupDepthScope& operator=(const PathLookupDepthScope&) = delete;
    // The scope has already counted itself: the 2000th nested look-up still runs, the 2001st gives
    // up.
    bool IsTooDeep() const { return s_PathLookupDepth > kMaxPathLookupDepth; }
};

// Removes the entry, keeping the order; removing the last only shortens.
void EraseChildAt(Transform::ChildList& children, size_t index)
{
    // With [A, B, C] and index 1, C moves into slot 1 and the shortening leaves [A, C]. The index
    // must be below the size, because the last entry is dropped in any case.
    for (size_t next = index + 1; next < children.size(); ++next)
        children[next - 1] = children[next];
    children.pop_back();
}

// Null for a null transform as well as for one without a game object, so callers need a single
// test.
GameObject* GameObjectOf(const Transform* transform)
{
    return transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
}

bool NameEquals(const char* name, const char* segment, size_t length)
{
    // The segment points into a longer path and has no terminator of its own. Comparing lengths
    // first keeps "ab" from matching the segment "a" and keeps memcmp inside both strings.
    return std::strlen(name) == length && std::memcmp(name, segment, length) == 0;
}

void ResetIfNotFinite(float& value)
{
    if (!std::isfinite(value))
        value = 0.0f;
}
} // namespace

// --- Re-parenting and detaching -------------------------------------------

bool Transform::SetParent(Transform* newFather)
{
    // Already there counts as success, and no message goes out.
    if (newFather == m_Father)
        return true;

    GameObject* gameObject = GetGameObjectPtr();
    GameObject* newFatherObject = GameObjectOf(newFather);
    // A move from or to an object under destruction is refused silently; the activation case below
    // reports an error.
    if ((gameObject != nullptr && gameObject->IsDestroying()) ||
        (newFatherObject != nullptr && newFatherObject->IsDestroying()))
        return false;

    Transform* oldFather = m_Father;
    GameObject* oldFatherObject = GameObjectOf(oldFather);
    if ((oldFatherObject != nullptr && oldFatherObject->IsActivating()) ||
        (newFatherObject != nullptr && newFatherObject->IsActivating()))
    {
        ErrorStringObject("Cannot change GameObject hierarchy while activating or deactivating the parent.",
                          GetInstanceID());
        return false;
    }
    // A transform cannot become its own ancestor.
    if (newFather != nullptr && IsChildOrSameTransform(*newFather, *this))
        return false;

    // Sent only once every refusal is behind, and before the pose is read, so a handler that moves
    // the transform has its change carried over.
    SendMessageToHierarchy(kOnBeforeTransformParentChanged, MessageData{});

    // The world getters walk the father chain, so the pose has to be taken while the old links
    // still stand.
    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetPositionAndRotation(worldPosition, worldRotation);
    const Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();
    // A rectangle transform keeps its size and world position across the move.
    RectTransform* rect = AsRectTransform(this);
    Vector3f rectWorldPosition;
    RectTransform::Rect savedRect;
    if (rect != nullptr)
        rect->SaveBeforeParentChange(rectWorldPosition, savedRect);

    // Unlinking comes before linking, and the new father gets the transform as its last child.
    // List and father pointer must both be changed before the pose is written back.
    if (oldFather != nullptr)
        oldFather->RemoveChild(this);
    if (newFather != nullptr)
        newFather->m_Children.push_back(ImmediatePtr<Transform>(this));
    m_Father = newFather;

    // Converts the saved world pose into local values under the new father. With unrotated,
    // unscaled fathers, a child at world x 12 moving from a father at x 10 to one at x 5 goes from
    // local x 2 to local x 7. The silent setters leave the marking to the single call below.
    SetPositionAndRotationSilently(worldPosition, worldRotation);
    SetWorldRotationAndScaleSilently(worldRotationAndScale);
    if (rect != nullptr)
        rect->RestoreAfterParentChange(rectWorldPosition, savedRect);
    SendTransformChanged(kTransformChangeParent);

    // Both fathers hear of the change only after links and pose are final, so their handlers see
    // the finished hierarchy.
    if (oldFatherObject != nullptr)
        oldFatherObject->SendMessageAny(kOnTransformChildrenChanged, MessageData{});
    if (newFatherObject != nullptr)
        newFatherObject->SendMessageAny(kOnTransformChildrenChanged, MessageData{});

    if (oldFather == nullptr)
        RemoveFromSceneRootList();
    // m_Father is tested again because handlers called above may have given the transform a father
    // in the meantime. Persistent transforms are not entered in a scene's root list.
    if (newFather == nullptr && m_Father == nullptr && !IsPersistent())
    {
        const int32_t scene = GetTransformSceneRoots().GetActiveSceneHandle();
        if (scene != 0)
            AddRootTransform(scene, *this);
    }

    InvalidateCachedMatrices();
    return true;
}

void Transform::RemoveFromParent(bool withMessages)
{
    // Sent before the father is looked up, so a root sends it too, and a father changed by a
    // handler is the one used below.
    if (withMessages)
        SendMessageToHierarchy(kOnBeforeTransformParentChanged, MessageData{});
    Transform* father = m_Father;
    if (father == nullptr)
        return;
    // Only the father's list changes. GetParent() still answers the old father afterwards, so list
    // and pointer disagree from here on.
    father->RemoveChild(this);
    if (withMessages)
    {
        SendTransformChanged(kTransformChangeParent);
        if (GameObject* fatherObject = father->GetGameObjectPtr())
            fatherObject->SendMessageAny(kOnTransformChildrenChanged, MessageData{});
    }
}

void Transform::RemoveChild(Transform* child)
{
    const size_t index = FindChild(child);
    if (index != m_Children.size())
        EraseChildAt(m_Children, index);
}

// Linear search for the first match; the size serves as the "absent" answer, which RemoveChild and
// CheckConsistency test for.
size_t Transform::FindChild(const Transform* child) const
{
    for (size_t index = 0; index < m_Children.size(); ++index)
    {
        if (m_Children[index].Get() == child)
            return index;
    }
    return m_Children.size();
}

// Returns the transform itself when it has no father. The loop ends only if the father chain has
// no cycle, which SetParent guards by refusing descendants as fathers.
Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (root->m_Father != nullptr)
        root = root->m_Father;
    return *root;
}

// A root gives 0; for the chain root/a/b, b gives 2.
int Transform::GetAncestorCount() const
{
    int count = 0;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
        ++count;
    return count;
}

void Transform::SendMessageToHierarchy(const MessageIdentifier& message, const MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageAny(message, data);
    // The size is read again each time: a handler may change the children.
    for (size_t index = 0; index < m_Children.size(); ++index)
    {
        // Empty entries are skipped; CheckConsistency is what removes them.
        if (Transform* child = m_Children[index])
            child->SendMessageToHierarchy(message, data);
    }
}

// Climbs from t, so the cost follows the depth and not the subtree size. When SetParent tries to
// put A under its grandchild C, the climb C, B, A meets A and the move is refused.
bool IsChildOrSameTransform(const Transform& t, const Transform& ancestor)
{
    for (const Transform* node = &t; node != nullptr; node = node->GetParent())
    {
        if (node == &ancestor)
            return true;
    }
    return false;
}

// --- Life cycle: awake, destruction, repair -------------------------------

void Transform::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Other load modes skip the marking but still reach the root registration below.
    if (mode == kAwakeDefault)
    {
        InvalidateCachedMatrices();
        // The scale bits are refreshed before the marking, so handlers do not meet a stale
        // classification.
        RecalculateTransformType();
        SendTransformChanged(kTransformChangeAwake);
    }
    // A transform that is already listed keeps its place and its scene.
    if (IsInSceneRootList())
        return;
    const int32_t scene = GetTransformSceneRoots().GetAwakeSceneHandle();
    if (m_Father == nullptr && scene != 0 && !IsPersistent())
        AddRootTransform(scene, *this);
}

void Transform::CleanupBeforeDestroy()
{
    // Only roots are listed, but a node left in a list would outlive the
    // record, so every transform leaves.
    RemoveFromSceneRootList();
    Super::CleanupBeforeDestroy();
}

void Transform::CheckConsistency()
{
    Super::CheckConsistency();

    // Broken components become 0 one by one, and normalising follows. A rotation of (NaN, 0, 0, 0)
    // turns into all zeros, which is below the length limit and so ends as the identity.
    ResetIfNotFinite(m_LocalRotation.x);
    ResetIfNotFinite(m_LocalRotation.y);
    ResetIfNotFinite(m_LocalRotation.z);
    ResetIfNotFinite(m_LocalRotation.w);
    ResetIfNotFinite(m_LocalPosition.x);
    ResetIfNotFinite(m_LocalPosition.y);
    ResetIfNotFinite(m_LocalPosition.z);
    ResetIfNotFinite(m_LocalScale.x);
    ResetIfNotFinite(m_LocalScale.y);
    ResetIfNotFinite(m_LocalScale.z);
    m_LocalRotation = NormalizeTransformRotation(m_LocalRotation);
    // The scale bits were computed from the broken scale.
    RecalculateTransformType();

    // The father pointer decides: a father whose list lacks this transform gets it appended as the
    // last child.
    if (m_Father != nullptr && m_Father->FindChild(this) == m_Father->m_Children.size())
        m_Father->m_Children.push_back(ImmediatePtr<Transform>(this));

    // The index advances only past a kept entry, because erasing pulls the next one into the
    // current slot.
    for (size_t index = 0; index < m_Children.size();)
    {
        Transform* child = m_Children[index];
        if (child == nullptr)
        {
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            EraseChildAt(m_Children, index);
            continue;
        }
        // The same rule seen from the other side: a child naming a different father, or none,
        // leaves this list while its own pointer stays untouched.
        if (child->m_Father != this)
        {
            EraseChildAt(m_Children, index);
            ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            continue;
        }
        bool removedDuplicates = false;
        // The first occurrence keeps its place and later ones go: [A, B, A] becomes [A, B]. The
        // error is reported once per child, however many links were dropped.
        for (size_t later = index + 1; later < m_Children.size();)
        {
            if (m_Children[later].Get() == child)
            {
                EraseChildAt(m_Children, later);
                removedDuplicates = true;
            }
            else
            {
                ++later;
            }
        }
        if (removedDuplicates)
        {
            ErrorStringObject(
                "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
                child->GetInstanceID());
        }
        ++index;
    }
}

// --- Look-ups by path -------------------------------------------------------

Transform* FindRelativeTransformWithPath(Transform& t, const char* path, bool activeOnly)
{
    PathLookupDepthScope depth;
    if (depth.IsTooDeep() || path == nullptr)
        return nullptr;
    // The end of the path names t itself, which is why "a/" finds the same transform as "a".
    if (*path == '\0')
        return &t;

    // Splits off the first segment: "a/b/c" gives length 1, and the recursion continues with
    // "b/c".
    const char* slash = std::strchr(path, '/');
    const size_t length = slash != nullptr ? static_cast<size_t>(slash - path) : std::strlen(path);

    if (length == 2 && path[0] == '.' && path[1] == '.')
    {
        Transform* father = t.GetParent();
        // Climbing above a root gives null, even when more path follows.
        if (slash == nullptr || father == nullptr)
            return father;
        return FindRelativeTransformWithPath(*father, slash + 1, activeOnly);
    }
    if (*path == '/')
        return FindActiveTransformWithPath(path);

    for (size_t index = 0; index < t.GetChildrenCount(); ++index)
    {
        Transform* loaded = t.GetChildrenInternal()[index];
        if (loaded == nullptr)
            continue;
        Transform& child = *loaded;
        GameObject* gameObject = child.GetGameObjectPtr();
        if (gameObject == nullptr || (activeOnly && !gameObject->IsActiveInHierarchy()))
            continue;
        if (!NameEquals(gameObject->GetName(), path, length))
            continue;
        if (slash == nullptr)
            return &child;
        // Same-named siblings: the next one is tried when this one's subtree
        // lacks the rest of the path.
        if (Transform* found = FindRelativeTransformWithPath(child, slash + 1, false))
            return found;
    }
    return nullptr;
}

Transform* FindActiveTransformWithPath(const char* path)
{
    if (path == nullptr || !HaveActiveGameObjectLists())
        return nullptr;
    const bool rootRequired = *path == '/';
    if (rootRequired)
        ++path;
    if (*path == '\0')
        return nullptr;

    const char* slash = std::strchr(path, '/');
    const size_t length = slash != nullptr ? static_cast<size_t>(slash - path) : std::strlen(path);
    // Without a slash, rest points at the terminator, so "a" and "a/" both count as ending here.
    const char* rest = slash != nullptr ? slash + 1 : path + length;
    const bool endsHere = *rest == '\0';

    // Tagged objects are searched first and win over untagged ones with the same name. A candidate
    // that lacks the rest of the path does not end the search.
    for (ActiveGameObjectListIndex listIndex : {kTaggedActiveList, kUntaggedActiveList})
    {
        GameObjectList& list = GetActiveGameObjectList(listIndex);
        for (GameObjectListNode* node = list.First(); node != list.End(); node = node->m_Next)
        {
            GameObject& candidate = *node->m_Owner;
            if (!NameEquals(candidate.GetName(), path, length))
                continue;
            Transform* transform = candidate.QueryTransform();
            if (transform == nullptr || (rootRequired && transform->GetParent() != nullptr))
                continue;
            if (endsHere)
            {
                if (candidate.IsActiveInHierarchy())
                    return transform;
                continue;
            }
            if (Transform* found = FindRelativeTransformWithPath(*transform, rest, true))
                return found;
        }
    }
    return nullptr;
}

EngineString CalculateTransformPath(const Transform& t, const Transform* ancestor)
{
    EngineString path;
    // A transform relative to itself has an empty path. With a null ancestor, or one not on the
    // chain, the names run from the root.
    if (&t == ancestor)
        return path;
    // Names from t upward, stopping below the ancestor (or after the root).
    dynamic_array<const char*> names(kMemTempAlloc);
    for (const Transform* node = &t; node != nullptr && node != ancestor; node = node->GetParent())
        names.push_back(node->GetName());
    // The names were gathered from the bottom up and are joined backwards: for c under a/b with
    // ancestor a, [c, b] becomes "b/c". Counting from the size down to 1 keeps the unsigned index
    // from wrapping below zero.
    for (size_t index = names.size(); index > 0; --index)
    {
        path += names[index - 1];
        if (index > 1)
            path += '/';
    }
    return path;
}
} // namespace Nuvra
