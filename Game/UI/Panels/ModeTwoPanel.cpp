/*
 * Runs the screen at the end of a mode-two run along one of three paths chosen when the panel
 * starts: name entry, the first-completion presentation, or an immediate move to the main menu. On
 * the name path the typed text is matched against a pattern, stored through the score keeper and
 * followed by rows for the leading entries. The submitted name links these steps, since the
 * listing finds the player's row by it, so storing must come before listing. The table receives
 * the name as submitted, while the name labels show the part before the first "@".
 */
#include "Game/UI/Panels/ModeTwoPanel.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Progression/Score/ScoreEntry.h"
#include "Game/Progression/Score/ScoreKeeper.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Buttons/ButtonNames.h"
#include "Game/UI/Panels/Buttons/ButtonSupport.h"
#include "Game/Orchestration/Scene/TestSceneSetup.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/Controls/ToolkitTextInput.h"
#include "Kits/Kite/KiteTools.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedRegex.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game
{
namespace
{
using namespace MenuSupport;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// The first count code points of UTF-8 text (cut on a character's start).
std::string FirstCharacters(const std::string& text, int32_t count)
{
    // Continuation bytes of UTF-8 have the top bits 10 and are not counted. For "aéb" and a count
    // of 2, "a" and "é" are counted, and the start of "b" at byte 3 ends the result as "aé", never
    // inside a character.
    int32_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && seen++ == count)
            return text.substr(0, i);
    }
    return text;
}

void SetLabel(UILabel* label, System::String* text)
{
    Obj<UILabel>(label)->set_text(text);
}
} // namespace

// --- ScoreBoard -------------------------------------------------------------------------

bool ScoreBoard::AddEntry(System::String* name)
{
    ScoreKeeper* keeper = ScoreKeeper::get_Instance();
    if (!Obj<ScoreKeeper>(keeper))
        return false;
    keeper->AddNamedScore(name);
    return true;
}

System::Collections::Generic::List<ScoreEntry*>* ScoreBoard::Entries()
{
    // Hands out the keeper's own list, not a copy, so callers should only read it.
    ScoreKeeper* keeper = ScoreKeeper::get_Instance();
    return Obj<ScoreKeeper>(keeper) ? keeper->scoreTable : nullptr;
}

// --- ModeTwoPanel -----------------------------------------------------------------------

System::String* ModeTwoPanel::ShownName(System::String* name)
{
    // "Ann@1" gives "Ann" and "@1" gives an empty text; without an "@" the same string object
    // comes back.
    const std::string text = Utf8(name);
    const size_t at = text.find('@');
    return at == std::string::npos ? name : Text(text.substr(0, at));
}

void ModeTwoPanel::Begin()
{
    // The switch is tested first, so IsFirstCompletion, which can also write the completion stat,
    // runs at most once on either path.
    if (ButtonSupport::ModeTwoSwitchOn())
    {
        ShowResult();
        return;
    }
    UiManager* ui = Obj<UiManager>(UiManager::get_Instance()).operator->();
    if (IsFirstCompletion())
    {
        SetActive(firstCompletionObject, true);
        GameAudioManager::PlayMusic(ButtonNames::kFirstCompletionTrack);
        ui->FadeScreen(false, true);
        NuvraEngine::Debug::Log(NewString("Mode two: first completion"));
        return;
    }
    ui->FadeScreen(true, true);
    // The menu is created before this panel is removed, and the removal comes last because it
    // takes away the object this method runs on.
    ui->CreatePanel(NewString(ButtonNames::kMainMenuPanel));
    ui->DestroyPanel(NewString(ButtonNames::kModeTwoPanel), 1);
}

void ModeTwoPanel::ShowResult()
{
    // openedFromButton is read as the panel starts, so it must be set before then. Opened that
    // way, the panel neither fades the screen nor asks IsFirstCompletion, which leaves the
    // completion stat untouched.
    if (openedFromButton)
    {
        SetLabel(messageLabel, Localization::Get(NewString(ButtonNames::kModeTwoButtonMessageKey)));
        SetActive(buttonOnlyObject, true);
    }
    else
    {
        const bool first = IsFirstCompletion();
        SetLabel(messageLabel, Localization::Get(first ? firstMessageKey : repeatMessageKey));
        Obj<UiManager>(UiManager::get_Instance())->FadeScreen(false, true);
    }
    Obj<BackToMenuButton>(backToMenuButton)->set_OptionFlag(true);
    SetActive(entryGroup, true);
    SetActive(entryExtra, true);
    NuvraEngine::Debug::Log(NewString(openedFromButton ? "Mode two: name entry (from the menu)" : "Mode two: name entry"));
}

bool ModeTwoPanel::IsFirstCompletion()
{
    // The run's flag decides alone and returns before the stat or firstCompletion is touched.
    if (FirstCompletionFlag)
        return true;
    GameFlowController* flow = Obj<GameFlowController>(GameFlowController::get_Instance()).operator->();
    System::String* stat = NewString(ButtonNames::kCompletionStat);
    bool result = false;
    // The stat is read before the call below sets it, so the answer rests on what earlier runs
    // left. When the flow does not allow it, the result stays false whatever the stat holds.
    if (flow->get_DeathPauseAllowed())
        result = ProgressTracker::GetStatValue(stat, 0, -1) == 0;
    if (ButtonSupport::FlowMode() == 2)
        ProgressTracker::SetStat(stat, 0, 0);
    firstCompletion = result;
    return result;
}

bool ModeTwoPanel::IsAcceptedName(System::String* text)
{
    // Typed text is outside input: capped before the matcher sees it.
    const int32_t limit =
        Obj<Kite::ToolkitTextInput>(nameInput) && nameInput->characterLimit > 0 ? nameInput->characterLimit : kMaxNameLength;
    System::String* capped = Text(FirstCharacters(Utf8(text), limit));
    try
    {
        System::String* pattern = Utf8(namePattern).empty() ? NewString(ButtonNames::kPlayerNamePattern) : namePattern;
        // IsMatch succeeds on a match anywhere in the text, so a pattern meant to cover the whole
        // name needs its own anchors.
        return System::Text::RegularExpressions::Regex::IsMatch(capped, pattern);
    }
    catch (const Nuvra::Vorpex::ManagedException&)
    {
        // Each submit would meet the same broken pattern again, so the flag limits the error to
        // one entry per panel.
        if (!patternErrorLogged)
            NuvraEngine::Debug::LogError(
                Text("Mode two: the name pattern '" + Utf8(namePattern) + "' cannot be used; names are rejected"));
        patternErrorLogged = true;
        return false;
    }
}

void ModeTwoPanel::SubmitName()
{
    System::String* text = Obj<Kite::ToolkitTextInput>(nameInput)->get_value();
    if (text == nullptr)
        text = NewString("");
    // A rejected name is shown back in the invalid label and nothing is stored; the entry group
    // stays up, so the player can try again.
    if (!IsAcceptedName(text))
    {
        SetLabel(invalidLabel, text);
        SetActive(invalidMark, true);
        return;
    }
    // FillScores reads submittedText and the score table, so both the assignment and AddEntry have
    // to come before it.
    submittedText = text;
    SetLabel(nameLabel, ShownName(text));
    ScoreBoard::AddEntry(submittedText);
    SetActive(entryGroup, false);
    SetActive(entryExtra, false);
    SetActive(scoreGroup, true);
    FillScores();
}

void ModeTwoPanel::FillScores()
{
    // The rank label starts as outside the top ten and changes only when a listed row matches:
    // with 14 entries, rows 0 to 9 are compared and a name at index 12 stays outside. Shown names
    // are compared, so "Ann@1" and "Ann@2" count as the same player. The table's order is taken as
    // it is, without sorting.
    const std::string mine = Utf8(ShownName(submittedText));
    SetLabel(rankLabel, Localization::Get(outsideTopTenKey));
    auto* entries = ScoreBoard::Entries();
    const int32_t count = entries != nullptr ? entries->GetCount() : 0;
    for (int32_t i = 0; i < count && i < kShownScores; ++i)
    {
        ScoreEntry* entry = (*entries)[i];
        GameObject* row = Kite::KiteTools::AddChild(scoreGrid, rowPrefab);
        // GetComponent looks on the row object itself, so the prefab needs its ScoreRow at the
        // root.
        ScoreRow* parts = Obj<ScoreRow>(Obj<GameObject>(row)->GetComponent<ScoreRow>()).operator->();
        System::String* shown = ShownName(entry->name);
        SetLabel(parts->nameLabel, shown);
        SetLabel(parts->scoreLabel, Text(std::to_string(entry->score)));
        if (Utf8(shown) == mine)
            SetLabel(rankLabel, Localization::Get(inTopTenKey));
    }
    // The layout is requested after the loop, so that one pass places all the new rows.
    Obj<Kite::KiteGrid> grid(Obj<GameObject>(scoreGrid)->GetComponent<Kite::KiteGrid>());
    grid->set_enabled(true);
    grid->set_RepositionNow(true);
    NuvraEngine::Debug::Log(Text("Mode two: " + std::to_string(count < kShownScores ? count : kShownScores) +
                                 " scores listed for " + mine));
}

void ModeTwoPanel::Close()
{
    Obj<UiManager>(UiManager::get_Instance())->DestroyPanel(NewString(ButtonNames::kModeTwoPanel), 1);
}

void ModeTwoPanel::StopLoopSound()
{
    GameAudioManager::StopSound(NewString(ButtonNames::kModeTwoLoopSound));
}
} // namespace Game

// In the panel's table below, Begin is registered under the name "Start", so it runs as the
// engine's start call; renaming the C++ method does not affect that.
VORPEX_BEGIN_CLASS(Game::ScoreRow, "Game", "ScoreRow", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(nameLabel, kFieldPublic)
    VORPEX_FIELD(scoreLabel, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ModeTwoPanel, "Game", "ModeTwoPanel", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(firstCompletionObject, kFieldPublic)
    VORPEX_FIELD(backToMenuButton, kFieldPublic)
    VORPEX_FIELD(entryGroup, kFieldPublic)
    VORPEX_FIELD(scoreGroup, kFieldPublic)
    VORPEX_FIELD(invalidMark, kFieldPublic)
    VORPEX_FIELD(scoreGrid, kFieldPublic)
    VORPEX_FIELD(rowPrefab, kFieldPublic)
    VORPEX_FIELD(entryExtra, kFieldPublic)
    VORPEX_FIELD(buttonOnlyObject, kFieldPublic)
    VORPEX_FIELD(invalidLabel, kFieldPublic)
    VORPEX_FIELD(nameLabel, kFieldPublic)
    VORPEX_FIELD(messageLabel, kFieldPublic)
    VORPEX_FIELD(repeatMessageKey, kFieldPublic)
    VORPEX_FIELD(firstMessageKey, kFieldPublic)
    VORPEX_FIELD(rankLabel, kFieldPublic)
    VORPEX_FIELD(inTopTenKey, kFieldPublic)
    VORPEX_FIELD(outsideTopTenKey, kFieldPublic)
    VORPEX_FIELD(submittedText, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(openedFromButton, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(firstCompletion, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(nameInput, kFieldPublic)
    VORPEX_FIELD(namePattern, kFieldPublic)
    VORPEX_FIELD(patternErrorLogged, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD(SubmitName)
    VORPEX_METHOD(Close)
    VORPEX_METHOD(StopLoopSound)
VORPEX_END_CLASS()
