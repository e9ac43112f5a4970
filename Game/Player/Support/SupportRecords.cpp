/*
 * Fills in a priced shop entry from the progression and run services, and turns a name with a
 * float value into a whole count that can be handed to native code. The native copy owns its name
 * buffer, so each MarshalNamedCount needs a matching FreeNamedCountNative.
 */
#include "Game/Player/Support/SupportRecords.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/SaveStore.h"
#include "Game/Run/DataTableLoader.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Game
{
namespace
{
constexpr int32_t kHardDifficulty = 2;
} // namespace

PricedEntry* PricedEntry::New(int32_t itemId, bool isFree, int32_t price)
{
    auto* entry = Nuvra::Vorpex::New<PricedEntry>();
    entry->itemId = itemId;
    entry->isFree = isFree ? 1 : 0;
    // The cut is taken off free entries as well: 40 with a cut of 5 is stored as 35 either way.
    entry->price = price - GetProgressionServices().GetPriceCut();
    // A free entry skips the tier lookup, so tierValue keeps what the allocation gave it.
    if (!isFree)
    {
        const int32_t difficulty = NuvraEngine::Obj<GameFlowController>(GameFlowController::get_Instance())->get_Difficulty();
        // Level 3 is looked up as 2, with 1 as the second argument on difficulty 2 and 0 on any
        // other.
        const int32_t tier = GetRunServices().GetLevelTier(GameFlowController::get_CurrentLevel() - 1,
                                                           difficulty == kHardDifficulty ? 1 : 0);
        entry->tierValue = GetProgressionServices().GetTierValue(tier);
    }
    return entry;
}

NamedCount NamedCount::Make(System::String* name, float value)
{
    // The limits are compared in double, which holds every int32 exactly while float does not.
    // Flooring takes -2.5 to -3, and 3e9 ends at 2147483647.
    const double whole = std::floor(static_cast<double>(value));
    int32_t count = 0;
    if (whole >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        count = std::numeric_limits<int32_t>::max();
    else if (whole <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        count = std::numeric_limits<int32_t>::min();
    else if (!std::isnan(whole))
        count = static_cast<int32_t>(whole);
    return {name, count};
}

NamedCountNative MarshalNamedCount(const NamedCount& record)
{
    // The count is set first, so it is still delivered when the name is null or its buffer cannot
    // be allocated.
    NamedCountNative native{nullptr, record.count};
    if (record.name != nullptr)
    {
        const auto text = Nuvra::Vorpex::StringToUtf8(record.name);
        // One byte more than the text, for the closing zero that the copy includes.
        const size_t size = std::strlen(text.c_str()) + 1;
        native.name = static_cast<char*>(NUVRA_MALLOC_NULL(Nuvra::kMemString, size));
        if (native.name != nullptr)
            std::memcpy(native.name, text.c_str(), size);
    }
    return native;
}

void FreeNamedCountNative(NamedCountNative& native)
{
    NUVRA_FREE(Nuvra::kMemString, native.name);
    // Clearing the pointer keeps the record from holding on to freed memory.
    native.name = nullptr;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::PricedEntry, "Game", "PricedEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(itemId, kFieldPublic)
    VORPEX_FIELD(isFree, kFieldPublic)
    VORPEX_FIELD(price, kFieldPublic)
    VORPEX_FIELD(tierValue, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(Game::NamedCount, "Game", "NamedCount", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(name, kFieldPublic)
    VORPEX_FIELD(count, kFieldPublic)
VORPEX_END_CLASS()
