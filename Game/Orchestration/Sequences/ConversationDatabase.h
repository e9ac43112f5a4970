#pragma once
// ConversationDatabase: the lines the playable characters speak at a
// level's exit, by character and level, with a flag for the line meant
// for a character's first visit of that level. One instance per scene
// registers itself on wake-up; the exit sequence and the dialogue panels
// ask it for a line.
//
//   ConversationLine* line = ConversationDatabase::get_Instance()->PickForCurrentRun();
//   label->ShowText(line->Text, line->Duration + database->ExtraLineTime);
//
// A character or level without lines answers the default line, so a
// conversation always has something to show for a known time.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class SoundEvent;

class ConversationLine : public System::Object
{
    VORPEX_CLASS(ConversationLine, System::Object)
public:
    SoundEvent* Sound;
    // The key of the line's text.
    System::String* Text;
    float Duration;
    // The line is meant for the character's first visit of the level.
    bool FirstTime;
};

// The lines of one level.
class ConversationLevelLines : public System::Object
{
    VORPEX_CLASS(ConversationLevelLines, System::Object)
public:
    System::Collections::Generic::List<ConversationLine*>* Lines;
};

// One character's lines, indexed by level - 1.
class ConversationCharacterLines : public System::Object
{
    VORPEX_CLASS(ConversationCharacterLines, System::Object)
public:
    System::Collections::Generic::List<ConversationLevelLines*>* Levels;
};

class ConversationDatabase : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ConversationDatabase, NuvraEngine::ScriptBehaviour)
public:
    // The text key and display time of the line given when none fits.
    static constexpr const char* kDefaultLineText = "Conversation_Default";
    static constexpr float kDefaultLineDuration = 5.75f;
    // The lifetime statistic "<prefix><level>" counts a character's visits.
    static constexpr const char* kVisitStatPrefix = "LevelVisited";

    void ManagedConstructor() override;
    void Awake();
    void OnDestroy();

    static ConversationDatabase* get_Instance() { return Instance; }
    // With firstTime the first line flagged for a first visit, else (or
    // without one) a uniformly random line of the character's level
    // (levels below 1 count as level 1); the default line when the
    // character or level has none.
    ConversationLine* PickLine(int32_t character, int32_t level, bool firstTime);
    // The selected character's line for the current level, a first visit
    // while the character's visit statistic of that level is at most 0.
    ConversationLine* PickForCurrentRun();
    static ConversationLine* MakeDefaultLine();

    System::Collections::Generic::List<ConversationCharacterLines*>* CharacterLines;
    // Seconds added to a line's duration while its text is shown.
    float ExtraLineTime;

    static inline ConversationDatabase* Instance = nullptr;
};
} // namespace Game
