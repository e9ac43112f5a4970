#include "Game/Run/Widgets/ResourceCounter.h"

#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"

#include <string>

namespace Game
{
void ResourceCounter::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    Kind = 0;
}

void ResourceCounter::SetValueNow(int32_t value)
{
    Target = value;
    Shown = value;
    Refresh();
}

void ResourceCounter::Refresh()
{
    if (NuvraEngine::Object::op_Implicit(ValueLabel))
        ValueLabel->SetText(Nuvra::Vorpex::NewString(std::to_string(Shown).c_str()));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ResourceCounter, "Game", "ResourceCounter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(Kind, kFieldPublic)
    VORPEX_FIELD(ValueLabel, kFieldPublic)
    VORPEX_FIELD(Target, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(Shown, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(SetValueNow)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
