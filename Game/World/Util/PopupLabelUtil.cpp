/*
 * Makes label arrays for a popup, with a fixed head entry followed by one label per text. Both
 * public methods check their input and pass a count and a text getter to Build, so they return at
 * least the head and not null.
 */
#include "Game/World/Util/PopupLabelUtil.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

#include <string>

namespace Game
{
namespace
{
// `textAt(i)` gives the text of entry i of `count`.
template <class TextAt>
PopupLabelUtil::Labels* Build(int32_t count, TextAt textAt)
{
    // The head takes slot 0, so list entry i sits at label i + 1.
    auto* labels = Nuvra::Vorpex::NewArray<System::String*>(count + 1);
    (*labels)[0] = Nuvra::Vorpex::NewString(PopupLabelUtil::kHead);
    std::string suffix;
    for (int32_t i = 0; i < count; ++i)
    {
        // The suffix grows after each entry, so entry i carries i copies of it: texts A, A, B give
        // A plain, A with one suffix and B with two.
        const std::string text = std::string(Nuvra::Vorpex::StringToUtf8(textAt(i)).c_str()) + suffix;
        (*labels)[i + 1] = Nuvra::Vorpex::NewString(text.c_str());
        suffix += PopupLabelUtil::kSuffix;
    }
    return labels;
}
} // namespace

PopupLabelUtil::Labels* PopupLabelUtil::FromList(ItemList* items)
{
    if (items == nullptr)
        return Build(0, [](int32_t) -> System::String* { return nullptr; });
    return Build(items->GetCount(), [items](int32_t i) -> System::String* {
        PopupLabelItem* item = (*items)[i];
        // A null item still takes up its slot, which keeps later labels in line with their list
        // entries.
        return item != nullptr ? item->name : nullptr;
    });
}

PopupLabelUtil::Labels* PopupLabelUtil::FromSubList(int32_t index, ItemList* items)
{
    // The index counts list items, not labels: the item shown at label 3 of FromList is index 2
    // here. The null and range tests must come before the list is indexed.
    PopupLabelItem* item = items != nullptr && index >= 0 && index < items->GetCount() ? (*items)[index] : nullptr;
    if (item == nullptr || item->texts == nullptr)
        return Build(0, [](int32_t) -> System::String* { return nullptr; });
    System::Collections::Generic::List<System::String*>* texts = item->texts;
    return Build(texts->GetCount(), [texts](int32_t i) { return (*texts)[i]; });
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PopupLabelItem, "Game", "PopupLabelItem", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_FIELD(texts, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PopupLabelUtil, "Game", "PopupLabelUtil", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_METHOD(FromList)
    VORPEX_METHOD(FromSubList)
VORPEX_END_CLASS()
