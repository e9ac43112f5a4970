/*
 * Copies a texture to the current render target with one oversized triangle and a small program
 * whose text is put together per API level. Build makes the program, two buffers and four state
 * objects; Draw binds them and issues the draw, while DrawFull and DrawRect work out the texture
 * rectangle and hand it to Draw. A single heap helper is shared by the callers of
 * GetBlitHelperGLES and lives until ReleaseBlitHelperGLES, after which references to it are dead.
 */
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"

#include <cstdint>

namespace Nuvra
{
namespace
{
// One triangle of (x, y, u, v) whose visible part has coordinates 0 to 1.
const float kBlitVertices[12] = {-1.0f, 3.0f, 0.0f, 2.0f, -1.0f, -1.0f, 0.0f, 0.0f, 3.0f, -1.0f, 2.0f, 0.0f};
const uint16_t kBlitIndices[3] = {0, 1, 2};

// GLSL wants the version directive ahead of every other token, so both text builders put this
// result first.
const char* VersionLine(int32_t apiLevel)
{
    if (apiLevel == 1)
        return "";
    if (apiLevel >= 2 && apiLevel <= 4)
        return "#version 300 es";
    return "#version 150";
}

const char* DefineBlock(int32_t apiLevel)
{
    // Level 1 writes the built-in gl_FragColor and defines no DECLARE_FRAG_COLOR, so the #ifdef in
    // the fragment text drops the output declaration there.
    if (apiLevel == 1)
        return "#define ATTRIBUTE_IN attribute\n#define VARYING_IN varying\n#define VARYING_OUT varying\n"
               "#define FRAG_COLOR gl_FragColor\n#define SAMPLE_TEXTURE_2D texture2D\n";
    return "#define ATTRIBUTE_IN in\n#define VARYING_IN in\n#define VARYING_OUT out\n"
           "#define DECLARE_FRAG_COLOR out vec4 fragColor\n#define FRAG_COLOR fragColor\n"
           "#define SAMPLE_TEXTURE_2D texture\n";
}

BlitProgramGLES* gBlitHelper = nullptr;
} // namespace

// The uniform holds the offset in xy and the scale in zw: offset 0.25 with scale 0.5 maps the
// visible 0 to 1 onto 0.25 to 0.75, and the corner at 2 reaches 1.25 outside the viewport.
std::string GetBlitVertexTextGLES(int32_t apiLevel)
{
    return std::string(
        FormatString(
            "%s\n%s\nprecision highp float;\nATTRIBUTE_IN vec4 vertex;\nuniform vec4 uvOffsetAndScale;\n"
            "VARYING_OUT vec2 texCoord;\nvoid main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n"
            "    texCoord = vertex.zw * uvOffsetAndScale.zw + uvOffsetAndScale.xy;\n}\n",
            VersionLine(apiLevel), DefineBlock(apiLevel))
            .c_str());
}

std::string GetBlitFragmentTextGLES(int32_t apiLevel, int32_t alphaMode, bool sRGB)
{
    // step picks the straight segment below 0.00313 and the power curve from there on: 0.002
    // becomes 0.0258, and 1.0 stays 1.0.
    const char* helper =
        sRGB ? "vec3 LinearToSRGB(vec3 c)\n{\n    return mix(c * 12.92, pow(c, vec3(0.41666)) * 1.055 - "
               "vec3(0.055), step(vec3(0.003130), c));\n}\n"
             : "";
    const char* colour =
        sRGB ? (alphaMode == 0 ? "vec4(LinearToSRGB(c.rgb), 1.0)" : "vec4(LinearToSRGB(c.rgb), c.a)")
             : (alphaMode == 0 ? "vec4(c.rgb, 1.0)" : "c");
    return std::string(
        FormatString(
            "%s\n%s\nprecision mediump float;\nVARYING_IN vec2 texCoord;\n#ifdef DECLARE_FRAG_COLOR\n"
            "    DECLARE_FRAG_COLOR;\n#endif\nuniform sampler2D tex;\n%svoid main()\n{\n"
            "    vec4 c = SAMPLE_TEXTURE_2D(tex, texCoord);\n    FRAG_COLOR = %s;\n}\n",
            VersionLine(apiLevel), DefineBlock(apiLevel), helper, colour)
            .c_str());
}

bool BlitProgramGLES::Build(GLInterfaceGLES& api, GfxDevice& device, int32_t alphaMode, bool sRGB)
{
    // Later calls end here, so alphaMode and sRGB count only in the call that builds; another
    // variant needs its own object or a Release first.
    if (m_Program != 0)
        return true;
    uint32_t vertex = api.CreateShader(kGLESVertexShader, GetBlitVertexTextGLES(api.apiLevel).c_str());
    uint32_t fragment =
        api.CreateShader(kGLESFragmentShader, GetBlitFragmentTextGLES(api.apiLevel, alphaMode, sRGB).c_str());
    m_Program = api.CreateProgram(vertex, 0, 0, 0, fragment);
    // An attribute binding takes effect at the next link, so it must come before LinkProgram; Draw
    // feeds attribute 0.
    GLES_CALL(api, glBindAttribLocation)(m_Program, 0, "vertex");
    api.LinkProgram(m_Program);
    api.DeleteShader(vertex);
    api.DeleteShader(fragment);
    // IsBuilt and the tests below take 0 as no program, so a stale name is turned into 0.
    if (m_Program == kGLESStale)
        m_Program = 0;

    m_TextureLocation = GLES_CALL(api, glGetUniformLocation)(m_Program, "tex");
    m_UVLocation = GLES_CALL(api, glGetUniformLocation)(m_Program, "uvOffsetAndScale");
    if (m_Program != 0)
    {
        m_VertexBuffer =
            api.CreateBuffer(kGLESArrayBuffer, sizeof(kBlitVertices), kBlitVertices, GL_STATIC_DRAW);
        m_IndexBuffer =
            api.CreateBuffer(kGLESElementArrayBuffer, sizeof(kBlitIndices), kBlitIndices, GL_STATIC_DRAW);
    }

    GfxDepthState depth;
    depth.m_DepthWrite = false;
    depth.m_DepthFunction = 0; // comparison disabled
    GfxRasterState raster;
    raster.m_CullMode = 0;
    m_Blend = device.CreateBlendState(GfxBlendState());
    m_Depth = device.CreateDepthState(depth);
    m_Stencil = device.CreateStencilState(GfxStencilState());
    m_Raster = device.CreateRasterState(raster);
    return m_Program != 0;
}

void BlitProgramGLES::Release(GLInterfaceGLES& api)
{
    if (m_Program != 0)
        api.DeleteProgram(m_Program);
    // DeleteBuffer ignores 0, so an object that was never built can be released; the reset that
    // follows lets Build run again.
    api.DeleteBuffer(m_VertexBuffer);
    api.DeleteBuffer(m_IndexBuffer);
    *this = BlitProgramGLES();
}

void BlitProgramGLES::Draw(GLInterfaceGLES& api, GfxDevice& device, DeviceStateGLES& state, TextureID texture,
                           const float uvOffsetAndScale[4])
{
    // A texture the map does not know would sample texture 0 unnoticed.
    const auto glTexture =
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NativeTextureMap::Find(texture)));
    if (glTexture == 0)
    {
        ErrorString(FormatString("Blit of texture %u skipped: it has no GL texture", texture).c_str());
        return;
    }
    // glUniform calls write to the current program, so it is set before them. Draw leaves its
    // program and state objects in place; callers set their own afterwards.
    DeviceSetProgram(api, state, m_Program, false, 0);
    api.SetVertexAttrib(0, m_VertexBuffer, kGLESAttribFloat, 4, 0, 0, 0);
    api.BindElementArrayBuffer(m_IndexBuffer);
    DeviceSetTexture(api, state, glTexture, kTexDim2D, 0, kDeviceSamplerKindNone);
    GLES_CALL(api, glUniform1i)(m_TextureLocation, 0);
    GLES_CALL(api, glUniform4fv)(m_UVLocation, 1, uvOffsetAndScale);
    device.SetBlendState(m_Blend);
    device.SetDepthState(m_Depth);
    device.SetStencilState(m_Stencil, 0);
    device.SetRasterState(m_Raster);
    api.DrawElements(0, 0, 3, 0, 1);
    api.BindElementArrayBuffer(0);
}

void BlitProgramGLES::DrawFull(GLInterfaceGLES& api, GfxDevice& device, DeviceStateGLES& state,
                               TextureID texture)
{
    const float full[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Draw(api, device, state, texture, full);
}

void BlitProgramGLES::DrawRect(GLInterfaceGLES& api, GfxDevice& device, DeviceStateGLES& state,
                               int32_t textureWidth, int32_t textureHeight, TextureID texture,
                               const RectInt& source, const RectInt& destination)
{
    const auto width = static_cast<float>(textureWidth);
    const auto height = static_cast<float>(textureHeight);
    // Pixels become fractions of the texture, so neither size may be 0: x 64 and width 128 in a
    // texture 256 wide give offset 0.25 and scale 0.5.
    const float uv[4] = {static_cast<float>(source.x) / width, static_cast<float>(source.y) / height,
                         static_cast<float>(source.width) / width,
                         static_cast<float>(source.height) / height};
    // The viewport places the destination and the scissor would cut it, so both are saved here and
    // put back after Draw, even when Draw skips the texture.
    const bool scissor = device.IsScissorEnabled();
    const RectInt scissorRect = device.GetScissorRect();
    const RectInt viewport = device.GetViewport();
    device.SetViewport(destination);
    device.DisableScissor();
    Draw(api, device, state, texture, uv);
    device.SetViewport(viewport);
    if (scissor)
        device.SetScissorRect(scissorRect);
}

BlitProgramGLES& GetBlitHelperGLES(GLInterfaceGLES& api, GfxDevice& device)
{
    if (gBlitHelper == nullptr)
        gBlitHelper = NUVRA_NEW(BlitProgramGLES, kMemGfxDevice)();
    // Build returns at once when the program exists; after a failed build the next request tries
    // again.
    gBlitHelper->Build(api, device, 1, false);
    return *gBlitHelper;
}

void ReleaseBlitHelperGLES(GLInterfaceGLES& api)
{
    if (gBlitHelper == nullptr)
        return;
    gBlitHelper->Release(api);
    NUVRA_DELETE(gBlitHelper, kMemGfxDevice);
    gBlitHelper = nullptr;
}
} // namespace Nuvra
