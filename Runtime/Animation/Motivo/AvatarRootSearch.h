#pragma once
// The avatar root search: the transform under an animator at which the
// hierarchy its avatar's skeleton describes begins (the avatar may have been
// made for a model one or more levels below the animator).
//
//   Transform* root = FindAvatarRoot(skeleton, nameIDs, nameIDCount, animatorTransform, hasHierarchy);
//   if (root == nullptr) root = &animatorTransform;
//
// Candidates are the animator's transform and everything below it in
// pre-order; each is scored by how many skeleton nodes it matches (by path
// hash along the hierarchy, or by the names of its direct children when the
// animator has no transform hierarchy). The first best candidate wins.

#include "Runtime/Animation/Motivo/Skeleton.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace Nuvra
{
class Transform;
template <class T> class dynamic_array;
} // namespace Nuvra

namespace Nuvra::Motivo
{
// Null for a skeleton of no nodes or when no candidate matches anything.
Transform* FindAvatarRoot(const Skeleton& skeleton, const uint32_t* nameIDs, uint32_t nameIDCount,
                          Transform& root, bool hasTransformHierarchy);

// The score of transform playing node parentNode with path state
// parentState: every matched child node and what matches below it.
uint32_t CountSkeletonPathMatches(Transform& transform, const Skeleton& skeleton, int32_t parentNode,
                                  uint32_t parentState);
// Pairs of (direct child of transform, skeleton node) whose name hashes agree.
uint32_t CountSkeletonNameMatches(Transform& transform, const Skeleton& skeleton, const uint32_t* nameIDs,
                                  uint32_t nameIDCount);
// The first child, trying positions start, start + 1, ... with wrap-around,
// whose path hash below parentState is target, with its path state.
std::optional<std::pair<Transform*, uint32_t>> FindChildByPathHash(Transform& transform, uint32_t parentState,
                                                                   uint32_t target, uint32_t start);
// transform, then depth first each child before the next (pre-order).
void CollectTransformHierarchy(Transform& transform, dynamic_array<Transform*>& list);
} // namespace Nuvra::Motivo
