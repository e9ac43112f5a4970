#pragma once
// Light culling: turns the LightManager's list into one camera's active
// lights. Directional lights are ranked for the main light; spot and point
// lights are tested against the camera's culling planes in parallel
// batches on the job system, measured on screen, and sorted into the
// list's five ranges (see Runtime/Camera/ActiveLights.h).
//
//   LightCullingPass pass;                       // working arrays of one pass
//   GatherCameraLights(pass, camera.m_CullingMask);
//   AddDirectionalLights(pass.m_Directional.data(), pass.m_Directional.size(), active);
//   JobFence fence;
//   ScheduleLightCullingJob(fence, pass, planes, planeCount, camera);
//   ... overlap other work ...
//   WaitForJobFence(fence);
//   SetupSpotAndPointLights(camera, pass, active);
//
// The light list must not change during a pass. Gathering and the records
// run on the main thread, which alone adds references on light data; the
// batches only read the light data.

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/BlockRange.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Vector4.h"

#include <cstdint>

namespace Nuvra
{
class Light;
class SharedLightData;

struct LightScreenRect
{
    float m_Rect[4] = {}; // x, y, width, height in 0..1
    bool m_Valid = false;
};

// Below these a light has no effect and is never gathered.
constexpr float kMinLightIntensity = 0.001f;
constexpr float kMinPointLightRange = 1e-8f;
constexpr float kMinSpotLightRange = 0.001f;
constexpr float kMinSpotLightAngle = 0.001f;
// Spheres per culling batch, at least.
constexpr int kMinLightsPerCullingBatch = 16;

// The working arrays of one culling pass (temporary job memory).
struct LightCullingPass
{
    LightCullingPass();

    dynamic_array<const SharedLightData*> m_Directional;
    dynamic_array<const SharedLightData*> m_SpotPoint;
    dynamic_array<Vector4f> m_Spheres; // centre and radius of each spot/point light
    dynamic_array<LightScreenRect> m_Rects;
    dynamic_array<int32_t> m_Visible;
    dynamic_array<int32_t> m_OffScreen;
    dynamic_array<float> m_OffScreenFade;

    // The job's state: its inputs, batches and each batch's outputs.
    const Plane* m_Planes = nullptr;
    int32_t m_PlaneCount = 0;
    const CameraLightCullParams* m_Camera = nullptr;
    BlockRange m_Batches[kMaxBlockRangeJobCount];
    int32_t m_BatchCount = 0;
    int32_t m_BatchVisibleCount[kMaxBlockRangeJobCount] = {};
    int32_t m_BatchOffScreenCount[kMaxBlockRangeJobCount] = {};
    dynamic_array<int32_t> m_BatchVisible;
    dynamic_array<int32_t> m_BatchOffScreen;
    dynamic_array<float> m_BatchFade;
};

bool LightHasExtent(const SharedLightData& light);
bool IsLightActiveForMask(const SharedLightData& light, uint32_t mask);
// m_Intensity x (0.3 r + 0.59 g + 0.11 b).
float LightImportance(const SharedLightData& light);
// 0 realtime, 1 mixed, 2 baked.
int32_t LightBakeType(const SharedLightData& light);

// Walks the LightManager: directional lights, and spot and point lights
// with their bounding spheres.
void GatherCameraLights(LightCullingPass& pass, uint32_t cameraCullingMask);
// The index of the most important light (shadowed ones count 16 times),
// never one of render mode 2; -1 when none qualifies.
int FindMainLight(const SharedLightData* const* lights, size_t count);
// The main light among the listed directional lights (only those active for
// all layers when onlyActive is set), or null.
Light* FindMainDirectionalLight(bool onlyActive);
void AddDirectionalLights(const SharedLightData* const* lights, size_t count, ActiveLights& out);

// The batches test every sphere against the planes (kept by the caller
// until the fence is done) and measure visible lights on screen; the
// finishing job joins their lists into pass.m_Visible and pass.m_OffScreen.
void ScheduleLightCullingJob(JobFence& fence, LightCullingPass& pass, const Plane* planes, int32_t planeCount,
                             const CameraLightCullParams& camera);
// How far the centre lies outside the planes: of the planes it is behind,
// the distance closest to zero; 0 inside all of them.
float DistanceOutsidePlanes(const Plane* planes, int32_t planeCount, const Vector3f& centre);
// The light's volume, cut at the near plane, as a rectangle of the view.
bool ComputeLightScreenRect(const CameraLightCullParams& camera, const SharedLightData& light, LightScreenRect& out);
// The spot and point records from the finished job.
void SetupSpotAndPointLights(const CameraLightCullParams& camera, LightCullingPass& pass, ActiveLights& out);

// The shared data an active-light record holds.
const SharedLightData& GetActiveLightData(const ActiveLight& light);

// All of the above for one camera, into results.m_ActiveLights.
void CullCameraLights(const SceneCullingParameters& params, ActiveLights& out);

// The module's culler: installed at module start-up, removed at clean-up.
void InstallLightCuller();
void RemoveLightCuller();
} // namespace Nuvra
