#pragma once
// The light-space frames of a directional light's cascades. Under stable
// fit each cascade covers the bounding sphere of its slice of the camera
// frustum, snapped to whole texels so the map does not shimmer as the
// camera moves; under close fit it covers only the part of the slice that
// lies over receivers, which spends every texel where shadows can land.
// Either way the cascade is deep enough for every caster and receiver.
//
//   DirectionalCascadeInput in = ...;   // camera, light axes, bounds, splits
//   ShadowCascade cascades[kMaxShadowCascades];
//   ComputeDirectionalCascades(in, cascades);

#include "Runtime/Core/Math/MinMaxAABB.h"
#include "Runtime/Lighting/Shadows/ShadowMapSetup.h"

namespace Nuvra
{
struct DirectionalCascadeInput
{
    Matrix4x4f cameraToWorld; // camera looking down its -Z
    float fieldOfView = 60.0f; // vertical, degrees
    float aspect = 1.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    float shadowDistance = 50.0f;
    bool stableFit = true; // the quality level's shadow projection is 1
    float stableFitOffset = 0.0f; // the shadow sphere's offset fraction
    float nearPlaneOffset = 0.0f; // quality shadowNearPlaneOffset
    MinMaxAABB casterBounds;
    MinMaxAABB receiverBounds;
    Vector3f lightRight{1.0f, 0.0f, 0.0f};
    Vector3f lightUp{0.0f, 1.0f, 0.0f};
    Vector3f lightForward{0.0f, 0.0f, 1.0f};
    ShadowCascadeSplits splits;
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
};

struct ShadowCascade
{
    bool valid = false;
    Matrix4x4f view;
    Matrix4x4f projection;
    Matrix4x4f worldToShadow; // before the atlas tile transform
    Vector3f sphereCenter;
    float sphereRadius = -1e9f;
    float texelSizeX = 0.0f;
    float texelSizeY = 0.0f;
    float splitNear = 0.0f;
    float splitFar = 0.0f;
    float nearClip = 0.1f;
    float farClip = 10.0f;
};

// The stable-fit offset fraction of a camera: 0.4 for orthographic ones,
// else (1 - fov/180) x 0.4 kept within 0..0.4.
float StableFitOffset(bool orthographic, float fieldOfView);

void ComputeDirectionalCascades(const DirectionalCascadeInput& in, ShadowCascade cascades[kMaxShadowCascades]);
} // namespace Nuvra
