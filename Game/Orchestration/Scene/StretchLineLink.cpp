/*
 * Keeps a stretch line spanning two transforms that may move or disappear. Start passes both ends
 * to the line's Setup, and LateUpdate then places and aims the line, leaving its length alone
 * until the line reports that it is done.
 */
#include "Game/Orchestration/Scene/StretchLineLink.h"

#include "Game/World/Movers/StretchLine.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using NuvraEngine::Object;

void StretchLineLink::Start()
{
    if (!Object::op_Implicit(line) || !Object::op_Implicit(from) || !Object::op_Implicit(to))
        return;
    line->Setup(line->get_gameObject(), from, to, StretchLine::kGrowAtOnce, false, nullptr, nullptr, false);
}

void StretchLineLink::LateUpdate()
{
    // An end that went (the spark leaves with a dead player) ends the link.
    if (!Object::op_Implicit(line) || !Object::op_Implicit(from) || !Object::op_Implicit(to))
        return;
    NuvraEngine::Transform* bar = line->get_transform();
    // The position comes before the aim because LookAt takes its direction from the bar's own
    // position; turned first, the bar would aim from where it stood last frame.
    bar->set_position(from->get_position());
    bar->LookAt(to->get_position());
    // Waiting for done keeps Snap from overriding growth that is still running.
    if (line->done)
        line->Snap(from, to);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StretchLineLink, "Game", "StretchLineLink", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(line, kFieldPublic)
    VORPEX_FIELD(from, kFieldPublic)
    VORPEX_FIELD(to, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(LateUpdate)
VORPEX_END_CLASS()
