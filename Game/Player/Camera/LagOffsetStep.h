#pragma once
// The camera's lag offset, one frame of it, as plain arithmetic: the
// pointer lean of PC movement and the look-ahead of mobile movement, each
// a target the offset moves toward at its own speed. Kept apart from the
// rig so the numbers can be checked without an engine.

#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
struct LagOffsetState
{
    NuvraEngine::Vector3 m_Offset;
    bool m_WasMoving = false;
    float m_HoldTimer = 0.0f;
    float m_RampTimer = 0.0f;
};

struct LagOffsetTuning
{
    float m_PcMinSpeed = 0.0f;
    float m_PcSpeedPerUnit = 0.0f;
    float m_PcMaxOffset = 0.0f;
    float m_PcLeanScreenFraction = 1.0f;
    bool m_PcRecentreOnLock = false;
    float m_MobileMinSpeed = 1.0f;
    float m_MobileMaxSpeed = 6.0f;
    float m_MobileReturnSpeed = 0.2f;
    float m_MobileLookAhead = 1.0f;
    float m_MobileHoldTime = 0.3f;
    float m_MobileRampTime = 1.0f;
    float m_MobileSlowRadius = 0.7f;
};

struct LagOffsetFrame
{
    bool m_PcMode = false;
    // PC: the player's or the input controller's lock, the pointer and
    // the screen in pixels.
    bool m_Locked = false;
    NuvraEngine::Vector2 m_Pointer;
    NuvraEngine::Vector2 m_Screen;
    // Mobile: the player's flags and directions.
    bool m_Aiming = false;
    bool m_Moving = false;
    NuvraEngine::Vector3 m_BodyForward;
    NuvraEngine::Vector3 m_MoveDirection;
    float m_DeltaTime = 0.0f;   // scaled frame time
    float m_TimeFactor = 1.0f;  // the player's
};

void StepLagOffset(LagOffsetState& state, const LagOffsetTuning& tuning, const LagOffsetFrame& frame);
} // namespace Game
