#pragma once
// CharacterUnlockPanel: the sliding panel with the character's card (made
// from its prefab on first use), the card's details on a scene event, and
// two developer keys that move the character's unlock counter: PageUp
// reaching 10 grants the character, PageDown back to 9 takes the grant away.
//
//   unlock->Open(character, forward);   // the card, locked or not

#include "Game/UI/CharacterMenu/IndexedSlidingPanel.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class CharacterCardView;

// What the card's details show.
class CardDetailGroup : public System::Object
{
    VORPEX_CLASS(CardDetailGroup, System::Object)
public:
    bool detailFlag;
    NuvraEngine::GameObject* detailShownObject;
    NuvraEngine::GameObject* detailHiddenObject;
    UILabel* label0;
    UILabel* label1;
    UILabel* label2;
    UILabel* label3;
};

class CharacterUnlockPanel : public IndexedSlidingPanel
{
    VORPEX_CLASS(CharacterUnlockPanel, IndexedSlidingPanel)
public:
    static constexpr int32_t kCounterUpKey = 280;   // PageUp
    static constexpr int32_t kCounterDownKey = 281; // PageDown
    // The counter value that grants the character.
    static constexpr int32_t kGrantCount = 10;
    static constexpr const char* kGrantStatistic = "charactersGranted";

    void Open(int32_t newIndex, bool direction) override;
    void Close(bool direction) override;
    void SetIndex(int32_t newIndex) override;
    void Refresh() override;

    void Update();
    void ShowCardDetails();
    void RaiseCounter();
    void LowerCounter();

    // Serialized, in this order.
    System::Object* cardData;
    NuvraEngine::Transform* cardAnchor;
    NuvraEngine::GameObject* cardPrefab;
    CharacterCardView* cardView;
    CardDetailGroup* detailGroup;
};
} // namespace Game
