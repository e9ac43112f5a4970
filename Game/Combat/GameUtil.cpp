#include "Game/Combat/GameUtil.h"

#include "Game/Combat/LayerBits.h"
#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Geometry.h"

#include <algorithm>
#include <cmath>

namespace Game
{
namespace
{
// The layer names by role; the floor, wall and player layers are the
// game's shared layer names.
constexpr const char* kLayerNames[GameUtil::kLayerCount] = {
    "Menu Pick",      // 0: screen-ray picking in menu screens
    "Menu Pick Alt",  // 1: the second picking layer
    "Base",           // 2: only inside the base mask
    "Character Parts", // 3: colliders of a character's parts
    "Player Pair",    // 4: toggled with the player's collision pairs
    "Low Walls",      // 5: added to wall masks unless left out
    "Obstacles",      // 6: paired with the walls
    Names::kFloorLayer,
    "Floor Probe",    // 8: the player's floor probe
    Names::kWallsLayer,
    "Collectibles",   // 10: dropped collectibles
    "Dead Bodies",    // 11: ragdolls
    "Collectible Mask", // 12: added to the base mask by collectibles
    "Player Pair Alt", // 13: toggled with the player's collision pairs
    "Enemy Projectiles", // 14: enemy projectiles, which some handlers destroy
    "Launched",       // 15: launched projectiles
    Names::kPlayersLayer,
};
} // namespace

void GameUtil::InitLayers()
{
    for (int32_t index = 0; index < kLayerCount; ++index)
        s_Layers[index] = NuvraEngine::LayerMask::NameToLayer(Nuvra::Vorpex::NewString(kLayerNames[index]));
    s_BaseMask = SumLayerBits({s_Layers[0], s_Layers[1], s_Layers[3], s_Layers[2]});
    s_Resolved = true;
}

int32_t GameUtil::GetLayer(int32_t index)
{
    if (!s_Resolved)
        InitLayers();
    return index >= 0 && index < kLayerCount ? s_Layers[index] : -1;
}

int32_t GameUtil::get_BaseMask()
{
    if (!s_Resolved)
        InitLayers();
    return s_BaseMask;
}
float GameUtil::Ease(int32_t kind, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind)
    {
    case 0:
        return std::sqrt(t);
    case 1:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case 2:
        return t;
    case 3:
        return t * t;
    case 4:
        return t * t * t;
    case 5:
        return 4.0f * (t - t * t);
    case 6:
        return t * t * (3.0f - 2.0f * t);
    case 7:
        return t + t * t - t * t * t;
    default:
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("An unknown ease kind eases linearly."));
        return t;
    }
}
} // namespace Game
