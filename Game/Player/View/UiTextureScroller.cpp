/*
 * Shifts the minimum corner of a texture's UV rectangle on each Update, by speed times the frame's
 * duration, along the axes that are switched on.
 */
#include "Game/Player/View/UiTextureScroller.h"

#include "Kits/Kite/Sprites/KiteTexture.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void UiTextureScroller::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    speed = 0.5f;
    scrollX = true;
}

void UiTextureScroller::Update()
{
    if (texture == nullptr || !NuvraEngine::Object::op_Implicit(texture))
        return;
    NuvraEngine::Rect rect = texture->get_UvRect();
    // At the default speed of 0.5 a frame of 0.02 seconds moves the rectangle by 0.01, which is
    // one unit in two seconds at any frame rate; a negative speed runs the other way.
    const float step = speed * NuvraEngine::Time::get_deltaTime();
    if (scrollX)
        rect.m_XMin += step;
    if (scrollY)
        rect.m_YMin += step;
    texture->set_UvRect(rect);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UiTextureScroller, "Game", "UiTextureScroller", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(texture, kFieldPublic)
    VORPEX_FIELD(speed, kFieldPublic)
    VORPEX_FIELD(scrollX, kFieldPublic)
    VORPEX_FIELD(scrollY, kFieldPublic)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
