#pragma once
// Skybox: the sky a camera draws where its opaque objects left the frame,
// as a six-sided sky (one pass per face of the sky cube) or a sky material
// whose passes all draw the sky sphere. The sky sits at the camera, scaled
// far beyond the far plane, under a projection with an infinite far plane
// that puts every sky fragment just in front of it.
//
//   DrawSky(camera.GetSkyboxMaterial(), camera);      // after the opaque queue
//   const SkyMatrices m = ComputeSkyMatrices(camera); // what DrawSky sets
//
// Main thread only (render loop).

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

#include <cstdint>

namespace Nuvra
{
class Camera;
class Material;

struct SkyMatrices
{
    Matrix4x4f m_World;
    Matrix4x4f m_Projection;
    float m_NearSky = 0.0f;
};

// The sky's world matrix (at the camera, scaled to 10 x far) and projection
// (the camera's with a near plane a hundredth of its own, far at infinity).
SkyMatrices ComputeSkyMatrices(const Camera& camera);
// True when the material draws face by face: exactly six passes.
bool IsSixSidedSky(const Material& material);
// Draws the sky for the camera with the device's world, view and
// projection restored afterwards; nothing for a null material.
void DrawSky(Material* material, const Camera& camera);
// The sun's direction and colour as sky shaders read them, no vertex
// lights and a zero probe.
void SetSkySunParams();
// Towards the render settings' sun, (0, 0, -1) without one; w is 0.
Vector4f GetSkySunDirection();
// One face (0-5) of a six-sided sky with the material's pass of that index.
void DrawSkyFace(Material& material, int32_t face);
// Every sky pass of the material on the sky sphere.
void DrawSkyMesh(Material& material);
} // namespace Nuvra
