#pragma once
// CharacterSkinPanel: the sliding panel with the character's skins: one
// button per skin (the selected one disabled and marked), the skin icons,
// and next and previous buttons that step the character's skin.
//
//   skins->Open(character, forward);     // the saved skin selected
//   skins->OnSkinButton(buttonObject);   // skin by the button's object name

#include "Game/UI/CharacterMenu/IndexedSlidingPanel.h"
#include "Platform/Vorpex/ManagedArray.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteButton;
class KiteSprite;
} // namespace Kite

namespace Game
{
class PlayerCharacter;

// The mark on a skin button that shows it is the selected one.
class SkinSelectionMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SkinSelectionMarker, NuvraEngine::ScriptBehaviour)
public:
    void set_selected(bool value);

    // Serialized, in this order.
    NuvraEngine::GameObject* markObject;
    bool selected;
};

class CharacterSkinPanel : public IndexedSlidingPanel
{
    VORPEX_CLASS(CharacterSkinPanel, IndexedSlidingPanel)
public:
    static constexpr int32_t kSkinButtonCount = 9;

    void Open(int32_t newIndex, bool direction) override;
    void Close(bool direction) override;
    void SetIndex(int32_t newIndex) override;
    void Refresh() override;

    void OnNextSkin();
    void OnPreviousSkin();
    void OnSkinButton(NuvraEngine::GameObject* clicked);

    // The skin the save store holds for the character (0 when none).
    static int32_t GetSavedSkin(int32_t character);
    // The k-th of the nine skin button names gives k; any other name 0.
    static int32_t SkinNumberFromName(NuvraEngine::GameObject* button);
    static const char* SkinButtonName(int32_t skin);

    // Serialized, in this order.
    System::ArrayOf<NuvraEngine::GameObject*>* characterObjects;
    System::ArrayOf<Kite::KiteButton*>* skinButtons;
    System::ArrayOf<Kite::KiteSprite*>* skinIcons;
    // Run time.
    Kite::KiteButton* selectedButton;

private:
    PlayerCharacter* Character();
    void MarkSelection();
};
} // namespace Game
