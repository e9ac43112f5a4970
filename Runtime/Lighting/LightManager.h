#pragma once
// LightManager: every enabled, active light, in the order the lights were
// enabled. Culling and the render settings walk it from first to last.
//
//   for (Light* light = GetLightManager().GetFirst(); light; light = GetLightManager().GetNext(*light))
//       ...
//
// A circular doubly linked list through the lights' own links, with a head
// node of its own, so adding and removing never allocates. Main thread only.

#include <cstddef>

namespace Nuvra
{
class Light;

struct LightListNode
{
    LightListNode* m_Prev = nullptr;
    LightListNode* m_Next = nullptr;
    Light* m_Light = nullptr;
    bool IsListed() const { return m_Next != nullptr; }
};

class LightManager
{
public:
    LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    // Unlinks the light when listed and appends it at the end.
    void AddLight(Light& light);
    // Unlinks the light when listed.
    void RemoveLight(Light& light);

    Light* GetFirst() const;
    Light* GetNext(const Light& light) const;
    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    size_t GetCount() const;

private:
    LightListNode m_Head;
};

LightManager& GetLightManager();
} // namespace Nuvra
