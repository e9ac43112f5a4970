/*
 * Shows a title and a summed value; Start and Begin both lead to the virtual Refresh, so a derived
 * label can replace the whole display. RefreshSum writes each label only if it is there, with the
 * title from TitleKey and the value from Sum.
 */
#include "Game/UI/Panels/Stats/SummedStatLabel.h"

#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

void SummedStatLabel::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    // The list exists from the start, so ids can be added without creating it. The index must be
    // set too, as 0 would select a character.
    statIds = Nuvra::Vorpex::New<TextList>();
    characterIndex = -1;
    showValue = true;
}

void SummedStatLabel::Refresh()
{
    // This only hides the label: setting showValue again later doesn't bring it back. The sum is
    // still written into the hidden label.
    if (!showValue && Obj<UILabel>(valueLabel))
        valueLabel->get_gameObject()->SetActive(false);
    RefreshSum();
}

std::string SummedStatLabel::TitleKey()
{
    if (titleKey != nullptr)
        return kTitlePrefix + MenuSupport::Utf8(titleKey);
    // With "kills" as the first statistic and character 2 the key is "kills_2"; this form gets no
    // title prefix.
    if (statIds != nullptr && statIds->GetCount() > 0 && (*statIds)[0] != nullptr)
        return MenuSupport::Utf8((*statIds)[0]) + kKeySeparator + std::to_string(characterIndex);
    return "";
}

int64_t SummedStatLabel::Sum()
{
    int64_t sum = 0;
    // Null ids and statistics the tracker doesn't have add nothing, while an id listed twice
    // counts twice.
    for (int32_t index = 0; statIds != nullptr && index < statIds->GetCount(); ++index)
        if (System::String* id = (*statIds)[index]; id != nullptr && ProgressTracker::HasStat(id))
            sum += ProgressTracker::GetStatValue(id, 0, characterIndex);
    return sum;
}

void SummedStatLabel::RefreshSum()
{
    if (Obj<UILabel>(titleLabel))
    {
        if (rawTitle)
            titleLabel->SetText(titleKey != nullptr ? titleKey : NewString(""));
        else
        {
            const std::string key = TitleKey();
            // An empty key skips the lookup and clears the title.
            titleLabel->SetText(key.empty() ? NewString("") : Localization::Get(NewString(key.c_str())));
        }
    }
    if (Obj<UILabel>(valueLabel))
        valueLabel->SetText(NewString(std::to_string(Sum()).c_str()));
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SummedStatLabel, "Game", "SummedStatLabel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(rawTitle, kFieldPublic)
    VORPEX_FIELD(statIds, kFieldPublic)
    VORPEX_FIELD(titleKey, kFieldPublic)
    VORPEX_FIELD(characterIndex, kFieldPublic)
    VORPEX_FIELD(showValue, kFieldPublic)
    VORPEX_FIELD(titleLabel, kFieldPublic)
    VORPEX_FIELD(valueLabel, kFieldPublic)
    VORPEX_METHOD(Start)
VORPEX_END_CLASS()
