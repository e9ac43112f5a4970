// Native bodies of NuvraEngine.Renderer: enabled state, the material list
// (read through the renderer's own instances or as the shared assets),
// world bounds, light-map settings, visibility and sorting order. Each call
// fetches the native renderer first: a null or destroyed receiver raises
// NullReferenceException with an empty message.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Meshes/Bindings/BoundObjects.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/RendererBounds.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

#include <algorithm>
#include <cstring>

namespace Nuvra
{
namespace
{
using ManagedRenderer = NuvraEngine::Renderer;
using ManagedMaterial = NuvraEngine::Material;
using MaterialArray = System::ArrayOf<ManagedMaterial*>;

static_assert(sizeof(NuvraEngine::Bounds) == sizeof(AABB));
static_assert(sizeof(NuvraEngine::Vector4) == sizeof(Vector4f));

bool Renderer_get_enabled(ManagedRenderer* self) { return NativeReceiver<Renderer>(self).GetEnabled(); }
void Renderer_set_enabled(ManagedRenderer* self, bool value) { NativeReceiver<Renderer>(self).SetEnabled(value); }

// The renderer's own copy of slot 0 (of the default material when the slot
// is missing or empty), made and installed on the first read.
ManagedMaterial* Renderer_get_material(ManagedRenderer* self)
{
    return WrapperOf<ManagedMaterial>(NativeReceiver<Renderer>(self).GetMaterialInstance(0));
}

void Renderer_set_material(ManagedRenderer* self, ManagedMaterial* value)
{
    Renderer& renderer = NativeReceiver<Renderer>(self);
    renderer.SetMaterialForScripting(static_cast<Material*>(NativeOrNull(value)));
}

ManagedMaterial* Renderer_get_sharedMaterial(ManagedRenderer* self)
{
    Renderer& renderer = NativeReceiver<Renderer>(self);
    if (renderer.GetMaterialCount() == 0)
        return nullptr;
    return WrapperOf<ManagedMaterial>(renderer.GetMaterial(0).Dereference());
}

MaterialArray* Renderer_get_materials(ManagedRenderer* self)
{
    Renderer& renderer = NativeReceiver<Renderer>(self);
    const int32_t count = renderer.GetMaterialCount();
    MaterialArray* array = Vorpex::NewArray<ManagedMaterial*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*array)[i] = WrapperOf<ManagedMaterial>(renderer.GetMaterialInstance(i));
    return array;
}

MaterialArray* Renderer_get_sharedMaterials(ManagedRenderer* self)
{
    Renderer& renderer = NativeReceiver<Renderer>(self);
    const int32_t count = renderer.GetMaterialCount();
    MaterialArray* array = Vorpex::NewArray<ManagedMaterial*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*array)[i] = WrapperOf<ManagedMaterial>(renderer.GetMaterial(i).Dereference());
    return array;
}

// Both material-array setters: one slot per element, null and destroyed
// elements leave their slot empty.
void SetMaterialSlots(ManagedRenderer* self, MaterialArray* value)
{
    Renderer& renderer = NativeReceiver<Renderer>(self);
    if (value == nullptr)
        RaiseNullReferenceException("material array is null");
    const int32_t count = value->GetLength();
    renderer.SetMaterialCount(count);
    for (int32_t i = 0; i < count; ++i)
        renderer.SetMaterialAt(InstanceIDOf((*value)[i]), i);
}
void Renderer_set_materials(ManagedRenderer* self, MaterialArray* value) { SetMaterialSlots(self, value); }
void Renderer_set_sharedMaterials(ManagedRenderer* self, MaterialArray* value) { SetMaterialSlots(self, value); }

// The bounds of the first renderer on the receiver's game object; all zero
// when there is none or it has no extent.
void Renderer_INTERNAL_get_bounds(ManagedRenderer* self, NuvraEngine::Bounds& value)
{
    Renderer& renderer = NativeReceiver<Renderer>(self);
    AABB bounds;
    if (GameObject* gameObject = renderer.GetGameObjectPtr())
        GetRendererWorldAABB(*gameObject, bounds);
    std::memcpy(static_cast<void*>(&value), &bounds, sizeof(value));
}

void Renderer_set_lightmapIndex(ManagedRenderer* self, int32_t value)
{
    NativeReceiver<Renderer>(self).SetLightmapIndex(value, false);
}

void Renderer_INTERNAL_set_lightmapScaleOffset(ManagedRenderer* self, NuvraEngine::Vector4& value)
{
    NativeReceiver<Renderer>(self).SetLightmapST(Vector4f(value.x, value.y, value.z, value.w), false);
}

bool Renderer_get_isVisible(ManagedRenderer* self) { return NativeReceiver<Renderer>(self).IsVisibleInScene(); }

int32_t Renderer_get_sortingOrder(ManagedRenderer* self) { return NativeReceiver<Renderer>(self).GetSortingOrder(); }

// The engine keeps 16 bits: larger values wrap as the stored pattern.
void Renderer_set_sortingOrder(ManagedRenderer* self, int32_t value)
{
    NativeReceiver<Renderer>(self).SetSortingOrder(static_cast<int16_t>(value));
}
} // namespace

void RegisterRendererBindings()
{
    RegisterInternalCall("NuvraEngine.Renderer::get_enabled", &Renderer_get_enabled);
    RegisterInternalCall("NuvraEngine.Renderer::set_enabled", &Renderer_set_enabled);
    RegisterInternalCall("NuvraEngine.Renderer::get_material", &Renderer_get_material);
    RegisterInternalCall("NuvraEngine.Renderer::set_material", &Renderer_set_material);
    RegisterInternalCall("NuvraEngine.Renderer::get_sharedMaterial", &Renderer_get_sharedMaterial);
    RegisterInternalCall("NuvraEngine.Renderer::get_materials", &Renderer_get_materials);
    RegisterInternalCall("NuvraEngine.Renderer::set_materials", &Renderer_set_materials);
    RegisterInternalCall("NuvraEngine.Renderer::get_sharedMaterials", &Renderer_get_sharedMaterials);
    RegisterInternalCall("NuvraEngine.Renderer::set_sharedMaterials", &Renderer_set_sharedMaterials);
    RegisterInternalCall("NuvraEngine.Renderer::INTERNAL_get_bounds", &Renderer_INTERNAL_get_bounds);
    RegisterInternalCall("NuvraEngine.Renderer::set_lightmapIndex", &Renderer_set_lightmapIndex);
    RegisterInternalCall("NuvraEngine.Renderer::INTERNAL_set_lightmapScaleOffset",
                         &Renderer_INTERNAL_set_lightmapScaleOffset);
    RegisterInternalCall("NuvraEngine.Renderer::get_isVisible", &Renderer_get_isVisible);
    RegisterInternalCall("NuvraEngine.Renderer::get_sortingOrder", &Renderer_get_sortingOrder);
    RegisterInternalCall("NuvraEngine.Renderer::set_sortingOrder", &Renderer_set_sortingOrder);
}
} // namespace Nuvra
