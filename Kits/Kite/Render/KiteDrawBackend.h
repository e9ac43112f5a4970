#pragma once
// KiteDrawBackend: where a panel's draw calls leave the managed heap. The
// toolkit keeps each draw call's geometry in managed lists; a backend copies
// what it is handed into whatever it draws with (the engine backend: one
// hidden renderer object per draw call) and keeps nothing that points back
// into the managed heap. Until one is installed the null backend answers,
// so panels work (and are tested) without any drawing.
//
//   KiteDrawBackend& backend = GetKiteDrawBackend();
//   int32_t handle = backend.Submit(0, geometry, state);   // 0: a new draw call
//   backend.UpdateState(handle, state);                   // queue, clip, pose only
//   backend.Release(handle);
//
// Main thread only, like the panels that call it.

#include <cstdint>

namespace Nuvra
{
// Vertices are quads, four to a quad, in the panel's local space.
struct KiteDrawGeometry
{
    const float* positions = nullptr; // x, y, z per vertex
    const float* uvs = nullptr;       // u, v per vertex
    const uint8_t* colors = nullptr;  // r, g, b, a per vertex
    int32_t vertexCount = 0;
};

enum class KiteClipMode : int32_t
{
    kNone = 0,
    kSoftClip = 1,
};

// Everything of a draw call but its geometry.
struct KiteDrawState
{
    int32_t materialInstanceID = 0; // 0: the toolkit's own material
    int32_t textureInstanceID = 0;  // 0: plain white
    int32_t renderQueue = 3000;
    int32_t layer = 0;
    KiteClipMode clipMode = KiteClipMode::kNone;
    // The clip rectangle in the panel's space: centre x, y and size x, y;
    // softness: the width of the fade at the edges, x and y.
    float clipRange[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float clipSoftness[2] = {0.0f, 0.0f};
    // The panel's world pose.
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};

    bool operator==(const KiteDrawState& other) const;
    bool operator!=(const KiteDrawState& other) const { return !(*this == other); }
};

class KiteDrawBackend
{
public:
    virtual ~KiteDrawBackend() = default;
    // New geometry (and state) for a draw call; handle 0 makes a new one.
    // Answers the draw call's handle (never 0 for a backend that draws).
    virtual int32_t Submit(int32_t handle, const KiteDrawGeometry& geometry, const KiteDrawState& state) = 0;
    // Same geometry, another queue, clip or pose.
    virtual void UpdateState(int32_t handle, const KiteDrawState& state) = 0;
    // The draw call is gone; unknown handles are ignored.
    virtual void Release(int32_t handle) = 0;
};

KiteDrawBackend& GetKiteDrawBackend();
// Installs a backend (null: back to the null one); answers the previous one.
KiteDrawBackend* SetKiteDrawBackend(KiteDrawBackend* backend);
} // namespace Nuvra
