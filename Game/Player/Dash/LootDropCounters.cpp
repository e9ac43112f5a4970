/*
 * Limits how many drops a decoy gives in a short time, with one count for per-hit drops and
 * another for chance drops.
 */
#include "Game/Player/Dash/LootDropCounters.h"

namespace Game
{
int32_t LootDropCounters::Hit()
{
    // The test comes before the addition: one hit may overshoot the cap.
    if (m_DropCounter > static_cast<float>(m_DropCap))
        return 0;
    // With 3 per hit and a cap of 5 the count goes 0, 3, 6; the next hit is refused until decay
    // brings it back to 5.
    m_DropCounter += static_cast<float>(m_DropsPerHit);
    return m_DropsPerHit > 0 ? m_DropsPerHit : 0;
}

bool LootDropCounters::BonusHit(float roll)
{
    // A chance of 0 never passes, since rolls start at 0.
    if (roll >= m_BonusDropChance || m_BonusDropCount > static_cast<float>(m_BonusDropCap))
        return false;
    m_BonusDropCount += 1.0f;
    return true;
}

void LootDropCounters::Decay(float deltaTime)
{
    // The last step may end slightly below zero, and the count then rests there until the next
    // hit.
    if (m_DropCounter > 0.0f)
        m_DropCounter -= deltaTime * static_cast<float>(m_DropCap);
    if (m_BonusDropCount > 0.0f)
        m_BonusDropCount -= deltaTime * static_cast<float>(m_BonusDropCap);
}
} // namespace Game
