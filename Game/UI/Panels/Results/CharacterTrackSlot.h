#pragma once
// CharacterTrackSlot: one slot of the reward track. It shows the reward of
// one track level as an icon in the character's colour, knows the points
// that reach it, shows a highlight while selected, publishes its texts to
// the track's info box and plays the reveal when its level is reached.
// The icon's sprite name is its base, the reached part and, on a bonus
// slot, the bonus suffix (in both states). A slot without a reward shows
// the placeholder.

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>
#include <string>

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class KiteAtlas;
class KiteSprite;
class ToolkitWidget;
}

namespace Game
{
class CharacterTrackPanel;
class RankReward;

class CharacterTrackSlot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CharacterTrackSlot, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kBonusSuffix = "_bonus";
    static constexpr const char* kReachedPart = "Reached";
    static constexpr const char* kWaitingPart = "Waiting";
    static constexpr const char* kPlaceholderIcon = "Slot";
    static constexpr const char* kPlaceholderTitleKey = "track_reward_unknown_title";
    static constexpr const char* kPlaceholderCaptionKey = "track_reward_unknown_caption";
    static constexpr const char* kPlaceholderTextKey = "track_reward_unknown_text";
    // A character's unlock shows the placeholder card; its info text names
    // the character the track unlocks ("{0}" in the text), except in the
    // one language whose sentence cannot take the name as it stands: there
    // the whole text comes from a key of its own.
    static constexpr const char* kCharacterTextKey = "track_reward_character_text";
    static constexpr const char* kCharacterNamePrefix = "track_reward_character_";
    static constexpr const char* kCharacterNameSuffix = "_name";
    static constexpr const char* kCharacterWholeTextSuffix = "_text";
    static constexpr const char* kCharacterWholeTextLanguage = "de";
    static constexpr const char* kCardSprite = "RewardCard";
    static constexpr const char* kMissingRewardLog = "Reward track: no reward for slot ";
    static constexpr const char* kSelectSound = "ui_select";
    static constexpr const char* kRevealSound = "ui_unlock2";

    void ManagedConstructor() override;
    void Setup(CharacterTrackPanel* owner, int32_t points, bool isBonus, int32_t slotIndex, NuvraEngine::Color colour);
    // Shows the slot in its state at once.
    void SetReached(bool value);
    // The reward's texts and icon; a missing one shows the placeholder.
    // A track-level reward takes the next of the character's entries.
    void SetReward(RankReward* value, int32_t characterIndex, int32_t& trackCounter);
    void SetCurrent(bool value);
    void SetSelected(bool value);
    // Stick and touch: only outside a transition or fade, never in the
    // locked display or on the results screen.
    void Select();
    // Lights a waiting slot with its reveal effect; false (nothing
    // changes, nothing spawns) when already reached.
    bool RevealReward();
    void GetRewardTexts(System::Object*& reference, System::String*& title, System::String*& caption,
                        Kite::KiteAtlas*& atlas, System::String*& cardSprite);
    void PublishInfo();
    bool IsNotReached() { return !reached; }
    bool get_IsSelected() { return selected; }
    bool get_IsBonus() { return bonus; }
    bool get_IsCurrent() { return current; }
    // The icon's sprite name of the slot's state.
    std::string IconName() const;
    void RefreshIcon();

    // Serialized, in this order.
    int32_t index;
    Kite::KiteSprite* icon;
    NuvraEngine::Behaviour* clickTarget;
    NuvraEngine::GameObject* highlight;
    Kite::ToolkitWidget* colourWidgetA;
    Kite::ToolkitWidget* colourWidgetB;
    System::Object* cardReference;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* revealEffects;
    // The icon's tint in each state.
    NuvraEngine::Color reachedColour;
    NuvraEngine::Color waitingColour;
    // State.
    NuvraEngine::GameObject* spawnedEffect;
    bool reached;
    bool current;
    System::String* iconBase;
    System::String* reachedPart;
    System::String* bonusSuffix;
    System::String* titleKey;
    System::String* captionKey;
    System::String* textKey;
    int32_t requiredPoints;
    RankReward* reward;
    int32_t character;
    CharacterTrackPanel* panel;
    bool selected;
    bool bonus;
    bool placeholder;
    // The reward is a character's unlock (its info text names the character).
    bool characterInfo;

private:
    System::String* CharacterInfoText();
    void ShowEmptyReward();
    void ShowTrackReward(int32_t trackCounter);
    void ShowUpgradeReward();
    void ShowItemReward();
};
} // namespace Game
