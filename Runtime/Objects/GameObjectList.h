#pragma once
// GameObjectList: a circular doubly linked list of game objects with a
// sentinel head; each game object carries its own node, so unlinking and
// appending at the tail take constant time and allocate nothing.
//
//   GameObjectList& tagged = GetActiveGameObjectList(kTaggedActiveList);
//   for (GameObjectListNode* node = tagged.First(); node != tagged.End(); node = node->m_Next)
//       Inspect(*node->m_Owner);
//
// The two active game object lists exist from the GameObject class's
// initialisation to its clean-up. Main thread only.

namespace Nuvra
{
class GameObject;

struct GameObjectListNode
{
    GameObjectListNode* m_Prev = nullptr; // null when not linked
    GameObjectListNode* m_Next = nullptr;
    GameObject* m_Owner = nullptr;

    bool IsLinked() const { return m_Prev != nullptr; }
    // Takes the node out of its list; nothing when not linked.
    void Unlink()
    {
        if (m_Prev == nullptr)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }
};

class GameObjectList
{
public:
    GameObjectList() { m_Head.m_Prev = m_Head.m_Next = &m_Head; }
    GameObjectList(const GameObjectList&) = delete;
    GameObjectList& operator=(const GameObjectList&) = delete;
    ~GameObjectList() { Clear(); }

    // Appends an unlinked node at the tail.
    void PushBack(GameObjectListNode& node)
    {
        node.m_Prev = m_Head.m_Prev;
        node.m_Next = &m_Head;
        m_Head.m_Prev->m_Next = &node;
        m_Head.m_Prev = &node;
    }
    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    GameObjectListNode* First() { return m_Head.m_Next; }
    GameObjectListNode* Last() { return m_Head.m_Prev; }
    const GameObjectListNode* End() const { return &m_Head; }
    // Unlinks every node (the game objects stay).
    void Clear()
    {
        while (!IsEmpty())
            m_Head.m_Next->Unlink();
    }

private:
    GameObjectListNode m_Head;
};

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
