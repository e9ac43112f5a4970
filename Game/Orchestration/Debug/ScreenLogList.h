#pragma once
// ScreenLogList: the scene's short-lived notices on screen (resource gains,
// pickups, the console's feedback lines). Each add makes one entry from a
// style (see ScreenTextEntry) and keeps it in the live list, oldest first;
// every frame each entry updates itself and leaves the list once it
// reports finished. Plain text lines stack 50 units above the one before.
//
//   ScreenLogList* log = ScreenLogList::get_Instance();
//   Obj<ScreenLogList>(log)->AddEntry(NewString("Time scale 0.5"));
//   log->AddAmountEntry(kCoinStyle, 3);          // "+3" in the coin style

#include "Game/World/Hud/ScreenTextEntry.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdint>

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class ScreenLogList : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ScreenLogList, NuvraEngine::ScriptBehaviour)
public:
    using StyleList = System::Collections::Generic::List<TextEntryStyle*>;
    using EntryList = System::Collections::Generic::List<ScreenTextEntry*>;
    // The marks of gains and losses of one.
    static constexpr const char* kPositiveMark = "+";
    static constexpr const char* kNegativeMark = "-";

    void ManagedConstructor() override;
    void Awake() { Instance = this; }
    void Update();
    // A default-style entry for the text, moved up by 50 for each live
    // entry before it; answers the entry's object. Every add answers null
    // (and keeps nothing) when the entry cannot be made: no style of the
    // id, no anchor or no entry prefab.
    NuvraEngine::GameObject* AddEntry(System::String* text);
    // The same with a style of the text styles (none for an unknown id).
    ScreenTextEntry* AddEntry(int32_t styleId, System::String* text);
    ScreenTextEntry* AddAmountEntry(int32_t styleId, int32_t amount);
    ScreenTextEntry* AddAmountEntryAt(int32_t styleId, int32_t amount, float x, float y, float z);
    ScreenTextEntry* AddAmountEntryUnder(int32_t styleId, NuvraEngine::GameObject* parent, int32_t amount);
    ScreenTextEntry* AddTextEntry(int32_t styleId, System::String* text);
    // "+N" for N of 2 or more, the positive mark alone for 0 and 1, the
    // negative mark alone for -1, the plain number below that.
    static System::String* FormatAmount(int32_t amount);
    // The first style with the id; null when there is none.
    TextEntryStyle* FindStyle(int32_t id) { return FindIn(amountStyles, id); }
    TextEntryStyle* FindTextStyle(int32_t id) { return FindIn(textStyles, id); }

    static ScreenLogList* get_Instance() { return Instance; }

    // Serialized, in this order.
    NuvraEngine::Transform* anchor;
    StyleList* amountStyles;
    StyleList* textStyles;
    TextEntryStyle* defaultStyle;
    NuvraEngine::GameObject* entryPrefab;
    // Runtime: the entries on screen, oldest first.
    EntryList* entries;

    static inline ScreenLogList* Instance = nullptr;

private:
    NuvraEngine::GameObject* Parent();
    ScreenTextEntry* Keep(ScreenTextEntry* entry);
    static TextEntryStyle* FindIn(StyleList* styles, int32_t id);
};
} // namespace Game
