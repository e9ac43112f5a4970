#include "Runtime/Objects/UserList.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageIdentifier.h"

#include <algorithm>

namespace Nuvra
{
void UserListNode::SetTarget(UserList& list)
{
    Clear();
    m_Target = &list;
    m_Index = static_cast<int32_t>(list.m_Entries.size());
    list.m_Entries.push_back({this, UserList::Entry::kNodeEntry});
}

void UserListNode::Clear()
{
    if (m_Target == nullptr)
        return;
    m_Target->RemoveEntry(m_Index);
    m_Target = nullptr;
    m_Index = kNotLinked;
}

void UserList::AddUser(UserList& other)
{
    if (&other == this)
    {
        // Both mirror entries would live in the one array being edited, and
        // clearing the list would remove entries from under its own walk.
        ErrorString("A user list cannot be linked to itself");
        return;
    }
    const int32_t thisCount = static_cast<int32_t>(m_Entries.size());
    const int32_t otherCount = static_cast<int32_t>(other.m_Entries.size());
    m_Entries.push_back({&other, otherCount});
    other.m_Entries.push_back({this, thisCount});
}

void UserList::Clear()
{
    // The walk goes by index over an array that keeps its size until the
    // end: removing a mirror entry from another list may rewrite the back
    // index of a later entry of this list (two links to the same list), and
    // that entry is read only when the walk reaches it.
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const Entry entry = m_Entries[i];
        if (UserListNode* node = entry.GetNode())
        {
            node->m_Target = nullptr;
            node->m_Index = UserListNode::kNotLinked;
        }
        else
        {
            entry.GetList()->RemoveEntry(entry.m_BackIndex);
        }
    }
    m_Entries = dynamic_array<Entry>(m_Entries.get_label());
    if (m_Unvisited != kNoSend)
        m_Unvisited = 0;
}

void UserList::MoveEntry(int32_t from, int32_t to)
{
    const Entry& moved = m_Entries[to] = m_Entries[from];
    if (UserListNode* node = moved.GetNode())
        node->m_Index = to;
    else
        moved.GetList()->m_Entries[moved.m_BackIndex].m_BackIndex = to;
}

void UserList::RemoveEntry(int32_t index)
{
    if (index < m_Unvisited)
    {
        // A send is under way and has not reached this entry. Filling the
        // slot with the last entry would bring a visited entry below the
        // send's position, and it would get the message twice. The last
        // unvisited entry fills the slot instead; its own slot becomes the
        // first visited one and is filled from the end below.
        const int32_t lastUnvisited = m_Unvisited - 1;
        if (index != lastUnvisited)
            MoveEntry(lastUnvisited, index);
        m_Unvisited = lastUnvisited;
        index = lastUnvisited;
    }
    const int32_t last = static_cast<int32_t>(m_Entries.size()) - 1;
    if (index != last)
        MoveEntry(last, index);
    m_Entries.pop_back();
}

void UserList::SendMessage(const MessageIdentifier& message, const MessageData& data)
{
    // Entries [0, m_Unvisited) are still to be visited, the rest have been
    // (or were linked during the send). The entry about to be delivered to
    // counts as visited before its handler runs, so the handler removing it
    // is an ordinary removal; RemoveEntry keeps the two ranges apart.
    const int32_t outerUnvisited = m_Unvisited;
    m_Unvisited = static_cast<int32_t>(m_Entries.size());
    while (m_Unvisited > 0)
    {
        --m_Unvisited;
        if (Object* owner = m_Entries[m_Unvisited].m_Link->GetOwner())
            SendMessageToObject(*owner, message, data);
    }
    // Back to the outer send, if any, kept inside the array its handlers
    // may have shrunk.
    m_Unvisited = outerUnvisited == kNoSend
                      ? kNoSend
                      : std::min(outerUnvisited, static_cast<int32_t>(m_Entries.size()));
}
} // namespace Nuvra
