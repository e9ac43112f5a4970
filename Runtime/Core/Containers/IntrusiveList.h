#pragma once
// IntrusiveList<T>: a circular doubly linked list with a sentinel head whose
// nodes live inside the listed objects, so appending at the tail and leaving
// take constant time, allocate nothing, and an object's node is in at most
// one list at a time.
//
//   struct Widget { IntrusiveListNode<Widget> m_Node; ... };   // m_Node.m_Owner = this
//   IntrusiveList<Widget> widgets;
//   widgets.PushBack(widget.m_Node);
//   for (IntrusiveListNode<Widget>* node = widgets.First(); node != widgets.End(); node = node->m_Next)
//       Visit(*node->m_Owner);
//   widget.m_Node.Unlink();                      // leaves whatever list holds it
//
// Not thread-safe: each list belongs to the thread that owns its objects.

namespace Nuvra
{
template <class T>
struct IntrusiveListNode
{
    IntrusiveListNode* m_Prev = nullptr; // null when not linked
    IntrusiveListNode* m_Next = nullptr;
    T* m_Owner = nullptr;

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

template <class T>
class IntrusiveList
{
public:
    using Node = IntrusiveListNode<T>;

    IntrusiveList() { m_Head.m_Prev = m_Head.m_Next = &m_Head; }
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;
    ~IntrusiveList() { Clear(); }

    // Appends a node at the tail, taking it out of any list it is in first.
    void PushBack(Node& node)
    {
        node.Unlink();
        node.m_Prev = m_Head.m_Prev;
        node.m_Next = &m_Head;
        m_Head.m_Prev->m_Next = &node;
        m_Head.m_Prev = &node;
    }
    void PushFront(Node& node)
    {
        node.Unlink();
        node.m_Prev = &m_Head;
        node.m_Next = m_Head.m_Next;
        m_Head.m_Next->m_Prev = &node;
        m_Head.m_Next = &node;
    }
    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    Node* First() { return m_Head.m_Next; }
    Node* Last() { return m_Head.m_Prev; }
    const Node* End() const { return &m_Head; }
    // Unlinks every node (the listed objects stay).
    void Clear()
    {
        while (!IsEmpty())
            m_Head.m_Next->Unlink();
    }

private:
    Node m_Head;
};
} // namespace Nuvra
