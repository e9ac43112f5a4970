// The link prompt's event.

#include "Game/UI/Toolkit/LinkPrompt.h"

#include "Platform/Vorpex/EventHandlers.h"

namespace Game
{
void LinkPrompt::AddListener(LinkPromptEvent* callback)
{
    // The combined handlers end up in onFollowed, which the event is raised from. A callback added
    // twice is not filtered out at this point.
    Nuvra::Vorpex::CombineHandler(onFollowed, callback);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LinkPromptEvent, "Game", "LinkPromptEvent", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LinkPrompt, "Game", "LinkPrompt", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(onFollowed, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(AddListener)
VORPEX_END_CLASS()
