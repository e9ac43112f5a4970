#pragma once
// The toolkit drawn by the engine on Mesa's software rasteriser: a device,
// the built-in shaders, the engine draw backend in place of the recording
// one, and an orthographic camera looking along +z at the origin, one
// world unit either side of the centre vertically; a root whose active
// height is the target's height makes one UI unit one pixel.

#include "Kits/Kite/Render/KiteDrawBackend.h"
#include "Runtime/Shaders/InterimBuiltinShaders.h"
#include "Tests/Kits/Kite/KiteTestFixture.h"
#include "Tests/Runtime/GfxDevice/GLES/DeviceHelpersGLES.h"
#include "Tests/Support/RenderFixtureGLES.h"

#include <memory>

namespace Kite
{
class ToolkitRoot;
}

namespace Nuvra::KiteTests
{
class KiteRenderTest : public KiteTest
{
protected:
    KiteRenderTest(int32_t width, int32_t height) : m_Width(width), m_Height(height), m_Context{width, height, 3} {}
    void SetUp() override;
    void TearDown() override;
    // Engine objects a test made that hold device resources (shaders,
    // textures): destroyed after the scene, while the device still exists.
    virtual void DestroyDeviceObjects() {}

    // Clears to the colour (bytes), black by default.
    void MakeCamera(uint8_t red = 0, uint8_t green = 0, uint8_t blue = 0);
    // A root scaled so one UI unit is one pixel of the target.
    ::Kite::ToolkitRoot* MakeRoot(NuvraEngine::GameObject* rootObject);

    const int32_t m_Width;
    const int32_t m_Height;
    GLESRenderContext m_Context;
    std::unique_ptr<ScopedDeviceGLES> m_Device;
    InterimBuiltinShaders m_Builtins;
    BuiltinResourceQuery* m_PreviousBuiltins = nullptr;
    KiteDrawBackend* m_Engine = nullptr;
    KiteDrawBackend* m_Recording = nullptr;
    int32_t m_Camera = 0;
};
} // namespace Nuvra::KiteTests
