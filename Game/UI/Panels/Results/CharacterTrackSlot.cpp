/*
 * Turns one reward into localization keys and an icon name, and looks the keys up only when a card
 * or the info box asks for text. The sprite name is joined from three stored parts: SetReward
 * writes the base, SetReached the state and Setup the bonus suffix, and each then calls
 * RefreshIcon. Slot and panel work on each other: the slot writes the panel's focus index and
 * info, and the panel's lockedDisplay and resultsMode flags decide whether the slot reacts.
 */
#include "Game/UI/Panels/Results/CharacterTrackSlot.h"

#include "Game/Progression/Ranks/RankKeys.h"
#include "Game/Progression/Ranks/RankReward.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Results/CharacterTrackPanel.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/World/Pool/EffectSpawner.h"
#include "Game/World/TrackLevelManager.h"
#include "Kits/Kite/Sprites/KiteSprite.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

System::String* Text(const std::string& text) { return NewString(text.c_str()); }

// The reward kinds the slot shows by the reward's kind text.
enum DisplayKind : int32_t
{
    kTrackLevelDisplay = 0,
    kItemDisplay = 1,
    kUpgradeDisplay = 2,
    kCharacterDisplay = 3,
    kUnknownDisplay = -1,
};

// Three upgrade kinds share one display. A text that matches nothing gives kUnknownDisplay, which
// SetReward shows as the placeholder card.
DisplayKind KindOf(System::String* kindText)
{
    const std::string kind = MenuSupport::Utf8(kindText);
    if (kind == RankKeys::kTrackLevelKind)
        return kTrackLevelDisplay;
    if (kind == RankKeys::kItemKind)
        return kItemDisplay;
    if (kind == RankKeys::kKind2UpgradeKind || kind == RankKeys::kKind3UpgradeKind ||
        kind == RankKeys::kKind4UpgradeKind)
        return kUpgradeDisplay;
    if (kind == RankKeys::kCharacterKind)
        return kCharacterDisplay;
    return kUnknownDisplay;
}
} // namespace

void CharacterTrackSlot::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    revealEffects = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
    // With these parts the icon name starts as "Slot" + "Waiting" with no suffix, so a slot is
    // drawable before Setup or SetReward has run.
    iconBase = NewString(kPlaceholderIcon);
    reachedPart = NewString(kWaitingPart);
    bonusSuffix = NewString("");
    // -1 fails the range check in RevealReward, so no effect is spawned until SetReward names a
    // character.
    character = -1;
    reachedColour = NuvraEngine::Color(0.95f, 0.75f, 0.25f, 1.0f);
    waitingColour = NuvraEngine::Color(0.25f, 0.27f, 0.32f, 1.0f);
}

void CharacterTrackSlot::Setup(CharacterTrackPanel* owner, int32_t points, bool isBonus, int32_t slotIndex,
                               NuvraEngine::Color colour)
{
    bonus = isBonus;
    panel = owner;
    for (Kite::ToolkitWidget* widget : {colourWidgetA, colourWidgetB})
        if (Obj<Kite::ToolkitWidget>(widget))
            widget->set_Color(colour);
    requiredPoints = points;
    index = slotIndex;
    // Setup only switches the click target off, so the panel's flags must be set before this call.
    // If one is set later, the target stays enabled and Select turns the tap away instead.
    if (Obj<CharacterTrackPanel>(panel) && (panel->lockedDisplay || panel->resultsMode) &&
        Obj<NuvraEngine::Behaviour>(clickTarget))
        clickTarget->set_enabled(false);
    bonusSuffix = NewString(bonus ? kBonusSuffix : "");
    RefreshIcon();
}

// Changes the look and the flag without sound or effect; RevealReward adds those. The flag has to
// be written before RefreshIcon, which picks the tint from it.
void CharacterTrackSlot::SetReached(bool value)
{
    reachedPart = NewString(value ? kReachedPart : kWaitingPart);
    reached = value;
    RefreshIcon();
}

// A reached bonus slot with the base "UpgradeSlot" gives "UpgradeSlotReached_bonus".
std::string CharacterTrackSlot::IconName() const
{
    return MenuSupport::Utf8(iconBase) + MenuSupport::Utf8(reachedPart) + MenuSupport::Utf8(bonusSuffix);
}

void CharacterTrackSlot::RefreshIcon()
{
    if (!Obj<Kite::KiteSprite>(icon))
        return;
    icon->set_SpriteName(Text(IconName()));
    icon->set_Color(reached ? reachedColour : waitingColour);
    icon->Refresh();
}

// The caller owns trackCounter and should hand the same variable to one character's slots in track
// order. With rewards track, item, track and a counter of 0, the two track slots take entries 0
// and 1. The character is stored before the switch because the Show methods build their keys from
// it.
void CharacterTrackSlot::SetReward(RankReward* value, int32_t characterIndex, int32_t& trackCounter)
{
    reward = Obj<RankReward>(value) ? value : nullptr;
    character = characterIndex;
    placeholder = false;
    characterInfo = false;
    if (reward == nullptr)
    {
        ShowEmptyReward();
        RefreshIcon();
        return;
    }
    switch (KindOf(reward->GetKindText()))
    {
    case kTrackLevelDisplay:
        ShowTrackReward(trackCounter);
        // Advances even when the entry lookup failed and the placeholder is shown, so later slots
        // keep their own entries.
        ++trackCounter;
        break;
    case kItemDisplay:
        ShowItemReward();
        break;
    case kUpgradeDisplay:
        ShowUpgradeReward();
        break;
    case kCharacterDisplay:
        // ShowEmptyReward writes textKey too, so the character text has to be set after it.
        ShowEmptyReward();
        textKey = NewString(kCharacterTextKey);
        characterInfo = true;
        break;
    default:
        ShowEmptyReward();
        break;
    }
    RefreshIcon();
}

void CharacterTrackSlot::ShowEmptyReward()
{
    placeholder = true;
    titleKey = NewString(kPlaceholderTitleKey);
    captionKey = NewString(kPlaceholderCaptionKey);
    textKey = NewString(kPlaceholderTextKey);
    iconBase = NewString(kPlaceholderIcon);
}

// Kind 2 for character 1 with the payload "x" gives the title key "track_entry_2_title", the text
// key "track_entry_2_1_x" and the icon base "TrackIcon_2".
void CharacterTrackSlot::ShowTrackReward(int32_t trackCounter)
{
    int32_t kind = 0;
    System::String* payload = nullptr;
    bool named = false;
    int32_t value = 0;
    // Until the track entries are built the neutral answer shows the
    // placeholder card.
    if (!TrackLevelManager::GetTrackEntry(character, trackCounter, kind, payload, named, value))
    {
        ShowEmptyReward();
        return;
    }
    const std::string id = MenuSupport::Utf8(payload);
    titleKey = Text("track_entry_" + std::to_string(kind) + "_title");
    textKey = Text("track_entry_" + std::to_string(kind) + "_" + std::to_string(character) + "_" + id);
    captionKey = NewString("track_reward_track_caption");
    iconBase = Text("TrackIcon_" + std::to_string(kind));
}

// The title depends on the character, while the icon depends on the reward's target.
void CharacterTrackSlot::ShowItemReward()
{
    titleKey = Text("track_reward_item_" + std::to_string(character) + "_title");
    textKey = NewString("track_reward_item_text");
    captionKey = NewString("track_reward_item_caption");
    iconBase = Text("ItemIcon_" + MenuSupport::Utf8(reward->GetTarget()));
}

void CharacterTrackSlot::ShowUpgradeReward()
{
    UpgradeManager* upgrades = UpgradeManager::get_Instance();
    System::String* id = reward->GetTarget();
    // A missing manager, a reward without a target and a lookup that finds nothing all end in the
    // placeholder card.
    UpgradeEffect* upgrade = Obj<UpgradeManager>(upgrades) && id != nullptr ? upgrades->FindUpgrade(id) : nullptr;
    if (upgrade == nullptr)
    {
        ShowEmptyReward();
        return;
    }
    titleKey = upgrade->GetNameKey(character);
    textKey = NewString("track_reward_upgrade_text");
    captionKey = NewString("track_reward_upgrade_caption");
    iconBase = NewString("UpgradeSlot");
}

void CharacterTrackSlot::SetCurrent(bool value)
{
    if (Obj<CharacterTrackPanel>(panel) && panel->lockedDisplay)
    {
        SetSelected(false);
        return;
    }
    SetSelected(value);
    // Must be written before PublishInfo, which passes it on to the info box.
    current = value;
    if (value)
        PublishInfo();
}

// Only selecting writes the panel's focus index; deselecting leaves it as it was.
void CharacterTrackSlot::SetSelected(bool value)
{
    selected = value;
    MenuSupport::SetActiveIfAny(highlight, value);
    if (value && Obj<CharacterTrackPanel>(panel))
        panel->set_FocusIndex(index);
}

void CharacterTrackSlot::Select()
{
    UiManager* ui = UiManager::get_Instance();
    if (!Obj<UiManager>(ui) || !Obj<CharacterTrackPanel>(panel) || panel->lockedDisplay || panel->resultsMode)
        return;
    // Asked last because it may start a transition: a slot that is locked or on the results screen
    // must not trigger one.
    if (!ui->TryStartScreenTransition(-1.0f))
        return;
    PublishInfo();
    MenuSupport::PlaySound(kSelectSound);
    // Clears the other highlights before this slot sets its own; in the reverse order this slot
    // would lose its highlight again.
    panel->DeselectAll();
    SetSelected(true);
}

// The reached flag makes the reveal a one-time step. Without a spawner or a prefab the slot still
// plays its sound and lights up, and the result is still true.
bool CharacterTrackSlot::RevealReward()
{
    if (reached)
        return false;
    EffectSpawner* spawner = EffectSpawner::get_Instance();
    if (Obj<EffectSpawner>(spawner))
    {
        if (Obj<NuvraEngine::GameObject>(spawnedEffect))
            spawner->Despawn(spawnedEffect, false, 0.0f);
        // Cleared even if no new effect follows, so a despawned object is not handed to the
        // spawner a second time.
        spawnedEffect = nullptr;
        NuvraEngine::GameObject* prefab = revealEffects != nullptr && character >= 0 &&
                                                  character < revealEffects->GetCount()
                                              ? (*revealEffects)[character]
                                              : nullptr;
        if (Obj<NuvraEngine::GameObject>(prefab))
            spawnedEffect = spawner->SpawnAt(prefab, get_transform(), true, 0.0f);
    }
    MenuSupport::PlaySound(kRevealSound);
    SetReached(true);
    return true;
}

// Keys are null until SetReward has run, so title and caption fall back to the placeholder keys.
// The atlas is null without an icon, and a bonus slot asks for "RewardCard_bonus".
void CharacterTrackSlot::GetRewardTexts(System::Object*& reference, System::String*& title, System::String*& caption,
                                        Kite::KiteAtlas*& atlas, System::String*& cardSprite)
{
    reference = cardReference;
    title = Localization::Get(titleKey != nullptr ? titleKey : NewString(kPlaceholderTitleKey));
    caption = Localization::Get(captionKey != nullptr ? captionKey : NewString(kPlaceholderCaptionKey));
    atlas = Obj<Kite::KiteSprite>(icon) ? icon->get_Atlas() : nullptr;
    cardSprite = Text(std::string(kCardSprite) + MenuSupport::Utf8(bonusSuffix));
}

// For character 2 the name comes from "track_reward_character_2_name" and replaces the first
// "{0}"; a text without that mark is returned unchanged. In the whole-text language
// "track_reward_character_2_text" is used alone.
System::String* CharacterTrackSlot::CharacterInfoText()
{
    const std::string prefix = kCharacterNamePrefix + std::to_string(character);
    if (MenuSupport::Utf8(Localization::GetLanguage()) == kCharacterWholeTextLanguage)
        return Localization::Get(Text(prefix + kCharacterWholeTextSuffix));
    std::string text = MenuSupport::Utf8(Localization::Get(textKey));
    const std::string name = MenuSupport::Utf8(Localization::Get(Text(prefix + kCharacterNameSuffix)));
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, name);
    return Text(text);
}

// A slot without a reward sends nothing, so the panel keeps the info it had.
void CharacterTrackSlot::PublishInfo()
{
    if (reward == nullptr || !Obj<CharacterTrackPanel>(panel))
        return;
    System::String* title = Localization::Get(titleKey);
    System::String* text = characterInfo ? CharacterInfoText() : Localization::Get(textKey);
    panel->SetInfo(title, text, reached, current, requiredPoints);
}
} // namespace Game

// The fields follow the serialized order of the header, with bonus added at the end; Setup
// overwrites that one.
VORPEX_BEGIN_CLASS(Game::CharacterTrackSlot, "Game", "CharacterTrackSlot", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(index, kFieldPublic)
    VORPEX_FIELD(icon, kFieldPublic)
    VORPEX_FIELD(clickTarget, kFieldPublic)
    VORPEX_FIELD(highlight, kFieldPublic)
    VORPEX_FIELD(colourWidgetA, kFieldPublic)
    VORPEX_FIELD(colourWidgetB, kFieldPublic)
    VORPEX_FIELD(cardReference, kFieldPublic)
    VORPEX_FIELD(revealEffects, kFieldPublic)
    VORPEX_FIELD(reachedColour, kFieldPublic)
    VORPEX_FIELD(waitingColour, kFieldPublic)
    VORPEX_FIELD(bonus, kFieldPublic)
    VORPEX_METHOD(Select)
VORPEX_END_CLASS()
