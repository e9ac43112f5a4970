#pragma once
// The internal-call bindings of the camera and the screen-space GUI
// elements, and the two rules the camera's pointer picks share.
//
//   InstallCameraBindings();      // before the scripting runtime starts
//
// Main thread only.

#include "Runtime/Core/Math/Vector3.h"

#include <cstdint>

namespace Nuvra
{
class Camera;

// Adds the camera and GUI element registrars to the bridge's list (once).
void InstallCameraBindings();
void RegisterCameraBindings();
void RegisterGUIElementBindings();

// False for a pick that cannot hit: a distance below single-precision
// epsilon (or NaN) or a direction not longer than 1e-5 (or NaN); else the
// unit direction.
bool CameraPickRay(const Vector3f& origin, const Vector3f& direction, float distance, Vector3f& unitDirection);
// The camera's culling mask AND its event mask, without the layer that
// ignores ray casts.
uint32_t CameraPickMask(const Camera& camera);
} // namespace Nuvra
