/*
 * Puts short texts and amounts on screen as entries and drops each one when its tick reports it
 * finished. The add methods pick a style, a text and a place, pass them with the anchor's object
 * to a ScreenTextEntry factory, and hand the result to Keep. Keep fills the one live list that
 * Update walks, so an entry must go through it to be ticked at all.
 */
#include "Game/Orchestration/Debug/ScreenLogList.h"

#include "Game/Core/Support/ListEdits.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
// The rise of each plain text entry over the one before, in the anchor's units.
constexpr float kEntrySpacing = 50.0f;
} // namespace

void ScreenLogList::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    amountStyles = Nuvra::Vorpex::New<StyleList>();
    textStyles = Nuvra::Vorpex::New<StyleList>();
    // Update, AddEntry and Keep use this list without a null check, so it has to exist before any
    // of them runs.
    entries = Nuvra::Vorpex::New<EntryList>();
}

void ScreenLogList::Update()
{
    // A removal leaves the index on the entry that moved into its place, so
    // every entry updates exactly once per frame.
    for (int32_t index = 0; index < entries->GetCount();)
    {
        // With entries A, B and C and B finished, the index stays at 1, C is ticked next, and the
        // loop ends at the re-read count of 2.
        if ((*entries)[index]->Tick())
            ListRemoveAt(entries, index);
        else
            ++index;
    }
}

NuvraEngine::GameObject* ScreenLogList::AddEntry(System::String* text)
{
    // Counted before Keep adds the new entry: with two live entries the third rises by 100, the
    // first by 0.
    const int32_t before = entries->GetCount();
    ScreenTextEntry* entry = Keep(ScreenTextEntry::Create(Parent(), defaultStyle, text));
    if (entry == nullptr)
        return nullptr;
    entry->Offset(0.0f, kEntrySpacing * static_cast<float>(before));
    return entry->get_View()->get_gameObject();
}

ScreenTextEntry* ScreenLogList::AddEntry(int32_t styleId, System::String* text) { return AddTextEntry(styleId, text); }

ScreenTextEntry* ScreenLogList::AddAmountEntry(int32_t styleId, int32_t amount)
{
    return Keep(ScreenTextEntry::Create(Parent(), FindStyle(styleId), FormatAmount(amount)));
}

ScreenTextEntry* ScreenLogList::AddAmountEntryAt(int32_t styleId, int32_t amount, float x, float y, float z)
{
    return Keep(ScreenTextEntry::CreateAt(Parent(), FindStyle(styleId), FormatAmount(amount), x, y, z));
}

ScreenTextEntry* ScreenLogList::AddAmountEntryUnder(int32_t styleId, NuvraEngine::GameObject* parent, int32_t amount)
{
    NuvraEngine::Transform* under = NuvraEngine::Object::op_Implicit(parent) ? parent->get_transform() : nullptr;
    return Keep(ScreenTextEntry::CreateAt(Parent(), FindStyle(styleId), under, FormatAmount(amount)));
}

ScreenTextEntry* ScreenLogList::AddTextEntry(int32_t styleId, System::String* text)
{
    // Looks in the text styles, not the amount styles, so one id may name a different style in
    // each list.
    return Keep(ScreenTextEntry::Create(Parent(), FindTextStyle(styleId), text));
}

NuvraEngine::GameObject* ScreenLogList::Parent()
{
    return NuvraEngine::Object::op_Implicit(anchor) ? anchor->get_gameObject() : nullptr;
}

ScreenTextEntry* ScreenLogList::Keep(ScreenTextEntry* entry)
{
    // Null never enters the list, which lets Update call Tick unchecked.
    if (entry != nullptr)
        entries->Add(entry);
    return entry;
}

System::String* ScreenLogList::FormatAmount(int32_t amount)
{
    if (amount >= 2)
        return Nuvra::Vorpex::NewString((std::string(kPositiveMark) + std::to_string(amount)).c_str());
    if (amount >= 0)
        return Nuvra::Vorpex::NewString(kPositiveMark);
    if (amount == -1)
        return Nuvra::Vorpex::NewString(kNegativeMark);
    // The number brings its own minus sign, so no mark is put in front: -4 gives "-4".
    return Nuvra::Vorpex::NewString(std::to_string(amount).c_str());
}

TextEntryStyle* ScreenLogList::FindIn(StyleList* styles, int32_t id)
{
    // A missing list counts as an empty one.
    const int32_t count = styles != nullptr ? styles->GetCount() : 0;
    for (int32_t index = 0; index < count; ++index)
    {
        TextEntryStyle* style = (*styles)[index];
        // Empty slots are skipped, and of two styles with the same id the earlier one wins.
        if (style != nullptr && style->styleId == id)
            return style;
    }
    return nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ScreenLogList, "Game", "ScreenLogList", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(anchor, kFieldPublic)
    VORPEX_FIELD(amountStyles, kFieldPublic)
    VORPEX_FIELD(textStyles, kFieldPublic)
    VORPEX_FIELD(defaultStyle, kFieldPublic)
    VORPEX_FIELD(entryPrefab, kFieldPublic)
    VORPEX_FIELD(entries, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
