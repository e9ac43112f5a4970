#pragma once
// The OpenGL ES device as the render tests make it: the factories
// registered, the rendering API chosen through the shell's seam, the device
// made by graphics start-up on a pbuffer of its own, and small helpers for
// programs, meshes and parameter buffers.

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GraphicsServices.h"
#include "Runtime/Shaders/GpuProgramParameters.h"
#include "Runtime/Shaders/VornishProgram.h"
#include "Tests/Support/RenderFixtureGLES.h"

#include <memory>
#include <string>
#include <vector>

namespace Nuvra
{
constexpr int32_t kDeviceTestSize = 32;

// The engine's and the graphics library's classes, registered once per
// test binary, for tests that make objects through their factories.
void RegisterGraphicsTestClassesOnce();

// Answers a fixed rendering API code (2: OpenGL ES 2.0, 3: OpenGL ES 3).
class FixedRenderingAPI final : public RenderingAPISource
{
public:
    explicit FixedRenderingAPI(int32_t api) : m_API(api) {}
    int32_t GetSelectedRenderingAPI() const override { return m_API; }

private:
    int32_t m_API;
};

// The level a rendering API code gives: 2 → 1 (ES 2.0), 3 → 2 (ES 3).
inline int32_t LevelForAPI(int32_t api)
{
    return api == 2 ? 1 : 2;
}

// A device created through CreateGraphicsDevice for the rendering API, the
// current device until the scope ends.
class ScopedDeviceGLES
{
public:
    explicit ScopedDeviceGLES(int32_t renderingAPI);
    ~ScopedDeviceGLES();
    // The OpenGL ES device; null when start-up made a device client.
    GfxDeviceGLES* Get() const { return dynamic_cast<GfxDeviceGLES*>(m_Device); }
    GfxDeviceGLES* operator->() const { return Get(); }
    // Destroys the device now (the context stays).
    void Destroy();

private:
    FixedRenderingAPI m_Source;
    RenderingAPISource* m_PreviousSource;
    GfxDevice* m_Device = nullptr;
};

// The GLSL texts of the test programs, for a level (1: GLSL ES 1.00, type
// 5; 2: "#version 300 es", type 4). Vertex colours; one texture; a colour
// uniform "_Color".
std::string VertexColorProgramText(int32_t level);
std::string TexturedProgramText(int32_t level);
std::string ColorUniformProgramText(int32_t level);
int32_t ProgramTypeForLevel(int32_t level);

// A program made through the device's creation path with its parameters.
struct TestProgram
{
    TestProgram() = default;
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;
    // Before the device goes: the program's GL objects are the device's.
    ~TestProgram() { delete program; }
    GpuProgram* program = nullptr;
    GpuProgramCreateOutput output;
    GlslGpuProgramGLES* GLSL() const { return static_cast<GlslGpuProgramGLES*>(program); }
};
std::unique_ptr<TestProgram> CreateTestProgram(GfxDevice& device, int32_t type, const std::string& text);
// Makes the program current with values from a property sheet, the way a
// pass is applied.
void ApplyProgram(GfxDevice& device, TestProgram& program, const ShaderPropertySheet& sheet);

// A vertex: position (3 floats), colour (4 bytes), texture coordinate (2 floats).
struct TestVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};
VertexChannelsLayout TestVertexLayout();

// A mesh of vertices and 16-bit indices in device buffers.
class TestMesh
{
public:
    TestMesh(GfxDevice& device, const std::vector<TestVertex>& vertices, const std::vector<uint16_t>& indices);
    ~TestMesh();
    // One triangle-list range over every index.
    void Draw(int32_t topology = kPrimitiveTriangles);
    VertexBuffer* Vertices() const { return m_Vertices; }
    IndexBuffer* Indices() const { return m_Indices; }
    VertexDeclaration* Declaration() const { return m_Declaration; }

private:
    GfxDevice& m_Device;
    VertexBuffer* m_Vertices;
    IndexBuffer* m_Indices;
    VertexDeclaration* m_Declaration;
    uint32_t m_IndexCount;
};

// A quad from (x0, y0) to (x1, y1) in clip space at depth z.
std::vector<TestVertex> Quad(float x0, float y0, float x1, float y1, float z, RGBA8 color, float uvScale = 1.0f);
std::vector<uint16_t> QuadIndices();
} // namespace Nuvra
