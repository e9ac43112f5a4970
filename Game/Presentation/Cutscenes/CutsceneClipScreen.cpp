/*
 * Puts the clip's current texture on the widget in each late update and matches its UV rectangle
 * to the row order, writing only when a value differs.
 */
#include "Game/Presentation/Cutscenes/CutsceneClipScreen.h"

#include "Kits/Kite/Sprites/KiteTexture.h"
#include "Kits/Video/VideoPlayer.h"
#include "Platform/Vorpex/MetadataFlags.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void CutsceneClipScreen::LateUpdate()
{
    if (!NuvraEngine::Obj<Video::VideoPlayer>(source) || !NuvraEngine::Obj<Kite::KiteTexture>(target))
        return;
    Video::VideoClipPlayer* clip = source->get_CurrentPlayer();
    NuvraEngine::Texture* frame = clip != nullptr ? clip->get_CurrentTexture() : nullptr;
    // With no clip or no texture yet, the widget keeps what it last showed.
    if (frame == nullptr)
        return;
    if (target->get_MainTexture() != frame)
        target->set_MainTexture(frame);
    // A frame whose rows run top-down is shown flipped.
    const NuvraEngine::Rect uv = clip->get_VerticalFlip() ? NuvraEngine::Rect(0.0f, 1.0f, 1.0f, -1.0f)
                                                          : NuvraEngine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    // Comparing y and height is enough, since both rectangles have x 0 and width 1. The flipped
    // one starts at 1 and runs down by 1, so v goes from 1 to 0.
    const NuvraEngine::Rect current = target->get_UvRect();
    if (current.get_y() != uv.get_y() || current.get_height() != uv.get_height())
        target->set_UvRect(uv);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CutsceneClipScreen, "Game", "CutsceneClipScreen", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(source, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
    VORPEX_METHOD(LateUpdate)
VORPEX_END_CLASS()
