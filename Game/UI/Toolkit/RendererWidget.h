#pragma once
// RendererWidget: lets ordinary renderers under a UI element (meshes,
// particle systems) draw in their place among the toolkit's widgets. It
// gives its panel a zero-area quad, so the panel hands it a draw call, and
// each frame copies that draw call's render queue into every material of
// the renderers under it. Destroying it gives the materials back the
// queues they had.
//
//   widget->Refresh();   // after changing the renderers under it

#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedArray.h"

#include <cstdint>

namespace NuvraEngine
{
class Material;
}

namespace Game
{
class RendererWidget : public Kite::ToolkitWidget
{
    VORPEX_CLASS(RendererWidget, Kite::ToolkitWidget)
public:
    // The queue applied while the widget has no draw call.
    static constexpr int32_t kDefaultRenderQueue = 3787;

    void ManagedConstructor() override;

    // Picks the renderers up again; marks the widget changed when one of
    // their materials has a main texture.
    void Refresh();
    NuvraEngine::Object* get_material() override;
    NuvraEngine::Object* get_mainTexture() override;
    void OnFill(Kite::KiteList<NuvraEngine::Vector3>* verts, Kite::KiteList<NuvraEngine::Vector2>* uvs,
                Kite::KiteList<NuvraEngine::Color32>* cols) override;

    void Start();
    void Update();
    void OnDestroy();

    // Serialized, in this order.
    int32_t renderQueue;
    // Run time.
    System::ArrayOf<NuvraEngine::Material*>* materials;
    System::ArrayOf<int32_t>* savedQueues;
    int32_t materialIndex;
    bool initialised;

private:
    bool Initialise();
};
} // namespace Game
