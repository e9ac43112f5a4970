#pragma once
// ModeTwoPanel: the panel of game mode 2's end. With the developer
// console's mode-two switch on it shows a result message and a name entry;
// a name that matches the player-name pattern is added to the local score
// table and the table's top ten are listed, the player's own row
// recognised by the part of the name before its "@". Without the switch a
// first completion plays its presentation and any other run leaves at once
// for the start panel.
//
//   panel->SubmitName();     // the name input's submit event
//
// The typed text is capped before it is matched (the input's character
// limit, else kMaxNameLength), and a pattern the matcher refuses rejects
// the text: neither ends the process.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Kite
{
class ToolkitTextInput;
}

namespace Game
{
class BackToMenuButton;
class ScoreEntry;
class UILabel;

// One row of the listed scores.
class ScoreRow : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ScoreRow, NuvraEngine::ScriptBehaviour)
public:
    UILabel* nameLabel;
    UILabel* scoreLabel;
};

// The local score list the panel adds to and lists: the score keeper's
// table of named scores, kept highest first.
struct ScoreBoard
{
    // Adds the name with the run's score; false without a score keeper.
    static bool AddEntry(System::String* name);
    // The entries highest first; null without a score keeper.
    static System::Collections::Generic::List<ScoreEntry*>* Entries();
};

class ModeTwoPanel : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ModeTwoPanel, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kShownScores = 10;
    // The cap of a typed name when the input sets no character limit.
    static constexpr int32_t kMaxNameLength = 64;

    void Begin();
    void ShowResult();
    bool IsFirstCompletion();
    void SubmitName();
    // Matches text against the player-name pattern after capping it; a
    // pattern the matcher refuses is logged once and rejects the text.
    bool IsAcceptedName(System::String* text);
    void FillScores();
    void Close();
    void StopLoopSound();
    // The part of a name before its first "@" (the whole name without one).
    static System::String* ShownName(System::String* name);

    // The flow's first-completion flag: set by the run's end for a run
    // that completed the mode for the first time.
    static inline bool FirstCompletionFlag = false;

    bool get_OpenedFromButton() { return openedFromButton; }
    void set_OpenedFromButton(bool value) { openedFromButton = value; }
    bool get_FirstCompletion() { return firstCompletion; }
    void set_FirstCompletion(bool value) { firstCompletion = value; }

    // Serialized, in this order.
    NuvraEngine::GameObject* firstCompletionObject;
    BackToMenuButton* backToMenuButton;
    NuvraEngine::GameObject* entryGroup;
    NuvraEngine::GameObject* scoreGroup;
    NuvraEngine::GameObject* invalidMark;
    NuvraEngine::GameObject* scoreGrid;
    NuvraEngine::GameObject* rowPrefab;
    NuvraEngine::GameObject* entryExtra;
    NuvraEngine::GameObject* buttonOnlyObject;
    UILabel* invalidLabel;
    UILabel* nameLabel;
    UILabel* messageLabel;
    System::String* repeatMessageKey;
    System::String* firstMessageKey;
    UILabel* rankLabel;
    System::String* inTopTenKey;
    System::String* outsideTopTenKey;
    System::String* submittedText;
    bool openedFromButton;
    bool firstCompletion;
    // The name input whose value SubmitName reads, and the pattern a name
    // must match (empty: the game's player-name pattern).
    Kite::ToolkitTextInput* nameInput;
    System::String* namePattern;

private:
    bool patternErrorLogged;
};
} // namespace Game
