/*
 * Collects the materials of the renderers below the widget, feeds the panel a degenerate quad
 * textured from one of them, and keeps the materials' render queue equal to that of the draw call
 * the panel returns. Initialise fills the arrays and picks the material that get_material reports;
 * OnFill and Update do nothing until that has succeeded. Update then compares queues each frame
 * and writes to the renderers only on a difference. OnDestroy uses the recorded queues to undo the
 * change.
 */
#include "Game/UI/Toolkit/RendererWidget.h"

#include "Kits/Kite/KiteDrawCall.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::Material;
using NuvraEngine::Renderer;

// A destroyed engine object can still have a non-null pointer, so both tests are needed before a
// material or texture is used.
bool IsLive(NuvraEngine::Object* object)
{
    return object != nullptr && NuvraEngine::Object::op_Implicit(object);
}
} // namespace

void RendererWidget::ManagedConstructor()
{
    ToolkitWidget::ManagedConstructor();
    renderQueue = kDefaultRenderQueue;
    // -1 stands for no usable material; Initialise reports success only once this has become a
    // real index.
    materialIndex = -1;
}

bool RendererWidget::Initialise()
{
    // Outside play mode nothing is collected and the flag is returned as it stands.
    if (!NuvraEngine::Application::get_isPlaying())
        return initialised;
    System::ArrayOf<Renderer*>* renderers = GetComponentsInChildren<Renderer>();
    if (renderers == nullptr || renderers->GetLength() == 0)
        return false;
    const int32_t count = renderers->GetLength();
    // The two arrays run in parallel: entry i of each belongs to renderer i, and OnDestroy relies
    // on that pairing.
    materials = Nuvra::Vorpex::NewArray<Material*>(count);
    savedQueues = Nuvra::Vorpex::NewArray<int32_t>(count);
    for (int32_t i = 0; i < count; ++i)
    {
        Renderer* renderer = (*renderers)[i];
        // The renderer's own instance, so the queue change stays with it.
        Material* material = renderer->get_material();
        (*materials)[i] = material;
        (*savedQueues)[i] = IsLive(material) ? material->get_renderQueue() : 0;
        renderer->set_material(material);
        // The first live material with a main texture is the one shown to the panel. If only the
        // second and third of three have a texture, materialIndex becomes 1.
        if (materialIndex == -1 && IsLive(material) && IsLive(material->get_mainTexture()))
            materialIndex = i;
    }
    MarkChanged();
    initialised = materialIndex != -1;
    return initialised;
}

void RendererWidget::Refresh()
{
    if (Initialise())
        MarkChanged();
}

NuvraEngine::Object* RendererWidget::get_material()
{
    if (materials != nullptr && materialIndex >= 0 && materialIndex < materials->GetLength() &&
        IsLive((*materials)[materialIndex]))
        return (*materials)[materialIndex];
    // The picked material is gone, so the whole state is dropped. OnFill and Update stay idle
    // until Initialise succeeds again, for instance through Refresh.
    materials = nullptr;
    initialised = false;
    materialIndex = -1;
    return nullptr;
}

NuvraEngine::Object* RendererWidget::get_mainTexture()
{
    auto* material = static_cast<Material*>(get_material());
    return material != nullptr ? material->get_mainTexture() : nullptr;
}

void RendererWidget::OnFill(Kite::KiteList<NuvraEngine::Vector3>* verts, Kite::KiteList<NuvraEngine::Vector2>* uvs,
                            Kite::KiteList<NuvraEngine::Color32>* cols)
{
    if (!NuvraEngine::Application::get_isPlaying() || !initialised)
        return;
    auto* texture = static_cast<NuvraEngine::Texture*>(get_mainTexture());
    const float width = texture != nullptr ? static_cast<float>(texture->get_width()) : 1.0f;
    const float height = texture != nullptr ? static_cast<float>(texture->get_height()) : 1.0f;
    // One texel of the texture, at its top left, under a quad of no area.
    const float uMin = 0.0f, uMax = 1.0f / width;
    // A 256 by 128 texture gives uMax = 1/256 = 0.00390625 and vMin = 1 - 1/128 = 0.9921875.
    // Without a texture the size counts as 1 by 1, and the range becomes the full 0 to 1.
    const float vMin = 1.0f - 1.0f / height, vMax = 1.0f;
    for (int32_t i = 0; i < 4; ++i)
        verts->Add(NuvraEngine::Vector3(1.0f, 1.0f, 0.0f));
    uvs->Add(NuvraEngine::Vector2(uMin, vMin));
    uvs->Add(NuvraEngine::Vector2(uMin, vMax));
    uvs->Add(NuvraEngine::Vector2(uMax, vMax));
    uvs->Add(NuvraEngine::Vector2(uMax, vMin));
    for (int32_t i = 0; i < 4; ++i)
        cols->Add(NuvraEngine::Color32(255, 255, 255, 255));
}

void RendererWidget::Start()
{
    if (NuvraEngine::Application::get_isPlaying() && !initialised && Initialise())
        MarkChanged();
}

void RendererWidget::Update()
{
    if (!NuvraEngine::Application::get_isPlaying() || !initialised)
        return;
    ToolkitWidget::Update();
    // get_material can clear the state when the material has been destroyed, so the result is
    // tested again although initialised was true above.
    auto* material = static_cast<Material*>(get_material());
    if (material == nullptr)
        return;
    const int32_t current = material->get_renderQueue();
    // Without a draw call renderQueue keeps its last value, at first the default or the serialized
    // one.
    if (drawCall != nullptr)
        renderQueue = drawCall->get_RenderQueue();
    // The picked material stands for the whole group: while its queue matches, the renderers are
    // not searched and no arrays are made.
    if (renderQueue == current)
        return;
    System::ArrayOf<Renderer*>* renderers = GetComponentsInChildren<Renderer>();
    for (int32_t i = 0; renderers != nullptr && i < renderers->GetLength(); ++i)
    {
        Renderer* renderer = (*renderers)[i];
        // A renderer may hold several materials, so each live slot gets the queue, not just the
        // first one that Initialise recorded.
        System::ArrayOf<Material*>* copy = renderer->get_materials();
        for (int32_t k = 0; copy != nullptr && k < copy->GetLength(); ++k)
            if (IsLive((*copy)[k]))
                (*copy)[k]->set_renderQueue(renderQueue);
        // The empty array first makes the renderer take the changed copy.
        renderer->set_materials(Nuvra::Vorpex::NewArray<Material*>(copy != nullptr ? copy->GetLength() : 0));
        renderer->set_materials(copy);
        MarkChanged();
    }
}

void RendererWidget::OnDestroy()
{
    if (NuvraEngine::Application::get_isPlaying() && materials != nullptr && savedQueues != nullptr)
        for (int32_t i = 0; i < materials->GetLength() && i < savedQueues->GetLength(); ++i)
            // A material destroyed before the widget is skipped.
            if (IsLive((*materials)[i]))
                (*materials)[i]->set_renderQueue((*savedQueues)[i]);
    materials = nullptr;
    ToolkitWidget::OnDestroy();
}
} // namespace Game

// Only renderQueue is stored with the object; the other fields are marked as not serialized and
// are filled at run time by Initialise.
VORPEX_BEGIN_CLASS(Game::RendererWidget, "Game", "RendererWidget", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(renderQueue, kFieldPublic)
    VORPEX_FIELD(materials, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(savedQueues, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(materialIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(initialised, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnDestroy)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
