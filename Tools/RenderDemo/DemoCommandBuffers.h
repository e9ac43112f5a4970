#pragma once
// Command buffers for the render demo and the render tests, attached to the
// first-frame scene's camera: after the opaque objects a second cube in
// kTintColour drawn at kTintPosition, and before the image effects the
// camera's picture copied into a temporary and blitted back through the
// invert filter's material, so every pixel of the frame comes out inverted.
//
//   DemoCommandBuffers buffers;
//   if (!buffers.Build(scene, error)) ...
//   GetCameraRenderManager().RenderDisplayCameras(0);   // the picture with both buffers
//   buffers.Destroy();                                   // also on destruction
//
// Main thread only; the graphics device must exist before Build.

#include "Runtime/Core/Math/Vector3.h"
#include "Tools/RenderDemo/DemoImageFilters.h"
#include "Tools/RenderDemo/FirstFrameScene.h"

#include <string>

namespace Nuvra
{
class RenderingCommandBuffer;

class DemoCommandBuffers
{
public:
    static constexpr RGBA8Colour kTintColour{40, 220, 90, 255};
    static constexpr Vector3f kTintPosition{-1.4f, 0.9f, 5.0f};

    DemoCommandBuffers() = default;
    ~DemoCommandBuffers() { Destroy(); }
    DemoCommandBuffers(const DemoCommandBuffers&) = delete;
    DemoCommandBuffers& operator=(const DemoCommandBuffers&) = delete;

    // Makes both buffers and attaches them to the scene's camera; false with a message.
    bool Build(FirstFrameScene& scene, std::string& error);
    // Takes the buffers off the camera and drops them.
    void Destroy();

private:
    DemoImageFilters m_Filters;
    int32_t m_Camera = 0;
    RenderingCommandBuffer* m_Draw = nullptr;
    RenderingCommandBuffer* m_Grab = nullptr;
};
} // namespace Nuvra
