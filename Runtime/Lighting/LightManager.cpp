/*
 * Links lights into a ring closed by m_Head, so adding and removing need no special case for the
 * first or last light.
 */
#include "Runtime/Lighting/LightManager.h"

#include "Runtime/Lighting/Light.h"

namespace Nuvra
{
namespace
{
void Unlink(LightListNode& node)
{
    if (!node.IsListed())
        return;
    node.m_Prev->m_Next = node.m_Next;
    node.m_Next->m_Prev = node.m_Prev;
    // IsListed reads m_Next, so clearing the links makes a second removal do nothing.
    node.m_Prev = node.m_Next = nullptr;
}
} // namespace

LightManager::LightManager()
{
    m_Head.m_Prev = m_Head.m_Next = &m_Head;
}

void LightManager::AddLight(Light& light)
{
    LightListNode& node = light.GetListNode();
    Unlink(node);
    node.m_Light = &light;
    node.m_Prev = m_Head.m_Prev;
    node.m_Next = &m_Head;
    m_Head.m_Prev->m_Next = &node;
    m_Head.m_Prev = &node;
}

void LightManager::RemoveLight(Light& light)
{
    Unlink(light.GetListNode());
}

Light* LightManager::GetFirst() const
{
    return m_Head.m_Next == &m_Head ? nullptr : m_Head.m_Next->m_Light;
}

Light* LightManager::GetNext(const Light& light) const
{
    const LightListNode* next = light.GetListNode().m_Next;
    // A light that is not listed also ends the walk, so a loop that removes the current light must
    // fetch the next one first.
    return next == nullptr || next == &m_Head ? nullptr : next->m_Light;
}

size_t LightManager::GetCount() const
{
    size_t count = 0;
    for (const LightListNode* node = m_Head.m_Next; node != &m_Head; node = node->m_Next)
        ++count;
    return count;
}

LightManager& GetLightManager()
{
    static LightManager s_Manager;
    return s_Manager;
}
} // namespace Nuvra
