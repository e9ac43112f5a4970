#pragma once
// SpawnGroupRecord: what a room record keeps of one spawn group's first
// visit (its bonus count and which entries became which bonus variants), so
// the next visit of the same record brings the same enemies whatever the
// seed. Kept for the run in the record's GroupRecords, keyed by group index.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace Game
{
class SpawnGroupRecord : public System::Object
{
    VORPEX_CLASS(SpawnGroupRecord, System::Object)
public:
    void ManagedConstructor() override;

    int32_t groupIndex;
    bool hasCount;
    int32_t bonusCount;
    bool hasBonus;
    System::Collections::Generic::List<int32_t>* bonusIndexes;
    System::Collections::Generic::List<System::String*>* bonusNames;
};
} // namespace Game
