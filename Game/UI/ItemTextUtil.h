#pragma once
// ItemTextUtil: the texts of item data assets. Upgrade items show their
// upgrade's own name and description; every other item a localised text
// whose key is built from its kind key and id, used as a format with the
// id as its argument.
//
//   ItemTextUtil::GetTitle(item);      // null (logged) for a missing item or unknown upgrade
//   ItemTextUtil::GetLabelKey(item);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"

namespace Game
{
class ItemAsset;

class ItemTextUtil : public System::Object
{
    VORPEX_CLASS(ItemTextUtil, System::Object)
public:
    static System::String* GetFixedText();
    static System::String* GetTitle(ItemAsset* item);
    static System::String* GetDescription(ItemAsset* item);
    static System::String* GetLabelKey(ItemAsset* item);
};
} // namespace Game
