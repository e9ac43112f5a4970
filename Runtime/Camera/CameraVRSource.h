#pragma once
// What cameras ask of the VR device. The device lives in the player, above
// the graphics library, so the player installs a source answering from its
// current device; until then there is no VR (no stereo, identity eyes).
//
//   SetCameraVRSource(&playerVR);                 // player start-up
//   if (camera.IsStereoEnabled()) camera.RenderStereo(flags);
//
// Main thread only.

#include "Runtime/Core/Math/Matrix4x4.h"

#include <cstdint>

namespace Nuvra
{
class Camera;

class CameraVRSource
{
public:
    virtual ~CameraVRSource() = default;
    // A device exists (it may still render in mono).
    virtual bool HasDevice() { return false; }
    // The device's stereo output is on.
    virtual bool IsStereoRendering() { return false; }
    virtual void SetupCamera(Camera&) {}
    virtual void OnCameraRendered() {}
    // Eye 0 (left) or 1 (right) becomes the render target eye.
    virtual void SetStereoTarget(int32_t) {}
    virtual void AfterEyeRender() {}
    virtual Matrix4x4f GetEyeViewMatrix(int32_t);
    virtual Matrix4x4f GetEyeProjectionMatrix(int32_t);
    // One view and projection covering both eyes; false: cull per eye.
    virtual bool GetCullingParameters(Camera&, Matrix4x4f& /*view*/, Matrix4x4f& /*projection*/) { return false; }
    virtual bool OverridesFieldOfView() { return false; }
    virtual float GetFieldOfView() { return 60.0f; }
    virtual bool OverridesAspect() { return false; }
    virtual float GetAspect() { return 1.0f; }
    virtual bool OverridesStereoSeparation() { return false; }
    virtual float GetStereoSeparation() { return 0.064f; }
};

CameraVRSource& GetCameraVRSource();
// Null: back to no VR; answers the one it replaces.
CameraVRSource* SetCameraVRSource(CameraVRSource* source);
} // namespace Nuvra
