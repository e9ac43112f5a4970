/*
 * Lists a root transform and all its descendants, scores each as the possible start of a
 * skeleton's hierarchy and returns the best. Scoring by path walks skeleton and transforms
 * together: each skeleton child is looked up by hash among the transform's children, and the path
 * state found there is passed down the recursion. Scoring by name looks one level deep only. No
 * state is kept between calls.
 */
#include "Runtime/Animation/Motivo/AvatarRootSearch.h"

#include "Runtime/Animation/Motivo/PathHash.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace Nuvra::Motivo
{
namespace
{
const char* TransformName(const Transform& transform)
{
    const GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : "";
}
} // namespace

void CollectTransformHierarchy(Transform& transform, dynamic_array<Transform*>& list)
{
    // An explicit stack keeps deep hierarchies off the call stack; children
    // go on in reverse so the first child comes off first.
    dynamic_array<Transform*> pending(kMemTempAlloc);
    pending.push_back(&transform);
    while (!pending.empty())
    {
        // With children A and B under the root and C under A, the list becomes root, A, C, B.
        Transform* current = pending.back();
        pending.pop_back();
        if (list.size() == list.capacity())
            list.reserve(list.capacity() == 0 ? 1 : list.capacity() * 2);
        list.push_back(current);
        // The test comes before the decrement, so the unsigned index stops at 0 without wrapping
        // and a leaf pushes nothing.
        for (size_t i = current->GetChildrenCount(); i-- > 0;)
            pending.push_back(&current->GetChild(i));
    }
}

std::optional<std::pair<Transform*, uint32_t>> FindChildByPathHash(Transform& transform, uint32_t parentState,
                                                                   uint32_t target, uint32_t start)
{
    const size_t count = transform.GetChildrenCount();
    for (size_t k = 0; k < count; ++k)
    {
        // Start 2 with three children tries 2, 0, 1. The modulo never divides by zero, since
        // without children the loop body does not run.
        Transform& child = transform.GetChild((start + k) % count);
        // The state extends the parent's, so the caller can go one level deeper without hashing
        // the whole path again.
        const uint32_t state = AppendPathHash(parentState, TransformName(child));
        if (PathHashFromState(state) == target)
            return std::make_pair(&child, state);
    }
    return std::nullopt;
}

uint32_t CountSkeletonPathMatches(Transform& transform, const Skeleton& skeleton, int32_t parentNode,
                                  uint32_t parentState)
{
    uint32_t sum = 0;
    uint32_t found = 0;
    // The scan starts at the parent's own index because children are stored after their parents; a
    // node stored before its parent would not be counted.
    for (uint32_t j = parentNode < 0 ? 0 : static_cast<uint32_t>(parentNode); j < skeleton.m_NodeCount; ++j)
    {
        // Only children proper: a node naming itself as parent would recurse forever.
        if (skeleton.m_Node[j].m_ParentId != parentNode || static_cast<int32_t>(j) == parentNode)
            continue;
        // The number found so far is only a guess at the position: when both sides list children
        // in the same order, each lookup hits at once.
        if (auto child = FindChildByPathHash(transform, parentState, skeleton.m_ID[j], found))
        {
            sum += 1 + CountSkeletonPathMatches(*child->first, skeleton, static_cast<int32_t>(j), child->second);
            ++found;
        }
    }
    return sum;
}

uint32_t CountSkeletonNameMatches(Transform& transform, const Skeleton& skeleton, const uint32_t* nameIDs,
                                  uint32_t nameIDCount)
{
    const uint32_t nodes = skeleton.m_NodeCount < nameIDCount ? skeleton.m_NodeCount : nameIDCount;
    uint32_t count = 0;
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        const uint32_t hash = NameHash(TransformName(transform.GetChild(i)));
        for (uint32_t k = 0; k < nodes; ++k)
        {
            // There is no break, so duplicates add up: two children of the same name score 2
            // against one node.
            if (nameIDs[k] == hash)
                ++count;
        }
    }
    return count;
}

Transform* FindAvatarRoot(const Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameIDCount, Transform& root,
                          bool hasTransformHierarchy)
{
    if (skeleton.m_NodeCount == 0)
        return nullptr;
    dynamic_array<Transform*> candidates(kMemTempAlloc);
    candidates.reserve(static_cast<size_t>(skeleton.m_NodeCount) * 2);
    // Pre-order puts a candidate's descendants behind it in the list, which the early stop in the
    // loop relies on.
    CollectTransformHierarchy(root, candidates);

    Transform* best = nullptr;
    uint32_t bestScore = 0;
    const size_t count = candidates.size();
    for (size_t i = 0; i < count; ++i)
    {
        // The candidate stands in for node 0 whatever its own name, and paths start empty below
        // it.
        const uint32_t score = hasTransformHierarchy
                                   ? CountSkeletonPathMatches(*candidates[i], skeleton, 0, kEmptyPathState)
                                   : CountSkeletonNameMatches(*candidates[i], skeleton, nameIDs, nameIDCount);
        if (score > bestScore)
        {
            bestScore = score;
            best = candidates[i];
        }
        // No later candidate can hold more nodes than there are candidates after it.
        if (bestScore >= count - 1 - i)
            break;
    }
    return best;
}
} // namespace Nuvra::Motivo
