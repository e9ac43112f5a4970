/*
 * Makes several handlers answer as one, walking the list backwards so that a later addition takes
 * precedence. Operations that can be refused go through FirstSuccess, which stops at the first
 * true. Queries about the length, kind or time of an item first find the member where the entry
 * exists and ask only that one. Enumerate instead merges the results of every member. A fresh
 * entry is bound to the chain, and reads and writes fail until a member has opened it and bound it
 * to itself.
 */
#include "Runtime/Files/HandlerChain.h"

#include "Runtime/Files/FileSystemEntry.h"

namespace Nuvra
{
HandlerChain::HandlerChain() : m_Handlers(kMemFile) {}

void HandlerChain::AddHandler(FileSystemHandler* handler)
{
    // Dropping null here lets the loops below dereference members unchecked.
    if (handler != nullptr)
        m_Handlers.push_back(handler);
}

template <class Ask> bool HandlerChain::FirstSuccess(Ask ask)
{
    // The unsigned index counts down from size to 1 and is used as i - 1, since it could not drop
    // below 0 to end the loop. With two members it visits 1, then 0; an empty chain visits none.
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        if (ask(*m_Handlers[i - 1]))
            return true;
    }
    return false;
}

// Null when no member holds the entry; callers turn that into false, 0 or an unknown timestamp.
FileSystemHandler* HandlerChain::Owner(FileSystemEntry& entry)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        if (m_Handlers[i - 1]->Exists(entry))
            return m_Handlers[i - 1];
    }
    return nullptr;
}

// Each member tried may write to the entry, so m_LastError afterwards comes from the last one that
// set it.
bool HandlerChain::Open(FileSystemEntry& entry, uint32_t mode, uint32_t options)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.Open(entry, mode, options); });
}

bool HandlerChain::ReadAt(FileSystemEntry&, uint64_t, uint64_t, void*, uint64_t& bytesRead)
{
    bytesRead = 0;
    return false;
}

bool HandlerChain::Read(FileSystemEntry&, uint64_t, void*, uint64_t& bytesRead)
{
    bytesRead = 0;
    return false;
}

bool HandlerChain::WriteAt(FileSystemEntry&, uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool HandlerChain::Write(FileSystemEntry&, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

uint64_t HandlerChain::GetLength(FileSystemEntry& entry)
{
    FileSystemHandler* owner = Owner(entry);
    return owner != nullptr ? owner->GetLength(entry) : 0;
}

bool HandlerChain::HandlesPath(const char* path)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.HandlesPath(path); });
}

EngineString HandlerChain::ToAbsolutePath(const char* path)
{
    // A member that returns this text unchanged counts as having no answer, and the next is tried.
    // Null is treated as an empty path.
    const EngineString input(path != nullptr ? path : "");
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        EngineString result = m_Handlers[i - 1]->ToAbsolutePath(input.c_str());
        if (result != input)
            return result;
    }
    return input;
}

bool HandlerChain::IsAbsolutePath(const char* path)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.IsAbsolutePath(path); });
}

void HandlerChain::Attach(FileSystemEntry& entry)
{
    entry.m_Handler = this;
    entry.m_AccessorHandler = this;
}

bool HandlerChain::GetParentPath(const char* path, EngineString& parent)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.GetParentPath(path, parent); });
}

const char* HandlerChain::GetLastPathComponent(const char* path)
{
    for (size_t i = m_Handlers.size(); i > 0; --i)
    {
        if (const char* component = m_Handlers[i - 1]->GetLastPathComponent(path))
            return component;
    }
    return nullptr;
}

bool HandlerChain::IsDirectory(FileSystemEntry& entry)
{
    FileSystemHandler* owner = Owner(entry);
    return owner != nullptr && owner->IsDirectory(entry);
}

bool HandlerChain::IsSymlink(FileSystemEntry& entry)
{
    FileSystemHandler* owner = Owner(entry);
    return owner != nullptr && owner->IsSymlink(entry);
}

FileTimestamp HandlerChain::GetModificationTime(FileSystemEntry& entry)
{
    FileSystemHandler* owner = Owner(entry);
    return owner != nullptr ? owner->GetModificationTime(entry) : FileTimestamp();
}

bool HandlerChain::IsLocked(FileSystemEntry& entry)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.IsLocked(entry); });
}

bool HandlerChain::SetFlags(FileSystemEntry& entry, uint32_t mask, uint32_t values)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.SetFlags(entry, mask, values); });
}

bool HandlerChain::CreateFile(FileSystemEntry& entry)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.CreateFile(entry); });
}

bool HandlerChain::CreateDirectory(FileSystemEntry& entry)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.CreateDirectory(entry); });
}

// Stops at the first member that deletes, so an item of the same path in a member added earlier
// stays.
bool HandlerChain::Delete(FileSystemEntry& entry, bool recursive)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.Delete(entry, recursive); });
}

bool HandlerChain::ResolveSymlink(FileSystemEntry& entry, FileSystemEntry& target)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.ResolveSymlink(entry, target); });
}

bool HandlerChain::Lock(FileSystemEntry& entry, uint32_t lockMode)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.Lock(entry, lockMode); });
}

bool HandlerChain::Copy(FileSystemEntry& source, FileSystemEntry& destination)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.Copy(source, destination); });
}

bool HandlerChain::Move(FileSystemEntry& source, FileSystemEntry& destination)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.Move(source, destination); });
}

bool HandlerChain::Enumerate(FileSystemEntry& entry, dynamic_array<DirectoryEntryInfo>& out, bool recursive,
                             void* context, uint32_t filter)
{
    bool any = false;
    // The call stands to the left of || so that an earlier success cannot short-circuit it and
    // skip a member. Nothing here removes an item that two members both list.
    for (size_t i = m_Handlers.size(); i > 0; --i)
        any = m_Handlers[i - 1]->Enumerate(entry, out, recursive, context, filter) || any;
    return any;
}

bool HandlerChain::Exists(FileSystemEntry& entry)
{
    return FirstSuccess([&](FileSystemHandler& h) { return h.Exists(entry); });
}
} // namespace Nuvra
