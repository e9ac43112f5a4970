#pragma once
// UiItemDefinition: one entry of the UI's item database. Screens find an
// entry by its 32-bit id (upper 16 bits the database, lower 16 the entry)
// or by its name and read its list of entries; the fields are stored in
// this order and a new record has the values the constructor gives.
//
//   auto* item = Nuvra::Vorpex::New<UiItemDefinition>();   // count 1, limit 50, white

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class UiItemDefinition : public System::Object
{
    VORPEX_CLASS(UiItemDefinition, System::Object)
public:
    void ManagedConstructor() override;

    int32_t id;
    // Entries are found by name.
    System::String* name;
    System::Object* icon;
    int32_t kind;
    int32_t count;
    int32_t limit;
    // The screens scale each entry's amount by a factor of their own.
    System::Collections::Generic::List<System::Object*>* entries;
    System::Object* prefab;
    NuvraEngine::Color color;
    System::Object* extra;
    System::String* description;
};
} // namespace Game
