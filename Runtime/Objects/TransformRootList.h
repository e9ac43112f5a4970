#pragma once
// TransformRootList: the list of root transforms of one runtime scene. Each
// transform carries its own node, so joining at the tail and leaving take
// constant time and allocate nothing, and a transform is in at most one list.
//
//   TransformRootList roots;
//   roots.PushBack(transform.GetSceneRootNode());
//   for (TransformRootList::Node* node = roots.First(); node != roots.End(); node = node->m_Next)
//       Visit(*node->m_Transform);
//   transform.RemoveFromSceneRootList();        // leaves whatever list holds it
//
// Main thread only.

namespace Nuvra
{
class Transform;

class TransformRootList
{
public:
    struct Node
    {
        Node* m_Prev = nullptr; // null when not in a list
        Node* m_Next = nullptr;
        Transform* m_Transform = nullptr;

        bool IsInList() const { return m_Prev != nullptr; }
        // Leaves the list; nothing when not in one.
        void RemoveFromList()
        {
            if (m_Prev == nullptr)
                return;
            m_Prev->m_Next = m_Next;
            m_Next->m_Prev = m_Prev;
            m_Prev = nullptr;
            m_Next = nullptr;
        }
    };

    TransformRootList() { m_Head.m_Prev = m_Head.m_Next = &m_Head; }
    TransformRootList(const TransformRootList&) = delete;
    TransformRootList& operator=(const TransformRootList&) = delete;
    ~TransformRootList() { Clear(); }

    // Appends a node at the tail, taking it out of any list it is in first.
    void PushBack(Node& node)
    {
        node.RemoveFromList();
        node.m_Prev = m_Head.m_Prev;
        node.m_Next = &m_Head;
        m_Head.m_Prev->m_Next = &node;
        m_Head.m_Prev = &node;
    }
    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    Node* First() { return m_Head.m_Next; }
    const Node* End() const { return &m_Head; }
    // Takes every node out (the transforms stay).
    void Clear()
    {
        while (!IsEmpty())
            m_Head.m_Next->RemoveFromList();
    }

private:
    Node m_Head;
};
} // namespace Nuvra
