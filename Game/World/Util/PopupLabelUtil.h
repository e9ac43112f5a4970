#pragma once
// PopupLabelUtil: the label lists of choice popups. The first label is the
// popup's head; each item's label follows with a suffix that grows by one
// character per item, so two items of the same name still give labels a
// popup can tell apart.
//
//   System::ArrayOf<System::String*>* labels = PopupLabelUtil::FromList(items);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
// A named entry a popup offers, with the texts of its own sub-list.
class PopupLabelItem : public System::Object
{
    VORPEX_CLASS(PopupLabelItem, System::Object)
public:
    System::String* name;
    System::Collections::Generic::List<System::String*>* texts;
};

class PopupLabelUtil : public System::Object
{
    VORPEX_CLASS(PopupLabelUtil, System::Object)
public:
    using ItemList = System::Collections::Generic::List<PopupLabelItem*>;
    using Labels = System::ArrayOf<System::String*>;

    static constexpr const char* kHead = "None";
    static constexpr char kSuffix = ' ';

    // The head, then each item's name; a null list gives the head alone.
    static Labels* FromList(ItemList* items);
    // The head, then the texts of item `index`; the head alone when the list
    // is null, the index outside it or the item has no texts.
    static Labels* FromSubList(int32_t index, ItemList* items);
};
} // namespace Game
