/*
 * Files one shadow map per light in an ordered map whose nodes do not move: a pointer from Find
 * survives later inserts and ends with Clear, which releases the textures before it drops the
 * entries.
 */
#include "Runtime/Camera/CameraShadowMapCache.h"

#include "Runtime/Textures/RenderTextureTempPool.h"

namespace Nuvra
{
const CachedShadowMap* CameraShadowMapCache::Find(int32_t lightID) const
{
    const auto it = m_Entries.find(lightID);
    return it != m_Entries.end() ? &it->second : nullptr;
}

bool CameraShadowMapCache::Insert(int32_t lightID, const CachedShadowMap& record)
{
    return m_Entries.emplace(lightID, record).second;
}

void CameraShadowMapCache::Clear()
{
    for (auto& [lightID, record] : m_Entries)
        if (record.m_Texture != nullptr)
            RenderTextureTempPool::ReleaseTempBuffer(record.m_Texture);
    m_Entries.clear();
}
} // namespace Nuvra
