#pragma once
// Small drawing helpers of the GLES layer's render tests: a program that
// paints a constant green, and a quad over the left half of the target
// drawn through the layer's cached setters.

#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Tests/Support/RenderFixtureGLES.h"

namespace Nuvra
{
constexpr int32_t kRenderTestSize = 32;
constexpr RGBA8 kRenderRed = {255, 0, 0, 255};
constexpr RGBA8 kRenderGreen = {0, 255, 0, 255};

// Init at the level, then the context's default state.
void InitAndReset(GLInterfaceGLES& api, int32_t level);
// A linked program painting green (GLSL ES 1.00 at level 1, 3.00 above);
// 0 when it failed.
uint32_t BuildGreenProgram(GLInterfaceGLES& api, int32_t level);
// Clears red, then draws the left half green. The buffer is deleted after.
void DrawLeftHalfGreen(GLInterfaceGLES& api, uint32_t program);
// The target shows the left half green and the right half red.
testing::AssertionResult ShowsLeftHalfGreen(const GLESRenderContext& context);
} // namespace Nuvra
