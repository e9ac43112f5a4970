#pragma once
// Renderers as scripts see them: the common base (enabled state, materials,
// world bounds, light-map settings, visibility, sorting order) and the mesh,
// skinned, sprite and trail renderers over it.
//
// Reading material or materials gives the renderer private copies on first
// use (named with " (Instance)"), so tinting one object leaves the asset and
// every other object alone; the shared accessors hand out and install the
// assets themselves.
//
//   Material* own = renderer->get_material();          // the renderer's copy
//   own->SetColor(colorID, Color(1, 0, 0, 1));          // this object only
//   renderer->get_sharedMaterial() == own;             // installed in slot 0

#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class Material;
class Mesh;
class Sprite;

class Renderer : public Component
{
    VORPEX_CLASS(Renderer, Component)
public:
    bool get_enabled();
    void set_enabled(bool value);
    Material* get_material();
    void set_material(Material* value);
    Material* get_sharedMaterial();
    System::ArrayOf<Material*>* get_materials();
    void set_materials(System::ArrayOf<Material*>* value);
    System::ArrayOf<Material*>* get_sharedMaterials();
    void set_sharedMaterials(System::ArrayOf<Material*>* value);
    Bounds get_bounds();
    void set_lightmapIndex(int32_t value);
    void set_lightmapScaleOffset(Vector4 value);
    bool get_isVisible();
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t value);

    // Internal calls.
    void INTERNAL_get_bounds(Bounds& value);
    void INTERNAL_set_lightmapScaleOffset(Vector4& value);
};
VORPEX_MANAGED_NAME(Renderer, "NuvraEngine.Renderer")

// Draws its game object's mesh filter's mesh; nothing of its own here.
class MeshRenderer : public Renderer
{
    VORPEX_CLASS(MeshRenderer, Renderer)
};
VORPEX_MANAGED_NAME(MeshRenderer, "NuvraEngine.MeshRenderer")

class SkinnedMeshRenderer : public Renderer
{
    VORPEX_CLASS(SkinnedMeshRenderer, Renderer)
public:
    // Null clears the skinned mesh.
    void set_sharedMesh(Mesh* value);
};
VORPEX_MANAGED_NAME(SkinnedMeshRenderer, "NuvraEngine.SkinnedMeshRenderer")

class SpriteRenderer : public Renderer
{
    VORPEX_CLASS(SpriteRenderer, Renderer)
public:
    void set_sprite(Sprite* value) { SetSprite_INTERNAL(value); }
    Color get_color();
    void set_color(Color value);

    // Internal calls.
    void SetSprite_INTERNAL(Sprite* sprite);
    void INTERNAL_get_color(Color& value);
    void INTERNAL_set_color(Color& value);
};
VORPEX_MANAGED_NAME(SpriteRenderer, "NuvraEngine.SpriteRenderer")

// How long trail points live and the width from the trail's start to its
// end; stored as given.
class TrailRenderer : public Renderer
{
    VORPEX_CLASS(TrailRenderer, Renderer)
public:
    float get_time();
    void set_time(float value);
    float get_startWidth();
    void set_startWidth(float value);
    float get_endWidth();
    void set_endWidth(float value);
};
VORPEX_MANAGED_NAME(TrailRenderer, "NuvraEngine.TrailRenderer")

void RegisterRendererApiClasses();
} // namespace NuvraEngine
