/*
 * Keeps one flat list of observer, name and callback entries, which posts, removals and queries
 * scan from the front.
 */
#include "Classes/NotificationCenter.h"

#include <algorithm>

namespace Nuvra
{
void NotificationCenter::AddObserver(const void* observer, const char* name, Callback callback)
{
    // Duplicates are kept: the same observer and name added twice is called twice per post, and
    // one removal erases both.
    m_Entries.push_back(Entry{observer, name, std::move(callback)});
}

void NotificationCenter::RemoveObserver(const void* observer)
{
    std::erase_if(m_Entries, [observer](const Entry& entry) { return entry.m_Observer == observer; });
}

void NotificationCenter::RemoveObserver(const void* observer, const char* name)
{
    // The stored name is a std::string, so names match by their text, not by pointer.
    std::erase_if(m_Entries,
                  [observer, name](const Entry& entry) { return entry.m_Observer == observer && entry.m_Name == name; });
}

void NotificationCenter::Post(const char* name, const void* object)
{
    // An observer may add or remove observers while it is called: post to a
    // copy of the callbacks registered when the post began.
    std::vector<Callback> callbacks;
    for (const Entry& entry : m_Entries)
    {
        if (entry.m_Name == name)
            callbacks.push_back(entry.m_Callback);
    }
    // A callback removed during this loop still runs, so what it captures must live until the post
    // ends; one added waits for the next post.
    for (const Callback& callback : callbacks)
        callback(object);
}

bool NotificationCenter::IsObserving(const void* observer, const char* name) const
{
    return std::any_of(m_Entries.begin(), m_Entries.end(), [observer, name](const Entry& entry) {
        return entry.m_Observer == observer && entry.m_Name == name;
    });
}

NotificationCenter& GetNotificationCenter()
{
    static NotificationCenter center;
    return center;
}
} // namespace Nuvra
