#pragma once
// CharacterInfoPanel: the sliding panel with the character's name and
// description, its own object (one per character), three figures, two
// power previews and two lists of description lines.
//
//   info->Open(character, forward);

#include "Game/UI/CharacterMenu/IndexedSlidingPanel.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CharacterFiguresView;
class DescriptionLinesView;
class PowerPreview;

class CharacterInfoPanel : public IndexedSlidingPanel
{
    VORPEX_CLASS(CharacterInfoPanel, IndexedSlidingPanel)
public:
    void Open(int32_t newIndex, bool direction) override;
    void Close(bool direction) override;
    void SetIndex(int32_t newIndex) override;
    void Refresh() override;

    // Serialized, in this order.
    UILabel* descriptionLabel;
    CharacterFiguresView* figuresView;
    PowerPreview* powerPreviewA;
    PowerPreview* powerPreviewB;
    DescriptionLinesView* linesViewA;
    DescriptionLinesView* linesViewB;
    NuvraEngine::GameObject* characterObject0;
    NuvraEngine::GameObject* characterObject1;
    NuvraEngine::GameObject* characterObject2;
    NuvraEngine::GameObject* characterObject3;
};
} // namespace Game
