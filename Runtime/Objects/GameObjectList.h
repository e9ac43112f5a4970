#pragma once
// GameObjectList: the intrusive list of game objects; each game object
// carries its own node, so unlinking and appending at the tail take constant
// time and allocate nothing.
//
//   GameObjectList& tagged = GetActiveGameObjectList(kTaggedActiveList);
//   for (GameObjectListNode* node = tagged.First(); node != tagged.End(); node = node->m_Next)
//       Inspect(*node->m_Owner);
//
// The two active game object lists exist from the GameObject class's
// initialisation to its clean-up. Main thread only.

#include "Runtime/Core/Containers/IntrusiveList.h"

namespace Nuvra
{
class GameObject;

using GameObjectListNode = IntrusiveListNode<GameObject>;
using GameObjectList = IntrusiveList<GameObject>;

enum ActiveGameObjectListIndex : int
{
    kTaggedActiveList = 0,   // active game objects whose tag is not 0
    kUntaggedActiveList = 1, // active game objects with tag 0
};

// One of the two active lists; they must exist (between the GameObject
// class's initialisation and clean-up).
GameObjectList& GetActiveGameObjectList(ActiveGameObjectListIndex index);
bool HaveActiveGameObjectLists();
} // namespace Nuvra
