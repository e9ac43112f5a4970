/*
 * Fills one item cell and routes its clicks. Setup stores the owning panel, the record and the
 * character, then writes the texts. SetUnlocked paints the locked or unlocked look and wires the
 * main button, whose play handler ends in PlayVideoIfUnlocked and so in the panel. Setup comes
 * before SetUnlocked, because the background colour is picked with the character index that Setup
 * stores.
 */
#include "Game/UI/CharacterMenu/ItemCell.h"

#include "Game/UI/CharacterMenu/CharacterItemsPanel.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/World/AchievementGoal.h"
#include "Game/World/Pools/ItemDefinition.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;

constexpr const char* kNamePrefix = "CharacterMenu/ItemName";
constexpr const char* kDescriptionPrefix = "CharacterMenu/ItemText";
constexpr const char* kKeySeparator = "_";
constexpr const char* kProgressSeparator = " / ";

// Null reads as an empty string. The result is a copy, so it outlives the temporary that the
// conversion returns.
std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}

void SetActive(NuvraEngine::GameObject* object, bool active)
{
    if (Obj<NuvraEngine::GameObject>(object))
        object->SetActive(active);
}

void SetLabel(UILabel* label, System::String* text)
{
    if (Obj<UILabel>(label))
        label->SetText(text);
}

void SetButtonColour(Kite::KiteButton* button, NuvraEngine::Color colour)
{
    if (!Obj<Kite::KiteButton>(button))
        return;
    button->defaultColor = colour;
    // The state is set to the value it already has, after the new default colour is stored, so
    // that the button takes the colour up without changing state.
    button->SetState(button->state, true);
}

// The delegate hands back the context it was registered with. The cast is unchecked, so these two
// may only be added with an ItemCell as context, as SetUnlocked does with this.
void Play(System::Object* context) { static_cast<ItemCell*>(context)->OnClickPlay(); }
void Sound(System::Object* context) { static_cast<ItemCell*>(context)->OnClickSound(); }
} // namespace

void ItemCell::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    unlockedTextColour = NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    lockedTextColour = NuvraEngine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    lockedButtonColour = NuvraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f);
    videoDelay = 1.0f;
}

// Only the last character counts: "hat_3" gives 3 and "hat_12" gives 2. A null identifier is read
// as empty and takes the warning path to 0.
int32_t ItemCell::ItemNumber(System::String* identifier)
{
    const std::string text = Utf8(identifier);
    if (!text.empty() && text.back() >= '0' && text.back() <= '9')
        return text.back() - '0';
    // Item numbers index the texts; an identifier without one (the
    // landed endings end in letters) reads item 0 and says so.
    NuvraEngine::Debug::LogWarning(NewString(("Item cell: the identifier \"" + text + "\" does not end in a digit").c_str()));
    return 0;
}

void ItemCell::Setup(CharacterItemsPanel* owner, ItemDefinition* record, int32_t character)
{
    characterIndex = character;
    panel = owner;
    item = record;
    const int32_t number = ItemNumber(record->id);
    // The text keys count items from 0 while identifiers count from 1. Character 2 with an
    // identifier ending in 3 gives "2_2", so the name key is "CharacterMenu/ItemName2_2".
    const std::string suffix = std::to_string(character) + kKeySeparator + std::to_string(number - 1);
    SetLabel(nameLabel, Localization::Get(NewString((kNamePrefix + suffix).c_str())));
    SetLabel(descriptionLabel, Localization::Get(NewString((kDescriptionPrefix + suffix).c_str())));
    // Data gives every item a goal record; one watching nothing is no goal.
    AchievementGoal* goal = record->achievement;
    // A goal in sumMode is kept even when its condition list is empty; otherwise at least one
    // condition is needed.
    if (goal != nullptr && !goal->sumMode && (goal->conditions == nullptr || goal->conditions->GetCount() == 0))
        goal = nullptr;
    const int32_t have = goal != nullptr ? goal->GetCurrentMagnitude() : 0;
    const int32_t target = goal != nullptr ? goal->GetTarget() : 0;
    // A counter appears only for targets above 1: 3 of 10 shows "3 / 10", while a single-step goal
    // shows no numbers.
    if (target > 1)
        SetLabel(progressLabel, NewString((std::to_string(have) + kProgressSeparator + std::to_string(target)).c_str()));
    else
        SetLabel(progressLabel, NewString(""));
    // With no goal this compares 0 with 0 and holds, so such an item loses its description just
    // like one whose goal is reached. It has to follow the label writes above, which it overrides.
    if (have >= target)
    {
        SetLabel(progressLabel, NewString(""));
        SetLabel(descriptionLabel, NewString(""));
    }
    // A record with a negative cutscene index shows neither view. SetUnlocked sets both views
    // again, so the later of the two calls decides what is seen.
    if (record->cutsceneIndex < 0)
    {
        SetActive(unlockedView, false);
        SetActive(lockedView, false);
    }
}

void ItemCell::SetUnlocked(bool value)
{
    if (value)
    {
        // A character index outside the palette leaves the background's colour as it was.
        if (Obj<Kite::ToolkitWidget>(background) && palette != nullptr && characterIndex >= 0 &&
            characterIndex < palette->GetLength())
            background->set_Color((*palette)[characterIndex]);
        if (Obj<UILabel>(nameLabel))
            nameLabel->set_Color(unlockedTextColour);
    }
    else if (Obj<UILabel>(nameLabel))
        nameLabel->set_Color(lockedTextColour);
    SetActive(lockedView, !value);
    SetActive(unlockedView, value);
    const NuvraEngine::Color buttonColour = value ? NuvraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f) : lockedButtonColour;
    SetButtonColour(mainButton, buttonColour);
    SetButtonColour(secondButton, buttonColour);
    // Stored before the return for a missing button, so PlayVideoIfUnlocked answers correctly even
    // when it is called without a click.
    unlocked = value;
    if (!Obj<Kite::KiteButton>(mainButton))
        return;
    // The click sound answers every cell; only an unlocked one plays.
    mainButton->onClick->Clear();
    // The list was emptied first, so a repeated SetUnlocked does not stack handlers and a cell
    // locked again loses its play handler. Only the main button is wired here; the second one just
    // gets the colour.
    Kite::EventDelegate::Add(mainButton->onClick, &Sound, this);
    if (value)
        Kite::EventDelegate::Add(mainButton->onClick, &Play, this);
}

void ItemCell::PlayVideoIfUnlocked()
{
    if (!unlocked)
        return;
    if (Obj<CharacterItemsPanel>(panel))
        panel->TryPlayVideo(item, videoDelay);
    // Reached only when unlocked, but even without a live panel: the badge goes whether or not a
    // video was asked for.
    SetActive(newBadge, false);
}

void ItemCell::OnClickSound()
{
    if (Obj<CharacterItemsPanel>(panel))
        CharacterItemsPanel::PlayClickSound();
}
} // namespace Game

// The fields stand in the header's order, which is the serialized order, so a new one goes in the
// same place in both. The last four are filled at run time and marked as not serialized.
VORPEX_BEGIN_CLASS(Game::ItemCell, "Game", "ItemCell", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(background, kFieldPublic)
    VORPEX_FIELD(lockedView, kFieldPublic)
    VORPEX_FIELD(unlockedView, kFieldPublic)
    VORPEX_FIELD(mainButton, kFieldPublic)
    VORPEX_FIELD(secondButton, kFieldPublic)
    VORPEX_FIELD(nameLabel, kFieldPublic)
    VORPEX_FIELD(descriptionLabel, kFieldPublic)
    VORPEX_FIELD(progressLabel, kFieldPublic)
    VORPEX_FIELD(newBadge, kFieldPublic)
    VORPEX_FIELD(unlockedTextColour, kFieldPublic)
    VORPEX_FIELD(lockedTextColour, kFieldPublic)
    VORPEX_FIELD(lockedButtonColour, kFieldPublic)
    VORPEX_FIELD(palette, kFieldPublic)
    VORPEX_FIELD(videoDelay, kFieldPublic)
    VORPEX_FIELD(characterIndex, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(unlocked, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(panel, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(item, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnClickPlay)
    VORPEX_METHOD(OnClickSound)
VORPEX_END_CLASS()
