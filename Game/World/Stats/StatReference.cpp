#include "Game/World/Stats/StatReference.h"

#include "Game/Combat/GameUtil.h"
#include "Game/World/Stats/StatKey.h"
#include "Game/Progression/Stats/ProgressTracker.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
void StatReference::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    characterIndex = -1;
}

StatReference* StatReference::CopyCharacterOf(StatReference* other)
{
    StatReference* copy = Nuvra::Vorpex::New<StatReference>();
    copy->id = Nuvra::Vorpex::NewString("");
    copy->variant = Nuvra::Vorpex::NewString("");
    copy->characterIndex = other != nullptr ? other->characterIndex : -1;
    return copy;
}

int32_t StatReference::SharedCharacter(System::Collections::Generic::List<StatReference*>* references)
{
    if (references == nullptr || references->GetCount() == 0)
        return -1;
    const int32_t first = (*references)[0]->characterIndex;
    if (first < 0)
        return first;
    for (int32_t index = 1; index < references->GetCount(); ++index)
        if ((*references)[index]->characterIndex != first)
            return -1;
    return first;
}

System::String* StatReference::GetKey()
{
    // Only the empty text leaves the separator out: a null variant (a
    // record made in code) still joins, as a missing text.
    if (variant != nullptr && variant->GetLength() == 0)
        return id;
    return JoinStatKey(id, variant);
}

int32_t StatReference::GetValue(int32_t category)
{
    return ProgressTracker::GetStatValue(GetKey(), category, characterIndex);
}

bool StatReference::IsMet(int32_t category)
{
    double progress = 0.0;
    return IsMetWithProgress(category, progress);
}

bool StatReference::IsMetWithProgress(int32_t category, double& progress)
{
    return GameUtil::CompareProgress(comparison, GetValue(category), target, progress);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::StatReference, "Game", "StatReference", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(id, kFieldPublic)
    VORPEX_FIELD(variant, kFieldPublic)
    VORPEX_FIELD(characterIndex, kFieldPublic)
    VORPEX_FIELD(comparison, kFieldPublic)
    VORPEX_FIELD(target, kFieldPublic)
VORPEX_END_CLASS()
