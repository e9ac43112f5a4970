#pragma once
// TransformRootList: the list of root transforms of one runtime scene. Each
// transform carries its own node, so joining at the tail and leaving take
// constant time and allocate nothing, and a transform is in at most one list.
//
//   TransformRootList roots;
//   roots.PushBack(transform.GetSceneRootNode());
//   for (TransformRootList::Node* node = roots.First(); node != roots.End(); node = node->m_Next)
//       Visit(*node->m_Owner);
//   transform.RemoveFromSceneRootList();        // leaves whatever list holds it
//
// Main thread only.

#include "Runtime/Core/Containers/IntrusiveList.h"

namespace Nuvra
{
class Transform;

using TransformRootList = IntrusiveList<Transform>;
} // namespace Nuvra
