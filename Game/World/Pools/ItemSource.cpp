/*
 * Works out the amount a granting record gives. GetAmount goes from the fixed number to the first
 * statistic's target and then to a logged error with 0, so a caller gets a number even from an
 * incomplete record.
 */
#include "Game/World/Pools/ItemSource.h"

#include "Game/World/Stats/StatReference.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"

#include <cstdlib>
#include <string>

namespace Game
{
void ItemSource::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    id = Nuvra::Vorpex::NewString("");
    stats = Nuvra::Vorpex::New<StatList>();
}

int32_t ItemSource::GetAmount()
{
    if (useFixedAmount)
        return std::abs(fixedAmount);
    // Only element 0 counts: targets -5 and 8 give 5. A null first element is treated like an
    // empty list and ends in the error below.
    if (stats != nullptr && stats->GetCount() > 0 && (*stats)[0] != nullptr)
        return std::abs((*stats)[0]->target);
    const std::string line = "Item source '" + std::string(Nuvra::Vorpex::StringToUtf8(id).c_str()) +
                             "' has no amount: useFixedAmount is " + (useFixedAmount ? "on" : "off") +
                             " and stats is empty";
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()));
    return 0;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ItemSource, "Game", "ItemSource", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(useFixedAmount, kFieldPublic)
    VORPEX_FIELD(fixedAmount, kFieldPublic)
    VORPEX_FIELD(stats, kFieldPublic)
    VORPEX_METHOD(GetAmount)
VORPEX_END_CLASS()
