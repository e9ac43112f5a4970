#pragma once
// CharacterRequirementPanel: the sliding panel that tells how much progress
// is still missing to unlock the character it shows, in the singular or
// plural sentence of the language.
//
//   requirement->Open(character, forward);   // "3 more points unlock Volley"

#include "Game/UI/CharacterMenu/IndexedSlidingPanel.h"

namespace Game
{
class CharacterRequirementPanel : public IndexedSlidingPanel
{
    VORPEX_CLASS(CharacterRequirementPanel, IndexedSlidingPanel)
public:
    void Open(int32_t newIndex, bool direction) override;
    void Close(bool direction) override;
    void SetIndex(int32_t newIndex) override;
    void Refresh() override;

    // The sentence for that many missing points of the subject character.
    static System::String* RequirementText(int32_t subject, int32_t remaining);

    // Serialized, in this order.
    UILabel* requirementLabel;
    bool useSecondRequirement;
};
} // namespace Game
