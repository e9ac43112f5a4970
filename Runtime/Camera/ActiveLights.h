#pragma once
// ActiveLights: the lights one camera keeps, made by the lighting module's
// light culler and kept in the camera's cull results until its render is
// done. The array is ordered in five ranges the render loops index by the
// counters: directional lights (the main light first), on-screen spot
// lights, on-screen point lights, off-screen spot lights, off-screen point
// lights.
//
// Each record holds one reference on its light's shared data, taken on the
// main thread when the record is made and released with the list.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

#include <cstdint>

namespace Nuvra
{
struct ActiveLight
{
    // The light's shared data (the lighting module's SharedLightData).
    ThreadSharedObject* lightData = nullptr;
    // The light's entry in the camera's shadowed-light list, once made.
    void* shadowEntry = nullptr;
    uint8_t shadowsMayReachView = 0;
    uint8_t litOnScreen = 0;
    int32_t bakeType = 0; // 0 realtime, 1 mixed, 2 baked
    uint32_t cullingMask = 0;
    uint8_t crossesNearPlane = 0;
    uint8_t crossesFarPlane = 0;
    float bounds[6] = {}; // centre, then half extents
    float screenRect[4] = {}; // x, y, width, height in 0..1
    uint8_t hasCookie = 0;
    int32_t renderMode = 0;
    int32_t lightType = 0;
    int32_t visibleIndex = -1;
    float positionRange[4] = {}; // world position and range
    float importance = 0.0f;
    uint8_t offScreen = 0;
    float fade = 1.0f;
};

struct ActiveLights
{
    ActiveLights() = default;
    ActiveLights(const ActiveLights&) = delete;
    ActiveLights& operator=(const ActiveLights&) = delete;
    ~ActiveLights() { Release(); }

    // Drops every record's reference and empties the list.
    void Release()
    {
        for (ActiveLight& light : lights)
            if (light.lightData != nullptr)
                light.lightData->Release(kMemVertexData);
        lights.clear();
        hasMainLight = false;
        directionalCount = spotOnScreenCount = pointOnScreenCount = spotOffScreenCount = pointOffScreenCount = 0;
        anyDirectionalShadows = false;
    }

    dynamic_array<ActiveLight> lights{kMemCulling};
    bool hasMainLight = false;
    int32_t directionalCount = 0;
    int32_t spotOnScreenCount = 0;
    int32_t pointOnScreenCount = 0;
    int32_t spotOffScreenCount = 0;
    int32_t pointOffScreenCount = 0;
    bool anyDirectionalShadows = false;
};
} // namespace Nuvra
