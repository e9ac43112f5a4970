#pragma once
// UserList and UserListNode: who uses an object. A used object (an animation
// clip, an animator controller) embeds a UserList; each object that uses it
// embeds a UserListNode linked into that list, or a UserList of its own
// linked to it both ways. The used object can then tell every user's owner
// that it changed or goes away, and either side can drop the link in
// constant time.
//
//   UserList m_Users{this};                      // a member of the used asset
//   UserListNode m_ClipNode{this};               // a member of the user
//   m_ClipNode.SetTarget(clip.m_Users);          // link (leaving any other list)
//   clip.m_Users.SendMessage(kOnDidModifyMotion, MessageData());
//   m_ClipNode.Clear();                          // unlink
//
// Entries are an array; removing one moves the last entry into its slot and
// fixes that entry's back link, so order is not kept. Every entry points at
// a node or a list whose first field is its owner, which is how a message
// reaches the owner.
//
// Destroying a node or a list unlinks it first (its destructor clears it),
// so a destroyed user never leaves an entry behind in another list. Objects
// deleted in batches run their destructors on the deletion thread, which
// must touch nothing but the object itself: an owner clears its nodes and
// lists in CleanupBeforeDestroy, which runs on the main thread, and the
// destructor then finds them unlinked.
//
// Main thread only.

#include "Runtime/Core/Containers/dynamic_array.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
class Object;
class UserList;
struct MessageData;
struct MessageIdentifier;

// What both ends of a link begin with: the owning object. Being the only
// field of the common base, it is the first field of both.
class UserListLink
{
public:
    Object* GetOwner() const { return m_Owner; }

protected:
    explicit UserListLink(Object* owner) : m_Owner(owner) {}
    ~UserListLink() = default;

private:
    Object* m_Owner;
};

class UserListNode : public UserListLink
{
public:
    // The index of an unlinked node.
    static constexpr int32_t kNotLinked = -1;

    explicit UserListNode(Object* owner) : UserListLink(owner) {}
    ~UserListNode() { Clear(); }
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;

    // Leaves the list the node is linked to, if any, then joins list at its end.
    void SetTarget(UserList& list);
    // Leaves the list the node is linked to; nothing when unlinked.
    void Clear();

    bool IsConnected() const { return m_Target != nullptr; }
    UserList* GetTarget() const { return m_Target; }
    // Its entry's index in the target's entries; kNotLinked when unlinked.
    int32_t GetIndex() const { return m_Index; }

private:
    friend class UserList;

    UserList* m_Target = nullptr;
    int32_t m_Index = kNotLinked;
};

class UserList : public UserListLink
{
public:
    // One link. m_BackIndex is kNodeEntry for a node linked to this list;
    // otherwise the link is another list whose entry at m_BackIndex points
    // back at this list (a mutual link).
    struct Entry
    {
        static constexpr int32_t kNodeEntry = -1;

        UserListLink* m_Link;
        int32_t m_BackIndex;

        bool IsNode() const { return m_BackIndex == kNodeEntry; }
        UserListNode* GetNode() const { return IsNode() ? static_cast<UserListNode*>(m_Link) : nullptr; }
        UserList* GetList() const { return IsNode() ? nullptr : static_cast<UserList*>(m_Link); }
    };

    explicit UserList(Object* owner) : UserListLink(owner) {}
    ~UserList() { Clear(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;

    // Links this list and other both ways, each appending an entry for the
    // other. A list cannot be its own user: that request is refused with an
    // error.
    void AddUser(UserList& other);
    // Unlinks every node, removes the mirror entry of every mutual link from
    // the other list, and releases the entry array.
    void Clear();
    void Reserve(size_t count) { m_Entries.reserve(count); }

    // Delivers the message to every user's owner, last entry first, through
    // the owner's class handler (owners whose class has none get nothing).
    // Handlers may unlink any users, themselves included, and link new ones:
    // every user linked when the send began and still linked when its turn
    // comes gets the message exactly once; users linked during the send do
    // not get it. A handler must not destroy this list itself. A handler that
    // sends through this same list again starts a full send of its own; the
    // outer send then goes on over the entries left below its position.
    void SendMessage(const MessageIdentifier& message, const MessageData& data);

    size_t GetEntryCount() const { return m_Entries.size(); }
    const Entry& GetEntry(size_t index) const { return m_Entries[index]; }

private:
    friend class UserListNode;

    // Removes entry index, moving the last entry into its slot. During a
    // send, an entry not yet visited is replaced by the last unvisited entry
    // instead, and the last entry fills that one's slot, so visited entries
    // never move below the send's position.
    void RemoveEntry(int32_t index);
    // Copies entry from into slot to and points its node or mirror entry at to.
    void MoveEntry(int32_t from, int32_t to);

    dynamic_array<Entry> m_Entries{kMemBaseObject};
    // During a send: the number of entries, from index 0, not yet visited.
    // kNoSend otherwise.
    static constexpr int32_t kNoSend = -1;
    int32_t m_Unvisited = kNoSend;
};
} // namespace Nuvra
