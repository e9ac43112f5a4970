/*
 * Finds the texture to show and writes it, with a matching scale and offset, to the renderer's
 * materials. Refresh chooses between the video frame and the fallback, and both ways end in
 * ApplyTexture. Nothing is remembered between calls, so each one sets the full texture state
 * again.
 */
#include "Game/World/Display/VideoScreenMaterial.h"

#include "Kits/Video/VideoPlayer.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void VideoScreenMaterial::Refresh()
{
    Video::VideoClipPlayer* clip =
        NuvraEngine::Object::op_Implicit(videoSource) ? videoSource->get_CurrentPlayer() : nullptr;
    NuvraEngine::Texture* frame = clip != nullptr ? clip->get_CurrentTexture() : nullptr;
    // The flip is asked of clip only when there is a frame, which also means clip is not null
    // here.
    if (frame != nullptr)
        ApplyTexture(frame, clip->get_VerticalFlip());
    else
        ShowFallback();
}

void VideoScreenMaterial::ApplyTexture(NuvraEngine::Texture* texture, bool flip)
{
    if (!NuvraEngine::Object::op_Implicit(screenRenderer) || !NuvraEngine::Object::op_Implicit(texture))
        return;
    // Scale -1 with offset 1 turns v into 1 - v, so 0.25 samples at 0.75. The plain pair must be
    // written as well, or a fallback that follows a flipped frame would stay upside down.
    const NuvraEngine::Vector2 scale = flip ? NuvraEngine::Vector2(1.0f, -1.0f) : NuvraEngine::Vector2(1.0f, 1.0f);
    const NuvraEngine::Vector2 offset = flip ? NuvraEngine::Vector2(0.0f, 1.0f) : NuvraEngine::Vector2(0.0f, 0.0f);
    System::ArrayOf<NuvraEngine::Material*>* materials = screenRenderer->get_materials();
    for (int32_t i = 0; materials != nullptr && i < materials->GetLength(); ++i)
    {
        NuvraEngine::Material* material = (*materials)[i];
        // An empty slot is passed over, and the slots after it still get the texture.
        if (!NuvraEngine::Object::op_Implicit(material))
            continue;
        material->set_mainTexture(texture);
        material->set_mainTextureScale(scale);
        material->set_mainTextureOffset(offset);
    }
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::VideoScreenMaterial, "Game", "VideoScreenMaterial", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(screenRenderer, kFieldPublic)
    VORPEX_FIELD(videoSource, kFieldPublic)
    VORPEX_FIELD(fallbackTexture, kFieldPublic)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(Refresh)
    VORPEX_METHOD(ApplyTexture)
    VORPEX_METHOD(ShowFallback)
VORPEX_END_CLASS()
