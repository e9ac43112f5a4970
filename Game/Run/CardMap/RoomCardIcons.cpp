/*
 * Maps a zero-based icon number to its numbered prefab or instance field, so code can loop over
 * the icons. Both lookups return references, so callers can assign through them as well as read.
 */
#include "Game/Run/CardMap/RoomCardIcons.h"

namespace Game
{
NuvraEngine::GameObject*& CardIconSet::PrefabSlot(int32_t icon)
{
    NuvraEngine::GameObject** const slots[kIconCount] = {
        &Prefab1,  &Prefab2,  &Prefab3,  &Prefab4,  &Prefab5,  &Prefab6,  &Prefab7,
        &Prefab8,  &Prefab9,  &Prefab10, &Prefab11, &Prefab12, &Prefab13, &Prefab14,
        &Prefab15, &Prefab16, &Prefab17, &Prefab18, &Prefab19, &Prefab20};
    // icon must lie in 0 to kIconCount - 1; kMarkedIcon, 11, gives Prefab12.
    return *slots[icon];
}

NuvraEngine::GameObject*& CardIconSet::InstanceSlot(int32_t icon)
{
    NuvraEngine::GameObject** const slots[kIconCount] = {
        &Instance1,  &Instance2,  &Instance3,  &Instance4,  &Instance5,  &Instance6,  &Instance7,
        &Instance8,  &Instance9,  &Instance10, &Instance11, &Instance12, &Instance13, &Instance14,
        &Instance15, &Instance16, &Instance17, &Instance18, &Instance19, &Instance20};
    return *slots[icon];
}
} // namespace Game
