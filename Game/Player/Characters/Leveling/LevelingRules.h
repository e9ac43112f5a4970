#pragma once
// The leveling character's rules, kept apart from the component so they
// can be checked without an engine: the experience each level needs, its
// discount, and the aim's press, tap, hold and release.

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace Game
{
// The need after reaching `level`: the table's entry while the table
// reaches, else the current need plus the step for every further level.
int32_t NextLevelNeed(const int32_t* thresholds, int32_t count, int32_t level, int32_t currentNeed, int32_t step);
// The need truncated after a discount of `fraction`.
int32_t DiscountedNeed(int32_t need, bool discountActive, float fraction);
// The need for a level read back from a stored run. A stored run is outside
// input: a level beyond the table reads its last entry, a negative one the
// first. False for an empty table (the need is then left alone).
bool StoredLevelNeed(const int32_t* thresholds, int32_t count, int32_t level, int32_t& need);

struct LevelingAimSettings
{
    float m_HoldWindow = 0.0f;
    float m_TapWindow = 0.0f;
    bool m_AlwaysTap = false;
    float m_ChargeTime = 0.0f;
};

struct LevelingAimState
{
    // The aim fired this frame (zero: no shot), and the previous frame's.
    NuvraEngine::Vector3 m_Aim;
    NuvraEngine::Vector3 m_PreviousAim;
    NuvraEngine::Vector3 m_LastAim;
    float m_HoldTimer = 0.0f;
    float m_TapTimer = 0.0f;
    float m_Charge = 0.0f;
    bool m_Streaming = false;
};

bool IsCharged(const LevelingAimState& state, const LevelingAimSettings& settings);
// One frame of the stick: `input` is the controller's aim vector and
// `step` the frame's player time. Leaves the aim to fire in m_Aim.
void ReadLevelingAim(LevelingAimState& state, const LevelingAimSettings& settings, NuvraEngine::Vector3 input,
                     float step);
} // namespace Game
