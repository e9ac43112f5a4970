// Native bodies of NuvraEngine.Graphics that draw at once: a mesh with the
// pass a script set last, procedural geometry from a buffer of arguments,
// GUI textures, blits and the random-write targets. Destroyed engine
// objects are passed on as null; the draws that need an input log or raise
// before any device call.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Camera/Blit.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderManager.h"
#include "Runtime/Camera/DrawGUITexture.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshDrawing.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/Bindings/SetPassRecord.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"

#include <cstring>

namespace Nuvra
{
namespace
{
// DrawMeshNow copies a matrix as raw bytes and BlitMultiTap reads an array of Vector2 in place, so
// these sizes have to match. The assertions compare sizes alone: a change in the order of the
// fields would still compile and would scramble the values.
static_assert(sizeof(NuvraEngine::Matrix4x4) == sizeof(Matrix4x4f));
static_assert(sizeof(NuvraEngine::Vector2) == sizeof(Vector2f));
static_assert(sizeof(NuvraEngine::Color32) == sizeof(ColorRGBA32));

// The cast checks nothing at run time, so T has to be the native class behind the wrapper. A null
// result stays null through the cast.
template <class T> T* NativeAs(ScriptingObjectPtr wrapper) { return static_cast<T*>(NativeOrNull(wrapper)); }

// The last two values are a size, not the far corner: x 10, y 20, width 100, height 50 go on as
// 10, 20, 100, 50.
Rectf ToRect(const NuvraEngine::Rect& rect) { return Rectf(rect.m_XMin, rect.m_YMin, rect.m_Width, rect.m_Height); }

// Draws with the pass set earlier, under a temporary view. Whatever can stop the call comes first,
// because the view and world are put back at the end of the normal path.
void Graphics_DrawMeshNow(NuvraEngine::Mesh* managed, NuvraEngine::Matrix4x4& matrix, int32_t materialIndex)
{
    const Vornish::SubProgram* pass = GetSetPassChannels();
    // The set-pass record holds an instance ID, not a pointer, so a material destroyed since then
    // shows up here as null. The pass pointer is dereferenced further down, after this check.
    if (ResolveInstanceId(GetSetPassMaterialID()) == nullptr)
    {
        ErrorString("DrawMesh requires material.SetPass before!");
        return;
    }
    // Resolved before the view is changed: a raise after that point would skip the two restoring
    // calls.
    Mesh& mesh = NativeReceiver<Mesh>(managed);
    Matrix4x4f world;
    // Copies the elements in the order they lie in memory, so both matrix types must store them in
    // the same order.
    std::memcpy(world.m_Data, &matrix, sizeof(world.m_Data));
    // The current camera's view while the mesh draws; the device's own view
    // and world come back afterwards.
    GfxDevice& device = GetGfxDevice();
    // These are copies by value, since the device's own matrices are overwritten before they are
    // needed again.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    // Without a current camera the draw uses the view the device already has.
    if (const Camera* camera = GetCameraRenderManager().GetCurrentCamera())
        device.SetViewMatrix(camera->GetWorldToCameraMatrix());
    // With no pass recorded, an empty ChannelAssigns is handed over: both masks are 0 and no slot
    // is fed.
    DrawMeshNow(pass != nullptr ? ChannelsOf(*pass) : ChannelAssigns(), mesh, world, materialIndex);
    // Setting the view resets the world, so the world comes back second.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void Graphics_DrawProceduralIndirect(int32_t topology, NuvraEngine::ComputeBuffer* buffer, int32_t argumentsOffset)
{
    // Covers a null wrapper as well as one that holds no native handle. The wrapper is tested
    // first because the second test reads through it.
    if (buffer == nullptr || buffer->m_NativeHandle == nullptr)
    {
        ErrorString("Graphics.DrawProceduralIndirect with null buffer");
        return;
    }
    // The topology is taken over by number, so the script enum and GfxPrimitiveType have to agree
    // value for value.
    DrawProceduralIndirect(static_cast<GfxPrimitiveType>(topology), ComputeBufferIDOf(buffer),
                           static_cast<uint32_t>(argumentsOffset));
}

void Graphics_DrawTexture(NuvraEngine::InternalDrawTextureArguments& arguments)
{
    // The colour is rebuilt channel by channel, so it doesn't depend on the order of the fields in
    // the script struct.
    const ColorRGBA32 color(arguments.color.r, arguments.color.g, arguments.color.b, arguments.color.a);
    DrawGUITexture(ToRect(arguments.screenRect), NativeAs<Texture>(arguments.texture), ToRect(arguments.sourceRect),
                   arguments.leftBorder, arguments.rightBorder, arguments.topBorder, arguments.bottomBorder, color,
                   NativeAs<Material>(arguments.material));
}

void Graphics_Blit(NuvraEngine::Texture* source, NuvraEngine::RenderTexture* destination)
{
    // Either pointer may be null here and is passed on unchecked, unlike the material in the two
    // variants below.
    Blit(NativeAs<Texture>(source), NativeAs<RenderTexture>(destination));
}

// Shared by both material blits, so a null wrapper and a destroyed material give the same argument
// exception.
Material& BlitMaterialOf(NuvraEngine::Material* managed)
{
    Material* material = NativeAs<Material>(managed);
    if (material == nullptr)
        RaiseArgumentException("material is null");
    // Relies on the raise above not returning, as the pointer is dereferenced here.
    return *material;
}

void Graphics_Internal_BlitMaterial(NuvraEngine::Texture* source, NuvraEngine::RenderTexture* destination,
                                    NuvraEngine::Material* material, int32_t pass, bool setRenderTarget)
{
    Material& blitMaterial = BlitMaterialOf(material);
    Blit(NativeAs<Texture>(source), NativeAs<RenderTexture>(destination), &blitMaterial, pass, setRenderTarget, -1,
         Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

void Graphics_Internal_BlitMultiTap(NuvraEngine::Texture* source, NuvraEngine::RenderTexture* destination,
                                    NuvraEngine::Material* material, System::ArrayOf<NuvraEngine::Vector2>* offsets)
{
    // The material is checked before the offsets, so when both are missing the exception names the
    // material.
    Material& blitMaterial = BlitMaterialOf(material);
    if (offsets == nullptr)
        RaiseArgumentException("offsets is null");
    const int32_t count = static_cast<int32_t>(offsets->GetLength());
    // An empty array has no element 0 to take the address of, so it becomes a null pointer with
    // count 0. Four offsets give count 4 and a pointer to the first, without a copy.
    const Vector2f* data = count > 0 ? reinterpret_cast<const Vector2f*>(&(*offsets)[0]) : nullptr;
    BlitMultiTap(NativeAs<Texture>(source), NativeAs<RenderTexture>(destination), &blitMaterial, data, count);
}

void Graphics_ClearRandomWriteTargets() { GetGfxDevice().ClearRandomWriteTargets(); }

void Graphics_Internal_SetRandomWriteTargetBuffer(int32_t index, NuvraEngine::ComputeBuffer* buffer)
{
    // The same test as in DrawProceduralIndirect, but here it raises instead of logging.
    if (buffer == nullptr || buffer->m_NativeHandle == nullptr)
        RaiseNullReferenceException("GetRef");
    GetGfxDevice().SetRandomWriteTargetBuffer(index, ComputeBufferIDOf(buffer));
}
} // namespace

// One of the registrars that InstallGraphicsBindings hands over.
void RegisterGraphicsDrawBindings()
{
    // The string is the key of the binding and must match the script side to the letter, prefix
    // and trailing digit included; the name of the C++ function plays no part.
    RegisterInternalCall("NuvraEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2", &Graphics_DrawMeshNow);
    RegisterInternalCall("NuvraEngine.Graphics::DrawProceduralIndirect", &Graphics_DrawProceduralIndirect);
    RegisterInternalCall("NuvraEngine.Graphics::DrawTexture", &Graphics_DrawTexture);
    RegisterInternalCall("NuvraEngine.Graphics::Blit", &Graphics_Blit);
    RegisterInternalCall("NuvraEngine.Graphics::Internal_BlitMaterial", &Graphics_Internal_BlitMaterial);
    RegisterInternalCall("NuvraEngine.Graphics::Internal_BlitMultiTap", &Graphics_Internal_BlitMultiTap);
    RegisterInternalCall("NuvraEngine.Graphics::ClearRandomWriteTargets", &Graphics_ClearRandomWriteTargets);
    RegisterInternalCall("NuvraEngine.Graphics::Internal_SetRandomWriteTargetBuffer",
                         &Graphics_Internal_SetRandomWriteTargetBuffer);
}
} // namespace Nuvra
