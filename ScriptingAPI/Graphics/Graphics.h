#pragma once
// Shaders and direct drawing as scripts see them: Shader.Find through the
// engine's shader name map; Graphics drawing meshes at once, GUI textures,
// blits between textures, and choosing the render target (a render
// texture, its buffers or null for the back buffer) and the random-write
// targets.
//
//   Shader* shader = Shader::Find(NewString("Legacy Shaders/Diffuse"));
//   Graphics::SetRenderTarget(target);             // null: the back buffer
//   Graphics::SetRenderTarget(target->get_colorBuffer(), target->get_depthBuffer());

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Object.h"

#include <cstdint>

namespace System
{
class String;
} // namespace System

namespace NuvraEngine
{
class Shader : public Object
{
    VORPEX_CLASS(Shader, Object)

    // Null when no shader has the name.
    static Shader* Find(System::String* name);
    // False for a shader this device cannot run (it shows the placeholder).
    bool get_isSupported();
    // Global keywords: on or off for every material.
    static void EnableKeyword(System::String* keyword);
    static void DisableKeyword(System::String* keyword);
    // The maximum LOD of shaders that set none of their own.
    static void set_globalMaximumLOD(int32_t lod);
    // The process-wide ID of a property name; -1 for null.
    static int32_t PropertyToID(System::String* name);
};
VORPEX_MANAGED_NAME(Shader, "NuvraEngine.Shader")

class ComputeBuffer;
class Material;
class Mesh;

// What the immediate-mode GUI hands Graphics::DrawTexture, by reference:
// the native reads the fields in this order.
struct InternalDrawTextureArguments
{
    VORPEX_VALUE_TYPE(InternalDrawTextureArguments)

    Rect screenRect;
    Texture* texture = nullptr;
    Rect sourceRect;
    int32_t leftBorder = 0;
    int32_t rightBorder = 0;
    int32_t topBorder = 0;
    int32_t bottomBorder = 0;
    Color32 color;
    Material* material = nullptr; // null: the engine's GUI-texture material
};
VORPEX_MANAGED_NAME(InternalDrawTextureArguments, "NuvraEngine.InternalDrawTextureArguments")

class Graphics : public System::Object
{
    VORPEX_CLASS(Graphics, System::Object)

    // With the pass the last Material::SetPass chose; every sub-mesh.
    static void DrawMeshNow(Mesh* mesh, Matrix4x4 matrix);
    // MeshTopology values; the buffer holds the draw's arguments.
    static void DrawProceduralIndirect(int32_t topology, ComputeBuffer* bufferWithArgs, int32_t argsOffset = 0);
    static void DrawTexture(InternalDrawTextureArguments& arguments);
    // Destination null: the back buffer. Pass -1: every pass in order.
    static void Blit(Texture* source, RenderTexture* dest);
    static void Blit(Texture* source, RenderTexture* dest, Material* material, int32_t pass = -1);
    static void BlitMultiTap(Texture* source, RenderTexture* dest, Material* material,
                             System::ArrayOf<Vector2>* offsets);
    static void SetRandomWriteTarget(int32_t index, ComputeBuffer* buffer);
    static void ClearRandomWriteTargets();

    static void SetRenderTarget(RenderTexture* texture);
    static void SetRenderTarget(RenderTexture* texture, int32_t mipLevel);
    static void SetRenderTarget(RenderTexture* texture, int32_t mipLevel, int32_t face);
    static void SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer);
    static void SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel);
    static void SetRenderTarget(RenderBuffer colorBuffer, RenderBuffer depthBuffer, int32_t mipLevel, int32_t face);

    // Internal calls.
    static void Internal_SetRTSimple(RenderBuffer& colorBuffer, RenderBuffer& depthBuffer, int32_t mipLevel,
                                     int32_t face);
    static void Internal_SetNullRT();
    static void Internal_DrawMeshNow2(Mesh* mesh, Matrix4x4 matrix, int32_t materialIndex);
    static void INTERNAL_CALL_Internal_DrawMeshNow2(Mesh* mesh, Matrix4x4& matrix, int32_t materialIndex);
    static void Internal_BlitMaterial(Texture* source, RenderTexture* dest, Material* material, int32_t pass,
                                      bool setRenderTarget);
    static void Internal_BlitMultiTap(Texture* source, RenderTexture* dest, Material* material,
                                      System::ArrayOf<Vector2>* offsets);
    static void Internal_SetRandomWriteTargetBuffer(int32_t index, ComputeBuffer* buffer);
};
VORPEX_MANAGED_NAME(Graphics, "NuvraEngine.Graphics")

void RegisterGraphicsApiClasses();
} // namespace NuvraEngine
