#pragma once
// RegionTileState: the companion of a floor tile that the region fill sets
// to kOpenState when the tile's region reaches past the walls.

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class RegionTileState : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RegionTileState, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kOpenState = 2;

    int32_t state;
};
} // namespace Game
