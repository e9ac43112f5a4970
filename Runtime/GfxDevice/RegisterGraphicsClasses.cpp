/*
 * Connects the graphics classes to a class registry by handing over, for each one, its class ID
 * and the addresses of its static callbacks. The overload that takes a registry does the work, and
 * the one without arguments applies it to the global registry. After the classes, three installers
 * set up texture queries, render texture startup and billboard shader properties, which do not go
 * through the registry argument. The registry must have these callbacks before it initializes its
 * classes, so a new graphics class needs its line here first.
 */
#include "Runtime/GfxDevice/RegisterGraphicsClasses.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Meshes/BillboardParams.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SpriteRenderer.h"
#include "Runtime/Meshes/TrailRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Procedural/SubstanceArchive.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/Texture3D.h"

namespace Nuvra
{
// The device interface and the shader values are not objects; the graphics
// classes (textures, meshes, shaders, cameras) add their registration
// callbacks here as they land.
void RegisterGraphicsClasses(ClassRegistry& registry)
{
    // The arguments are matched by position: the class ID, RegisterClass, then the optional
    // InitializeClass, a fourth slot that is null for every class here, and CleanupClass last. A
    // null means the class has no such step. The ID and the callbacks on a line must name the same
    // class, because a mix-up would still compile.
    registry.SetClassRegistrationCallback(Texture::kClassID, &Texture::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(Texture2D::kClassID, &Texture2D::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(Cubemap::kClassID, &Cubemap::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(Texture3D::kClassID, &Texture3D::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(Material::kClassID, &Material::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(Shader::kClassID, &Shader::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(ScriptMapper::kClassID, &ScriptMapper::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(CGProgram::kClassID, &CGProgram::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(Mesh::kClassID, &Mesh::RegisterClass, nullptr, nullptr, nullptr);
    // A class with static setup and teardown fills the third and fifth slots. Swapping the two
    // would run cleanup at startup, and the compiler may not notice if both have the same
    // signature.
    registry.SetClassRegistrationCallback(Renderer::kClassID, &Renderer::RegisterClass, &Renderer::InitializeClass,
                                          nullptr, &Renderer::CleanupClass);
    // The optional slots are independent. MeshRenderer and MeshFilter have an initializer and no
    // cleanup, while GUILayer and GUITexture further down have a cleanup and no initializer.
    registry.SetClassRegistrationCallback(MeshRenderer::kClassID, &MeshRenderer::RegisterClass,
                                          &MeshRenderer::InitializeClass, nullptr, nullptr);
    registry.SetClassRegistrationCallback(MeshFilter::kClassID, &MeshFilter::RegisterClass,
                                          &MeshFilter::InitializeClass, nullptr, nullptr);
    registry.SetClassRegistrationCallback(SkinnedMeshRenderer::kClassID, &SkinnedMeshRenderer::RegisterClass,
                                          &SkinnedMeshRenderer::InitializeClass, nullptr,
                                          &SkinnedMeshRenderer::CleanupClass);
    registry.SetClassRegistrationCallback(Camera::kClassID, &Camera::RegisterClass, &Camera::InitializeClass, nullptr,
                                          &Camera::CleanupClass);
    registry.SetClassRegistrationCallback(RenderTexture::kClassID, &RenderTexture::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(Sprite::kClassID, &Sprite::RegisterClass, nullptr, nullptr, nullptr);
    registry.SetClassRegistrationCallback(SpriteRenderer::kClassID, &SpriteRenderer::RegisterClass,
                                          &SpriteRenderer::InitializeClass, nullptr, &SpriteRenderer::CleanupClass);
    registry.SetClassRegistrationCallback(TrailRenderer::kClassID, &TrailRenderer::RegisterClass,
                                          &TrailRenderer::InitializeClass, nullptr, &TrailRenderer::CleanupClass);
    registry.SetClassRegistrationCallback(GUIElement::kClassID, &GUIElement::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(GUILayer::kClassID, &GUILayer::RegisterClass, nullptr, nullptr,
                                          &GUILayer::CleanupClass);
    registry.SetClassRegistrationCallback(GUITexture::kClassID, &GUITexture::RegisterClass, nullptr, nullptr,
                                          &GUITexture::CleanupClass);
    registry.SetClassRegistrationCallback(FlareLayer::kClassID, &FlareLayer::RegisterClass, nullptr, nullptr,
                                          nullptr);
    registry.SetClassRegistrationCallback(ProceduralMaterial::kClassID, &ProceduralMaterial::RegisterClass, nullptr,
                                          nullptr, nullptr);
    registry.SetClassRegistrationCallback(ProceduralTexture::kClassID, &ProceduralTexture::RegisterClass, nullptr,
                                          nullptr, nullptr);
    registry.SetClassRegistrationCallback(SubstanceArchive::kClassID, &SubstanceArchive::RegisterClass, nullptr,
                                          nullptr, nullptr);
    // These three take no registry, so they act outside the one passed in. Filling a second
    // registry, for example a test's own, runs them again in the same process; anything added here
    // has to bear that.
    InstallTextureQueries();
    InstallRenderTextureStartup();
    RegisterBillboardShaderProperties();
}

void RegisterGraphicsClasses()
{
    // The argument selects the other overload, so this is a forwarding call and not recursion. Add
    // new classes there, and both entry points pick them up.
    RegisterGraphicsClasses(GetClassRegistry());
}
} // namespace Nuvra
