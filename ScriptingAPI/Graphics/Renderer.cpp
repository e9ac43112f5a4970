#include "ScriptingAPI/Graphics/Renderer.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InstanceInternalCall;

#define NUVRA_RENDERER_CALL(Class, Name, Signature, ...)                                                       \
    InstanceInternalCall<"NuvraEngine." #Class "::" #Name, Signature>::Invoke(this __VA_OPT__(, ) __VA_ARGS__)

using MaterialArray = System::ArrayOf<Material*>;

bool Renderer::get_enabled() { return NUVRA_RENDERER_CALL(Renderer, get_enabled, bool(Renderer*)); }
void Renderer::set_enabled(bool value) { NUVRA_RENDERER_CALL(Renderer, set_enabled, void(Renderer*, bool), value); }
Material* Renderer::get_material() { return NUVRA_RENDERER_CALL(Renderer, get_material, Material*(Renderer*)); }
void Renderer::set_material(Material* value)
{
    NUVRA_RENDERER_CALL(Renderer, set_material, void(Renderer*, Material*), value);
}
Material* Renderer::get_sharedMaterial()
{
    return NUVRA_RENDERER_CALL(Renderer, get_sharedMaterial, Material*(Renderer*));
}
MaterialArray* Renderer::get_materials()
{
    return NUVRA_RENDERER_CALL(Renderer, get_materials, MaterialArray*(Renderer*));
}
void Renderer::set_materials(MaterialArray* value)
{
    NUVRA_RENDERER_CALL(Renderer, set_materials, void(Renderer*, MaterialArray*), value);
}
MaterialArray* Renderer::get_sharedMaterials()
{
    return NUVRA_RENDERER_CALL(Renderer, get_sharedMaterials, MaterialArray*(Renderer*));
}
void Renderer::set_sharedMaterials(MaterialArray* value)
{
    NUVRA_RENDERER_CALL(Renderer, set_sharedMaterials, void(Renderer*, MaterialArray*), value);
}
Bounds Renderer::get_bounds()
{
    Bounds value;
    INTERNAL_get_bounds(value);
    return value;
}
void Renderer::INTERNAL_get_bounds(Bounds& value)
{
    NUVRA_RENDERER_CALL(Renderer, INTERNAL_get_bounds, void(Renderer*, Bounds&), value);
}
void Renderer::set_lightmapIndex(int32_t value)
{
    NUVRA_RENDERER_CALL(Renderer, set_lightmapIndex, void(Renderer*, int32_t), value);
}
void Renderer::set_lightmapScaleOffset(Vector4 value) { INTERNAL_set_lightmapScaleOffset(value); }
void Renderer::INTERNAL_set_lightmapScaleOffset(Vector4& value)
{
    NUVRA_RENDERER_CALL(Renderer, INTERNAL_set_lightmapScaleOffset, void(Renderer*, Vector4&), value);
}
bool Renderer::get_isVisible() { return NUVRA_RENDERER_CALL(Renderer, get_isVisible, bool(Renderer*)); }
int32_t Renderer::get_sortingOrder() { return NUVRA_RENDERER_CALL(Renderer, get_sortingOrder, int32_t(Renderer*)); }
void Renderer::set_sortingOrder(int32_t value)
{
    NUVRA_RENDERER_CALL(Renderer, set_sortingOrder, void(Renderer*, int32_t), value);
}

void SkinnedMeshRenderer::set_sharedMesh(Mesh* value)
{
    NUVRA_RENDERER_CALL(SkinnedMeshRenderer, set_sharedMesh, void(SkinnedMeshRenderer*, Mesh*), value);
}

void SpriteRenderer::SetSprite_INTERNAL(Sprite* sprite)
{
    NUVRA_RENDERER_CALL(SpriteRenderer, SetSprite_INTERNAL, void(SpriteRenderer*, Sprite*), sprite);
}
Color SpriteRenderer::get_color()
{
    Color value{};
    INTERNAL_get_color(value);
    return value;
}
void SpriteRenderer::set_color(Color value) { INTERNAL_set_color(value); }
void SpriteRenderer::INTERNAL_get_color(Color& value)
{
    NUVRA_RENDERER_CALL(SpriteRenderer, INTERNAL_get_color, void(SpriteRenderer*, Color&), value);
}
void SpriteRenderer::INTERNAL_set_color(Color& value)
{
    NUVRA_RENDERER_CALL(SpriteRenderer, INTERNAL_set_color, void(SpriteRenderer*, Color&), value);
}

float TrailRenderer::get_time() { return NUVRA_RENDERER_CALL(TrailRenderer, get_time, float(TrailRenderer*)); }
void TrailRenderer::set_time(float value)
{
    NUVRA_RENDERER_CALL(TrailRenderer, set_time, void(TrailRenderer*, float), value);
}
float TrailRenderer::get_startWidth()
{
    return NUVRA_RENDERER_CALL(TrailRenderer, get_startWidth, float(TrailRenderer*));
}
void TrailRenderer::set_startWidth(float value)
{
    NUVRA_RENDERER_CALL(TrailRenderer, set_startWidth, void(TrailRenderer*, float), value);
}
float TrailRenderer::get_endWidth() { return NUVRA_RENDERER_CALL(TrailRenderer, get_endWidth, float(TrailRenderer*)); }
void TrailRenderer::set_endWidth(float value)
{
    NUVRA_RENDERER_CALL(TrailRenderer, set_endWidth, void(TrailRenderer*, float), value);
}
#undef NUVRA_RENDERER_CALL

VORPEX_BEGIN_CLASS(Renderer, "NuvraEngine", "Renderer", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_enabled)
    VORPEX_METHOD(set_enabled)
    VORPEX_METHOD(get_material)
    VORPEX_METHOD(set_material)
    VORPEX_METHOD(get_sharedMaterial)
    VORPEX_METHOD(get_sortingOrder)
    VORPEX_METHOD(set_sortingOrder)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(MeshRenderer, "NuvraEngine", "MeshRenderer", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SkinnedMeshRenderer, "NuvraEngine", "SkinnedMeshRenderer", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(set_sharedMesh)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(SpriteRenderer, "NuvraEngine", "SpriteRenderer", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(set_sprite)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(TrailRenderer, "NuvraEngine", "TrailRenderer", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD(get_time)
    VORPEX_METHOD(set_time)
VORPEX_END_CLASS()

void RegisterRendererApiClasses()
{
    Renderer::VorpexClass();
    MeshRenderer::VorpexClass();
    SkinnedMeshRenderer::VorpexClass();
    SpriteRenderer::VorpexClass();
    TrailRenderer::VorpexClass();
}
} // namespace NuvraEngine
