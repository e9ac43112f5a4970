#pragma once
// The trail's ribbon: for each position of a trail two vertices, offset to
// both sides across the camera's view, with a width and a colour running
// from the trail's start (the object) to its end (the oldest point). It is
// the body of the trail renderer's per-camera geometry job and knows
// nothing of renderers.
//
//   TrailRibbonJob job;                              // keys, matrices, widths
//   job.m_Output = vertices;                         // room for 2 x n vertices
//   BuildTrailRibbon(job, positions, n);
//
// Runs on a job worker: it reads only its record and positions and writes
// only its vertex buffer.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
// One ribbon vertex: 24 bytes (position, colour, texture coordinate).
struct TrailVertex
{
    Vector3f m_Position;
    uint32_t m_Color; // bytes r, g, b, a
    float m_U;
    float m_V;
};
static_assert(sizeof(TrailVertex) == 24);

// Colour keys of a trail, equally spaced from its start to its end.
constexpr int kTrailColorKeyCount = 5;

struct TrailRibbonJob
{
    TrailVertex* m_Output = nullptr;
    uint32_t m_ColorKeys[kTrailColorKeyCount] = {};
    // Used only with the gradient switch off.
    uint32_t m_StartColor = 0;
    uint32_t m_EndColor = 0;
    // World to camera, and camera to world, of the camera the ribbon faces.
    Matrix4x4f m_View;
    Matrix4x4f m_InverseView;
    float m_StartWidth = 1.0f;
    float m_EndWidth = 1.0f;
    bool m_UseGradient = true;
};

// Fills 2 x count vertices; nothing for a count below 1.
void BuildTrailRibbon(const TrailRibbonJob& job, const Vector3f* positions, uint32_t count);
// The colour at a 16.16 fixed-point position between the keys (0 to 4).
uint32_t SampleTrailColorKeys(const uint32_t* keys, uint32_t position);
} // namespace Nuvra
