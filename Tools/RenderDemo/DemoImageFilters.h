#pragma once
// Image filters for the render demo and the render tests: an inverting
// filter, a grey-scale filter and a two-pass blur (a horizontal then a
// vertical three-texel box), each a material of a packed shader drawn with
// Blit, owned by a behaviour of its own and added to a camera's chain.
//
//   DemoImageFilters filters;
//   if (!filters.Build(error)) ...
//   filters.AddTo(camera, {DemoImageFilters::kInvert, DemoImageFilters::kGrey});
//   GetCameraRenderManager().RenderDisplayCameras(0);   // the camera's picture, filtered
//   filters.Destroy();                                    // also on destruction
//
// Main thread only; the graphics device must exist before Build.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Nuvra
{
class Camera;
class Material;

class DemoImageFilters
{
public:
    enum Effect : int32_t
    {
        kInvert = 0,
        kGrey = 1,
        kBlur = 2,
        kEffectCount = 3,
    };

    DemoImageFilters() = default;
    ~DemoImageFilters() { Destroy(); }
    DemoImageFilters(const DemoImageFilters&) = delete;
    DemoImageFilters& operator=(const DemoImageFilters&) = delete;

    // Packs the three shaders and makes their materials; false with a message.
    bool Build(std::string& error);
    // The material drawing an effect (null before Build).
    Material* GetMaterial(Effect effect) const;
    // Adds one filter per effect, in the order given, to the camera's final
    // chain; Destroy takes them off again.
    void AddTo(Camera& camera, std::initializer_list<Effect> effects);
    // Takes every filter off its camera; the materials stay.
    void RemoveFilters();
    void Destroy();

private:
    std::vector<int32_t> m_Objects;
    std::vector<int32_t> m_GameObjects;
    // (camera, owner) instance IDs of every filter added.
    std::vector<std::pair<int32_t, int32_t>> m_Filtered;
};

// What the filters do to one 8-bit pixel (the blur aside): the expected
// pixels of a filtered frame are computed from the unfiltered one with these.
void InvertPixel(uint8_t rgb[3]);
void GreyPixel(uint8_t rgb[3]);
} // namespace Nuvra
