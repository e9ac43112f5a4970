#pragma once
// The touch screen's geometry in centred reference units (height 1536,
// origin at the centre, y up): the two tap zones inside a vertical band,
// the areas where the on-screen controls may sit and their clamps, and the
// two touch layouts that move one edge of the band with a slider.

#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>
#include <vector>

namespace Game
{
struct TouchGeometry
{
    float m_DeadBand = 0.0f;
    float m_BandBottom = 0.0f;
    float m_BandTop = 0.0f;
    float m_ControlAreaInnerX = 0.0f;
    float m_ControlAreaTop = 0.0f;
    float m_ControlMargin = 0.0f;
    NuvraEngine::Vector2 m_HalfExtents; // half the width, 768
};

// The zone numbers: 0 fires the dash, 1 the ability, 3 nothing.
constexpr int32_t kLeftZone = 0;
constexpr int32_t kRightZone = 1;
constexpr int32_t kNoZone = 3;
int32_t TouchZone(const TouchGeometry& geometry, float x, float y, bool overHud);

bool InLeftControlArea(const TouchGeometry& geometry, float x, float y);
bool InRightControlArea(const TouchGeometry& geometry, float x, float y);
NuvraEngine::Vector2 ClampControlHeight(const TouchGeometry& geometry, NuvraEngine::Vector2 position);
NuvraEngine::Vector2 ClampLeftControl(const TouchGeometry& geometry, NuvraEngine::Vector2 position);
NuvraEngine::Vector2 ClampRightControl(const TouchGeometry& geometry, NuvraEngine::Vector2 position);

// One touch of this frame as the tap zones see it.
struct TouchPoint
{
    NuvraEngine::Vector2 m_Position; // centred reference units
    bool m_Began = false;
    bool m_OverHud = false;
};

// The first began touch in a zone decides the frame: the zone it fired
// (kNoZone when none did).
int32_t FirstTappedZone(const TouchGeometry& geometry, const std::vector<TouchPoint>& touches);

// The touches of a frame split by screen half (x < 0 left, else right).
struct TouchPartition
{
    std::vector<int32_t> m_Left;
    std::vector<int32_t> m_Right;
};
TouchPartition PartitionTouches(const std::vector<TouchPoint>& touches);

// The layouts' constants and the band they give.
struct TouchLayouts
{
    float m_LowerTop = 0.0f;
    float m_LowerBottomMin = 0.0f;
    float m_LowerBottomMax = 0.0f;
    float m_LowerBottomOffset = 0.0f;
    float m_UpperBottom = 0.0f;
    float m_UpperTopMin = 0.0f;
    float m_UpperTopMax = 0.0f;
    float m_UpperTopOffset = 0.0f;
};

// The band (bottom, top) of a layout for slider t; other layouts keep it.
NuvraEngine::Vector2 LayoutBand(const TouchLayouts& layouts, int32_t layout, float t, NuvraEngine::Vector2 band);
// Only the slider's edge moves, without the layout's offset.
NuvraEngine::Vector2 AdjustBand(const TouchLayouts& layouts, int32_t layout, float t, NuvraEngine::Vector2 band);
// 0 and 1 swap; any other layout stays.
int32_t ToggledLayout(int32_t layout);
} // namespace Game
