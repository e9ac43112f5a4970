#pragma once
// Render tests on Mesa's software rasteriser with no display: a context and
// a pbuffer of a given size through the shell's EGL glue, a read-back of the
// back buffer and a per-channel comparison with a tolerance.
//
//   GLESRenderContext context(32, 32);        // OpenGL ES 3 context, current
//   ASSERT_TRUE(context.IsValid());
//   ...draw...
//   EXPECT_TRUE(ComparePixels(context.ReadBackBuffer(), 32, 32, expected, 2, 0.0));
//
// Also here: a scoped command line (for "no-extensions", "force-clamped"),
// a scripted driver that answers the string and integer queries from a
// table, and a counting wrapper around the entry table.

#include "Classes/GLES/EGLContextGlue.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Nuvra
{
// Rasteriser threads of every render test: fixed, so runs are reproducible.
constexpr const char* kRenderTestRasterizerThreads = "2";

class GLESRenderContext
{
public:
    // renderingAPI 2 asks for OpenGL ES 2.0, otherwise 3.
    GLESRenderContext(int32_t width, int32_t height, int32_t renderingAPI = 3);
    ~GLESRenderContext();
    GLESRenderContext(const GLESRenderContext&) = delete;
    GLESRenderContext& operator=(const GLESRenderContext&) = delete;

    bool IsValid() const { return m_Valid; }
    EGLContextGlue& Glue() { return *m_Glue; }
    int32_t Width() const { return m_Width; }
    int32_t Height() const { return m_Height; }
    // The back buffer as RGBA8, bottom row first (GL's order).
    std::vector<uint8_t> ReadBackBuffer() const;

private:
    int32_t m_Width;
    int32_t m_Height;
    std::unique_ptr<EGLContextGlue> m_Glue;
    GLESContextGlue* m_PreviousGlue;
    bool m_Valid = false;
};

struct RGBA8
{
    uint8_t r, g, b, a;
};

// Compares RGBA8 pixels (bottom row first) with the expected colour of each
// pixel; a pixel differs when any channel is off by more than tolerance. At
// most maxDifferingShare of the pixels (edge pixels, say) may differ.
testing::AssertionResult ComparePixels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                       const std::function<RGBA8(int32_t x, int32_t y)>& expected, int32_t tolerance,
                                       double maxDifferingShare);

// The folder where render tests leave what they write ("RenderOutput" in the
// working directory, made when missing).
std::string GetRenderOutputFolder();

// Writes RGBA8 pixels (bottom row first) as "<test name>.png" in the render
// output folder, top row first as image viewers expect; a suffix names one
// of several images of a test ("<test name>.<suffix>.png").
testing::AssertionResult WriteRenderPNG(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                                        const std::string& suffix = std::string());

// Replaces the process's command line for a scope.
class ScopedCommandLine
{
public:
    explicit ScopedCommandLine(std::vector<std::string> arguments);
    ~ScopedCommandLine();

private:
    std::vector<std::string> m_Arguments;
    std::vector<const char*> m_Pointers;
    int m_SavedCount;
    const char* const* m_SavedVector;
};

// What a scripted driver answers. Integers not listed, and strings other than
// the four below, come from the real driver.
struct ScriptedDriverTable
{
    std::string vendor;
    std::string renderer;
    std::string version;
    // Absent: glGetString(GL_EXTENSIONS) answers null and no extension is listed.
    std::optional<std::vector<std::string>> extensions;
    std::map<uint32_t, int32_t> integers;
};

// Puts the table behind the API object's glGetString, glGetStringi and
// glGetIntegerv for the scope. One at a time.
class ScopedScriptedDriver
{
public:
    ScopedScriptedDriver(GLInterfaceGLES& api, ScriptedDriverTable table);
    ~ScopedScriptedDriver();

private:
    GLInterfaceGLES& m_Api;
    GLESFunctions m_Saved;
};

// Wraps every loaded entry of an API object in a counting thunk for the scope
// (null entries stay null). One at a time.
class CountingEntryTable
{
public:
    explicit CountingEntryTable(GLInterfaceGLES& api);
    ~CountingEntryTable();

    int64_t Count(int32_t functionIndex) const;
    int64_t Count(const char* name) const;
    int64_t Total() const;
    // The names called since the last Reset, in table order, with counts.
    std::string Describe() const;
    void Reset();

private:
    GLInterfaceGLES& m_Api;
    GLESFunctions m_Saved;
};
} // namespace Nuvra
