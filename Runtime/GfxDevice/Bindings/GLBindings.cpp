// Native bodies of NuvraEngine.GL and NuvraEngine.Gizmos. GL drives the
// current device's immediate mode and matrices; PushMatrix and PopMatrix
// keep three stacks of their own (view, world, projection), each sixteen
// deep with the identity in slot 0, so at most fifteen pushes can be
// outstanding. Overflow and underflow only log. Gizmos are editor drawing
// aids: every call returns at once in the player.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ForwardLighting.h"
#include "Runtime/Camera/ProjectionUtilities.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/Bindings/SetPassRecord.h"
#include "Runtime/Textures/RenderTargetClear.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// Matrices cross between the managed and native types as raw bytes, so a difference in size has to
// stop the build. The order of the elements is not checked here and must agree as well.
static_assert(sizeof(NuvraEngine::Matrix4x4) == sizeof(Matrix4x4f));
static_assert(sizeof(NuvraEngine::Color) == sizeof(ColorRGBA));

Matrix4x4f ToMatrix(const NuvraEngine::Matrix4x4& matrix)
{
    Matrix4x4f out;
    std::memcpy(out.m_Data, &matrix, sizeof(out.m_Data));
    return out;
}

// Slot count - 1 takes the push; the top after a pop is then the matrix
// its matching push stored.
class MatrixStack
{
public:
    static constexpr int kDepth = 16;

    // Gives Top a defined value before the first push; that push then overwrites slot 0.
    MatrixStack() { m_Slots[0].SetIdentity(); }

    void Push(const Matrix4x4f& matrix)
    {
        // The count starts at 1, so the fifteenth push brings it to 16 and the next one is refused
        // with nothing stored.
        if (m_Count >= kDepth)
        {
            ErrorString("Matrix stack full depth reached");
            return;
        }
        // Pushing A fills slot 0 and makes the count 2; pushing B fills slot 1 and makes it 3. One
        // pop brings the count to 2 and Top to B, a second brings it to 1 and Top to A.
        m_Slots[m_Count - 1] = matrix;
        ++m_Count;
    }
    void Pop()
    {
        // The count never falls below 1, which keeps the index in Top from going negative.
        if (m_Count <= 1)
        {
            ErrorString("Matrix stack empty");
            return;
        }
        --m_Count;
    }
    // Meant to be read right after a Pop. After a Push it names the slot the next push will fill,
    // not the matrix just stored.
    const Matrix4x4f& Top() const { return m_Slots[m_Count - 1]; }

private:
    Matrix4x4f m_Slots[kDepth];
    int m_Count = 1;
};

// The three are pushed and popped together, so their counts stay equal and one script-level pop
// restores a matching set.
struct MatrixStacks
{
    MatrixStack m_World;
    MatrixStack m_View;
    MatrixStack m_Projection;
};

// Built on first use and shared by every caller in the process. Nothing here resets it between
// frames, so a push without its pop keeps its slot.
MatrixStacks& GetMatrixStacks()
{
    static MatrixStacks stacks;
    return stacks;
}

void GL_Vertex3(float x, float y, float z) { GetGfxDevice().ImmediateVertex(x, y, z); }
void GL_Color(NuvraEngine::Color& color) { GetGfxDevice().ImmediateColor(color.r, color.g, color.b, color.a); }
// The two-component forms pass 0 as the third coordinate.
void GL_TexCoord2(float x, float y) { GetGfxDevice().ImmediateTexCoordAll(x, y, 0.0f); }
void GL_MultiTexCoord2(int32_t unit, float x, float y) { GetGfxDevice().ImmediateTexCoord(unit, x, y, 0.0f); }

void GL_Begin(int32_t mode)
{
    // Left unset because each valid mode assigns it and the default case raises before it could be
    // read.
    GfxPrimitiveType primitive;
    switch (mode)
    {
    case NuvraEngine::GL::LINES: primitive = kPrimitiveLines; break;
    case NuvraEngine::GL::TRIANGLES: primitive = kPrimitiveTriangles; break;
    case NuvraEngine::GL::TRIANGLE_STRIP: primitive = kPrimitiveTriangleStrip; break;
    case NuvraEngine::GL::QUADS: primitive = kPrimitiveQuads; break;
    default: RaiseNuvraException("Invalid mode for GL.Begin");
    }
    // The channels of the pass a script set last; every channel without one.
    if (const Vornish::SubProgram* program = GetSetPassChannels())
    {
        // The device receives the address of this local, so the mask is valid only during the
        // ImmediateBegin call.
        const uint32_t channels = ChannelsOf(*program).GetChannelMask();
        GetGfxDevice().ImmediateBegin(static_cast<int32_t>(primitive), &channels);
    }
    else
        GetGfxDevice().ImmediateBegin(static_cast<int32_t>(primitive), nullptr);
}

void GL_End() { GetGfxDevice().ImmediateEnd(); }
void GL_LoadOrtho() { SetupFullscreenOrthoProjection(false, GetGfxDevice(), -1.0f, 100.0f); }
void GL_LoadProjectionMatrix(NuvraEngine::Matrix4x4& matrix) { GetGfxDevice().SetProjectionMatrix(ToMatrix(matrix)); }
// Only the view matrix is reset; the world and projection matrices stay as they were.
void GL_LoadIdentity() { GetGfxDevice().SetViewMatrix(Matrix4x4f().SetIdentity()); }

// Saves copies and leaves the device's matrices in force, so drawing after the push is unchanged
// until the script loads something else.
void GL_PushMatrix()
{
    GfxDevice& device = GetGfxDevice();
    MatrixStacks& stacks = GetMatrixStacks();
    stacks.m_View.Push(device.GetViewMatrix());
    stacks.m_World.Push(device.GetWorldMatrix());
    stacks.m_Projection.Push(device.GetProjectionMatrix());
}

void GL_PopMatrix()
{
    GfxDevice& device = GetGfxDevice();
    MatrixStacks& stacks = GetMatrixStacks();
    // All three pops come before the reads, since Top gives the saved matrix only once the count
    // has gone down. An unmatched pop logs and still applies slot 0: the identity if nothing was
    // ever pushed, otherwise the last matrix stored there.
    stacks.m_World.Pop();
    stacks.m_View.Pop();
    stacks.m_Projection.Pop();
    device.SetViewMatrix(stacks.m_View.Top());
    device.SetWorldMatrix(stacks.m_World.Top());
    device.SetProjectionMatrix(stacks.m_Projection.Top());
}

void GL_GetGPUProjectionMatrix(NuvraEngine::Matrix4x4& projection, bool renderIntoTexture,
                               NuvraEngine::Matrix4x4& result)
{
    // The work is done on a copy and written out at the end, so projection and result may be the
    // same object.
    Matrix4x4f matrix = ToMatrix(projection);
    const bool convention = GetGraphicsCaps().usesMinusOneToOneDepth;
    // The last argument is true only when the caps flag is off and the caller renders into a
    // texture; with the flag on, renderIntoTexture makes no difference.
    GetRealGfxDevice().CalculateDeviceProjectionMatrix(matrix, convention, !convention && renderIntoTexture);
    std::memcpy(&result, matrix.m_Data, sizeof(result));
}

void GL_Internal_Clear(bool clearDepth, bool clearColor, NuvraEngine::Color& color, float depth)
{
    // Starts from everything and takes away what was not asked for. Stencil follows clearDepth, so
    // a script that clears only colour keeps both depth and stencil.
    uint32_t flags = kGfxClearAll;
    if (!clearColor)
        flags &= ~kGfxClearColor;
    if (!clearDepth)
        flags &= ~(kGfxClearDepth | kGfxClearStencil);
    ClearRenderTarget(flags, ColorRGBA(color.r, color.g, color.b, color.a), depth, 0);
}

// A camera without a sky leaves the target and the device's matrices as
// they were: the script clears with a colour then. Otherwise the sky is
// drawn whatever the camera's own clear flags say, since the script asked
// for it; the projection uses the camera's own near plane and the frustum
// planes follow, so immediate drawing after the call culls against them.
void GL_ClearWithSkybox(bool clearDepth, NuvraEngine::Camera* managed)
{
    Camera* camera = static_cast<Camera*>(NativeOrNull(managed));
    if (camera == nullptr)
        return;
    Material* sky = camera->GetSkyboxMaterial();
    if (sky == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Both matrices must be set before the planes are updated, because that call is given nothing
    // but the device to work from. They stay on the device after the return, so a script that
    // wants its own back pushes before this call and pops after it.
    device.SetProjectionMatrix(camera->GetProjectionMatrixForNear(camera->GetNear()));
    device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    UpdateDeviceFrustumPlanes(device);
    // The clear comes before the sky is drawn, so it cannot disturb what the sky leaves in the
    // depth buffer. The colour passed is a filler, as the colour flag is not among those given.
    if (clearDepth)
        ClearRenderTarget(kGfxClearDepth | kGfxClearStencil, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
    GetForwardLighting().DrawSkybox(*sky, *camera);
}

void GL_IssuePluginEventInternal(void* callback, int32_t eventID)
{
    // The script hands over a bare address and the cast checks nothing, so it must be a function
    // with the signature of PluginEventCallback.
    GetGfxDevice().InvokePluginEvent(reinterpret_cast<PluginEventCallback>(callback), eventID);
}

// These bodies are empty but still registered below, so that scripts calling them find a native to
// run.
void Gizmos_DrawLine(NuvraEngine::Vector3&, NuvraEngine::Vector3&) {}
void Gizmos_DrawSphere(NuvraEngine::Vector3&, float) {}
void Gizmos_DrawCube(NuvraEngine::Vector3&, NuvraEngine::Vector3&) {}
void Gizmos_DrawIcon(NuvraEngine::Vector3&, System::String*, bool) {}
void Gizmos_set_color(NuvraEngine::Color&) {}
void Gizmos_set_matrix(NuvraEngine::Matrix4x4&) {}
} // namespace

void RegisterGLBindings()
{
    // Natives that take a managed struct by reference are registered under an INTERNAL_ name;
    // those taking plain values or object pointers use the method's own name. A new entry has to
    // follow the same split.
    RegisterInternalCall("NuvraEngine.GL::Vertex3", &GL_Vertex3);
    RegisterInternalCall("NuvraEngine.GL::INTERNAL_CALL_Color", &GL_Color);
    RegisterInternalCall("NuvraEngine.GL::TexCoord2", &GL_TexCoord2);
    RegisterInternalCall("NuvraEngine.GL::MultiTexCoord2", &GL_MultiTexCoord2);
    RegisterInternalCall("NuvraEngine.GL::Begin", &GL_Begin);
    RegisterInternalCall("NuvraEngine.GL::End", &GL_End);
    RegisterInternalCall("NuvraEngine.GL::LoadOrtho", &GL_LoadOrtho);
    RegisterInternalCall("NuvraEngine.GL::INTERNAL_CALL_LoadProjectionMatrix", &GL_LoadProjectionMatrix);
    RegisterInternalCall("NuvraEngine.GL::LoadIdentity", &GL_LoadIdentity);
    RegisterInternalCall("NuvraEngine.GL::PushMatrix", &GL_PushMatrix);
    RegisterInternalCall("NuvraEngine.GL::PopMatrix", &GL_PopMatrix);
    RegisterInternalCall("NuvraEngine.GL::INTERNAL_CALL_GetGPUProjectionMatrix", &GL_GetGPUProjectionMatrix);
    RegisterInternalCall("NuvraEngine.GL::INTERNAL_CALL_Internal_Clear", &GL_Internal_Clear);
    RegisterInternalCall("NuvraEngine.GL::ClearWithSkybox", &GL_ClearWithSkybox);
    RegisterInternalCall("NuvraEngine.GL::IssuePluginEventInternal", &GL_IssuePluginEventInternal);

    RegisterInternalCall("NuvraEngine.Gizmos::INTERNAL_CALL_DrawLine", &Gizmos_DrawLine);
    // The wire and solid forms can share one body because neither draws anything.
    RegisterInternalCall("NuvraEngine.Gizmos::INTERNAL_CALL_DrawWireSphere", &Gizmos_DrawSphere);
    RegisterInternalCall("NuvraEngine.Gizmos::INTERNAL_CALL_DrawSphere", &Gizmos_DrawSphere);
    RegisterInternalCall("NuvraEngine.Gizmos::INTERNAL_CALL_DrawWireCube", &Gizmos_DrawCube);
    RegisterInternalCall("NuvraEngine.Gizmos::INTERNAL_CALL_DrawCube", &Gizmos_DrawCube);
    RegisterInternalCall("NuvraEngine.Gizmos::INTERNAL_CALL_DrawIcon", &Gizmos_DrawIcon);
    RegisterInternalCall("NuvraEngine.Gizmos::INTERNAL_set_color", &Gizmos_set_color);
    RegisterInternalCall("NuvraEngine.Gizmos::INTERNAL_set_matrix", &Gizmos_set_matrix);
}
} // namespace Nuvra
