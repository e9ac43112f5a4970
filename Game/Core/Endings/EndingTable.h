#pragma once
// EndingTable: the closing words of a finished run, one entry per
// character, each with its sound and how long it stays on screen; the
// table adds its own seconds to the panel's display time. The finale scene
// carries the table; it is the live one from its wake-up on.
//
//   EndingEntry* entry = EndingTable::get_Instance()->GetEntryForCurrentRun();
//   panel->ShowText(entry->text, entry->seconds + table->extraSeconds);

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class EndingEntry : public System::Object
{
    VORPEX_CLASS(EndingEntry, System::Object)
public:
    // A named sound of the audio manager; the ending panel's text key.
    System::String* sound;
    System::String* text;
    float seconds;
    // The level's completion statistic was still 0: the first clear.
    bool firstClear;
};

class EndingTable : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(EndingTable, NuvraEngine::ScriptBehaviour)
public:
    static EndingTable* get_Instance();
    static void set_Instance(EndingTable* table) { Instance = table; }
    void Awake() { Instance = this; }
    void OnDestroy();

    // The entry of the selected character (an index past the table takes
    // the last entry); null when the table is empty.
    EndingEntry* GetEntryForCurrentRun();

    System::ArrayOf<EndingEntry*>* entries;
    float extraSeconds;

private:
    static inline EndingTable* Instance = nullptr;
};
} // namespace Game
