#include "Game/UI/Panels/Results/CharacterTrackSlot.h"

#include "Kits/Kite/Sprites/KiteSprite.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void CharacterTrackSlot::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    reachedColour = NuvraEngine::Color(0.95f, 0.75f, 0.25f, 1.0f);
    waitingColour = NuvraEngine::Color(0.25f, 0.27f, 0.32f, 1.0f);
}

void CharacterTrackSlot::SetReached(bool value)
{
    reached = value;
    Apply();
}

bool CharacterTrackSlot::Reveal()
{
    if (reached)
        return false;
    SetReached(true);
    return true;
}

std::string CharacterTrackSlot::IconName() const
{
    std::string name = reached ? "SlotReached" : "SlotWaiting";
    return bonus ? name + kBonusSuffix : name;
}

void CharacterTrackSlot::Apply()
{
    if (NuvraEngine::Obj<Kite::KiteSprite>(icon))
        icon->set_Color(reached ? reachedColour : waitingColour);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CharacterTrackSlot, "Game", "CharacterTrackSlot", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(icon, kFieldPublic)
    VORPEX_FIELD(bonus, kFieldPublic)
    VORPEX_FIELD(reachedColour, kFieldPublic)
    VORPEX_FIELD(waitingColour, kFieldPublic)
    VORPEX_FIELD(reached, kFieldPublic)
VORPEX_END_CLASS()
