#pragma once
// The aim stick's ground offset: a target that follows the stick (its
// length runs from the minimum reach at the dead zone's edge to the
// current reach at full deflection), kept through a quick snap-back and
// for a moment after the stick comes to rest, then shrinking towards the
// minimum reach; and a follower that chases the target at a bounded speed.
// Offsets are screen directions whose length is a ground distance.

#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
struct StickAim
{
    // Tuning (the controller's inspector values).
    float m_CurrentReach = 7.0f;
    float m_MinReachBase = 1.66f;
    float m_MinReachSkew = 1.0f;
    float m_InnerZone = 0.1f;
    float m_ReleaseDrop = 0.3f;
    float m_InnerZoneHold = 0.4f;
    float m_ReachDecayBase = 0.1f;
    float m_Smoothing = 0.98f;
    float m_MinSpeed = 5.0f;
    float m_MaxSpeed = 25.0f;

    // State.
    NuvraEngine::Vector2 m_Target;
    NuvraEngine::Vector2 m_Smoothed;
    bool m_Centred = true;
    float m_ReleaseTimer = 0.0f;
    float m_InnerZoneTimer = 0.0f;
    float m_PreviousLength = 0.0f;

    float GetMinReach(float directionY) const { return m_MinReachBase - directionY * m_MinReachSkew; }
    // One frame: the stick clamped to length at most 1 and that length.
    void Update(NuvraEngine::Vector2 stick, float length, float unscaledDelta);
    void Smooth(float unscaledDelta);
};
} // namespace Game
