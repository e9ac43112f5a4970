#pragma once
// The HUD's own buttons that take touches themselves: a touch on one of
// them belongs to no tap zone. The HUD registers each button with its
// screen rectangle in centred reference units; a button counts while its
// object lives and is active in the hierarchy.
//
//   HudTouchTargets::Register(0, pauseButton, Vector2(-1000, 600), Vector2(-900, 700));
//   if (HudTouchTargets::Covers(point)) ...

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <span>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
// One button as the hit rule sees it.
struct HudTargetArea
{
    NuvraEngine::Vector2 m_Min;
    NuvraEngine::Vector2 m_Max;
    bool m_Live = false; // the object exists and is active in the hierarchy
};

// Whether a live area holds the point (edges included).
bool AnyAreaCovers(std::span<const HudTargetArea> areas, NuvraEngine::Vector2 point);

namespace HudTouchTargets
{
// The HUD exposes four such buttons.
constexpr int32_t kSlotCount = 4;

// The corners may come in any order. False (and logged) for a slot
// outside 0..3 or a missing object.
bool Register(int32_t slot, NuvraEngine::GameObject* target, NuvraEngine::Vector2 corner,
              NuvraEngine::Vector2 opposite);
void Unregister(int32_t slot);
void Clear();
bool Covers(NuvraEngine::Vector2 point);
} // namespace HudTouchTargets
} // namespace Game
