#pragma once
// The shell's notification centre: observers register a callback under a
// notification name; a post calls, in registration order, every callback of
// that name with the posted object. Main thread only.
//
//   NotificationCenter& center = GetNotificationCenter();
//   center.AddObserver(this, kNuvraViewDidAppear, [](const void* object) { ... });
//   center.Post(kNuvraViewDidAppear, rootController);
//   center.RemoveObserver(this);

#include <functional>
#include <string>
#include <vector>

namespace Nuvra
{
class NotificationCenter
{
public:
    using Callback = std::function<void(const void* object)>;

    void AddObserver(const void* observer, const char* name, Callback callback);
    // Removes the observer from every name; an observer never added is no error.
    void RemoveObserver(const void* observer);
    void RemoveObserver(const void* observer, const char* name);
    void Post(const char* name, const void* object);
    bool IsObserving(const void* observer, const char* name) const;

private:
    struct Entry
    {
        const void* m_Observer;
        std::string m_Name;
        Callback m_Callback;
    };
    std::vector<Entry> m_Entries;
};

NotificationCenter& GetNotificationCenter();
} // namespace Nuvra
