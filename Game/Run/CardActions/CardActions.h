#pragma once
// The five card actions the action bar's slots start on the map:
//   kind 0 VariantChoiceAction   a combat card becomes one of two easier
//                                versions, picked from two preview cards;
//   kind 1 TransmuteCardAction   a revealed combat card becomes a special room;
//   kind 2 DisableCardAction     a card is switched off;
//   kind 3 RevealCurrentAction   the current and the tracked card turn over;
//   kind 5 RevealAllAction       every worthwhile hidden card turns over in turn.
// Each spends one charge of its slot after a successful use.
//
//   auto* action = CardAction::Make<DisableCardAction>(map, slot);
//   action->Begin();   // highlights the cards it may switch off

#include "Game/Run/CardMap/CardAction.h"
#include "Platform/Vorpex/ManagedEnumerator.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class RoomData;

class TransmuteCardAction : public CardAction
{
    VORPEX_CLASS(TransmuteCardAction, CardAction)
public:
    void Begin() override;
    bool CanTarget(RoomCard* card) override;
    void OnCardChosen(RoomCard* card) override;
};

class VariantChoiceAction : public CardAction
{
    VORPEX_CLASS(VariantChoiceAction, CardAction)
public:
    static constexpr int32_t kEase = 26;
    static constexpr float kGlideTime = 1.0f;
    static constexpr float kGlideDistance = 60.0f;

    void Begin() override;
    bool CanTarget(RoomCard* card) override;
    void OnCardChosen(RoomCard* card) override;
    void End() override;
    // The picked preview's record replaces the chosen card's.
    void ApplyChoice(RoomData* record);
    // A turned-over copy of the card showing the record, beside it.
    static NuvraEngine::GameObject* MakePreview(RoomCard* card, RoomData* record, bool left);

    RoomCard* ChosenCard;
    NuvraEngine::GameObject* LeftCopy;
    NuvraEngine::GameObject* RightCopy;

private:
    void DestroyPreviews();
};

class DisableCardAction : public CardAction
{
    VORPEX_CLASS(DisableCardAction, CardAction)
public:
    void Begin() override;
    bool CanTarget(RoomCard* card) override;
    void OnCardChosen(RoomCard* card) override;
};

class RevealCurrentAction : public CardAction
{
    VORPEX_CLASS(RevealCurrentAction, CardAction)
public:
    void Begin() override;
    // The cards are not examined: the current card decides.
    bool HasTargets(CardList* cards) override;
};

class RevealAllAction : public CardAction
{
    VORPEX_CLASS(RevealAllAction, CardAction)
public:
    static constexpr float kStep = 0.25f;

    void Begin() override;
    bool HasTargets(CardList* cards) override;
    // The map's walk over the cards: each chosen one turns over, then the
    // walk waits kStep; skipped cards cost no time.
    static Nuvra::Vorpex::ManagedEnumerator RevealRoutine(CardList* cards);
};
} // namespace Game
