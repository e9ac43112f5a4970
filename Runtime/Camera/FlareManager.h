#pragma once
// FlareManager: lens flares of lights. Each flare has a world position (or,
// directional, a direction), a colour and a flare asset whose textured
// elements are strung along the line from the flare's screen position
// through the screen centre. Per camera with a FlareLayer it keeps a fade
// value for every flare: flares fade in while a ray from the camera to them
// is free and out (at half the speed) while it is blocked.
//
//   FlareManager& flares = GetFlareManager();
//   int32_t slot = flares.AddFlare();
//   flares.UpdateFlare(slot, assetID, position, false, color, 1u, 6u, 1.0f, 3.0f);
//   flares.RenderFlares();              // the current camera, after its render loop
//
// No flare asset type is stored in data: assets are answered by an
// installed FlareAssetSource (none by default, so no flare draws). Main
// thread only; the geometry jobs write their own elements' vertices.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"

#include <cstdint>
#include <map>

namespace Nuvra
{
class Camera;
class Material;
class Texture;
struct GUIVertex;

struct FlareElement
{
    int32_t m_ImageIndex = 0;
    float m_Position = 0.0f; // along the line: 0 the flare, 1 the screen centre
    float m_Size = 1.0f;
    ColorRGBA m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_UseLightColor = false;
    bool m_Rotate = false;
    bool m_Zoom = false;
    bool m_Fade = false;
};

constexpr uint32_t kMaxFlareElements = 64;

// What the renderer reads of a flare asset.
struct FlareAssetData
{
    dynamic_array<FlareElement> m_Elements{kMemRenderer};
    int32_t m_Texture = 0; // instance ID
    int32_t m_TextureLayout = 0; // 0..5
    bool m_UseFog = false;
};

class FlareAssetSource
{
public:
    virtual ~FlareAssetSource() = default;
    // Null: the instance ID names no flare asset.
    virtual const FlareAssetData* GetFlareAsset(int32_t instanceID) { return nullptr; }
};
FlareAssetSource& GetFlareAssetSource();
FlareAssetSource* SetFlareAssetSource(FlareAssetSource* source);

// Whether something blocks a ray; the physics module answers through the
// player. The default blocks nothing.
class FlareOcclusionSource
{
public:
    virtual ~FlareOcclusionSource() = default;
    virtual bool IsBlocked(const Vector3f& origin, const Vector3f& direction, float distance, uint32_t layerMask)
    {
        return false;
    }
};
FlareOcclusionSource& GetFlareOcclusionSource();
FlareOcclusionSource* SetFlareOcclusionSource(FlareOcclusionSource* source);

// How much of a colour the scene's fog takes at a view depth (0 none, 1
// all); the lighting module answers from the render settings. The default
// is fog off.
class FlareFogSource
{
public:
    virtual ~FlareFogSource() = default;
    virtual float GetFogAmount(float viewDepth) { return 0.0f; }
};
FlareFogSource& GetFlareFogSource();
FlareFogSource* SetFlareFogSource(FlareFogSource* source);
// A flare's brightness at its fade and view depth: a flare asset that uses
// fog loses what the fog takes.
float FlareBrightness(float fade, float brightness, bool useFog, float viewDepth);

struct FlareEntry
{
    ColorRGBA m_Color{0.0f, 0.0f, 0.0f, 0.0f};
    Vector3f m_Position{0.0f, 0.0f, 0.0f};
    int32_t m_Flare = 0;
    uint32_t m_LayerMask = 0xFFFFFFFFu;
    uint32_t m_IgnoreLayers = 0xFFFFFFFFu;
    float m_Brightness = 0.0f;
    float m_FadeSpeed = 3.0f;
    bool m_Directional = false;
    bool m_Used = true;
};

// One element's quad in view space (4 vertices, 24 bytes each): view
// position of the flare, element, brightness, flare colour, texture layout
// and half a texel.
struct FlareQuadInput
{
    Vector3f m_ViewPosition;
    const FlareElement* m_Element;
    float m_Brightness;
    ColorRGBA m_FlareColor;
    int32_t m_Layout;
    float m_HalfTexelX, m_HalfTexelY;
    bool m_Linear;
};
void BuildFlareQuad(const FlareQuadInput& input, GUIVertex out[4]);
// The texture rectangle (left, bottom, right, top) of an image of a layout.
void GetFlareImageRect(int32_t layout, int32_t image, float halfTexelX, float halfTexelY, float out[4]);

class FlareManager
{
public:
    FlareManager();
    ~FlareManager();

    int32_t AddFlare();
    void UpdateFlare(int32_t slot, int32_t flareAsset, const Vector3f& position, bool directional,
                     const ColorRGBA& color, uint32_t layerMask, uint32_t ignoreLayers, float brightness,
                     float fadeSpeed);
    void DeleteFlare(int32_t slot);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // Fades, then draws every visible flare for the current camera.
    void RenderFlares();
    void UpdateOcclusion(Camera& camera);

    const dynamic_array<FlareEntry>& GetFlares() const { return m_Flares; }
    // The camera's fade of a slot; -1 when the camera is not registered.
    float GetFade(const Camera& camera, int32_t slot) const;
    // The element counts of the geometry jobs of the last draw, and its draws.
    const dynamic_array<uint32_t>& GetLastJobElements() const { return m_LastJobElements; }
    uint32_t GetLastDrawCount() const { return m_LastDrawCount; }

private:
    Material* GetMaterial();

    std::map<const Camera*, dynamic_array<float>> m_Fades;
    dynamic_array<FlareEntry> m_Flares{kMemRenderer};
    int32_t m_Material = 0;
    dynamic_array<uint32_t> m_LastJobElements{kMemRenderer};
    uint32_t m_LastDrawCount = 0;
};

FlareManager& GetFlareManager();
void ReleaseFlareManager();

// FlareLayer (class 124): a camera with an enabled one draws flares.
class FlareLayer : public Behaviour
{
    NUVRA_DECLARE_OBJECT_CLASS(FlareLayer, Behaviour)
public:
    FlareLayer(MemLabel label, ObjectCreationMode mode);

protected:
    ~FlareLayer() override;
    void AddToManager() override;
    void RemoveFromManager() override;
};

// Called by a camera after its render loop: the flares for it when its game
// object has an enabled flare layer.
void RenderCameraFlares(Camera& camera);
} // namespace Nuvra
