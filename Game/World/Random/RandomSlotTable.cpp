/*
 * Keeps one RandomSlot per key, in which several behaviours share one stored roll. AddSlot lays
 * their ranges end to end, GetRoll shows the current roll or 1000 during a rest, and StartRest
 * draws the following one. The roll stays as it is between draws, so behaviours that ask one after
 * another compare against the same number. The ListPick functions do not use the table; they draw
 * a list index from the same engine random source.
 */
#include "Game/World/Random/RandomSlotTable.h"

#include "Game/World/Random/ListPick.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Platform/Time.h"

#include <string>

namespace Game
{
RandomSlot* RandomSlot::New(float width)
{
    RandomSlot* slot = Nuvra::Vorpex::New<RandomSlot>();
    slot->total = width;
    return slot;
}

float RandomSlot::Grow(float width)
{
    const float start = total;
    roll = start;
    total += width;
    return start;
}

// Marking the slot as rolled keeps GetRoll from replacing the value with a first draw. restUntil
// is left alone, so a value set during a rest shows once the rest ends.
void RandomSlot::Set(float value)
{
    roll = value;
    rolled = true;
}

// The next roll is fixed now but hidden: called at time 10 with 1.5 seconds, GetRoll answers 1000
// until 11.5 and this roll from then on.
void RandomSlot::StartRest(float seconds)
{
    restUntil = NuvraEngine::Time::get_time() + seconds;
    roll = NuvraEngine::Random::Range(0.0f, total);
    rolled = true;
}

float RandomSlot::GetRoll()
{
    const float now = NuvraEngine::Time::get_time();
    if (!rolled)
    {
        // Ends the rest at the present moment, so the test below fails and the first caller gets
        // its roll at once.
        restUntil = now;
        roll = NuvraEngine::Random::Range(0.0f, total);
        rolled = true;
    }
    if (now < restUntil)
        return kRestingRoll;
    return roll;
}

void RandomSlotTable::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    slots = Nuvra::Vorpex::New<SlotMap>();
}

RandomSlotTable* RandomSlotTable::New() { return Nuvra::Vorpex::New<RandomSlotTable>(); }

RandomSlot* RandomSlotTable::Find(System::String* key)
{
    RandomSlot* slot = nullptr;
    if (key != nullptr && slots->TryGetValue(key, slot))
        return slot;
    // Built only on the error path: a lookup that finds its key allocates
    // nothing.
    std::string line = "The turn table has no group \"";
    line += key != nullptr ? Nuvra::Vorpex::StringToUtf8(key).c_str() : "";
    line += "\"; add a slot under it first.";
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()));
    return nullptr;
}

// Widths 2 and then 3 under one new key return starts 0 and 2 and leave a total of 5, so the
// ranges run from 0 to 2 and from 2 to 5.
float RandomSlotTable::AddSlot(System::String* key, float width)
{
    RandomSlot* slot = nullptr;
    if (slots->TryGetValue(key, slot))
        return slot->Grow(width);
    slots->Add(key, RandomSlot::New(width));
    return 0.0f;
}

void RandomSlotTable::Register(System::String* key, float value)
{
    if (slots->ContainsKey(key))
        return;
    // The value serves as both width and roll: registering 5 answers 5 at first, and draws after a
    // rest fall between 0 and 5.
    RandomSlot* slot = RandomSlot::New(value);
    slot->Set(value);
    slots->Add(key, slot);
}

float RandomSlotTable::GetRoll(System::String* key)
{
    RandomSlot* slot = Find(key);
    return slot != nullptr ? slot->GetRoll() : 0.0f;
}

void RandomSlotTable::StartRest(System::String* key, float seconds)
{
    if (RandomSlot* slot = Find(key))
        slot->StartRest(seconds);
}

void RandomSlotTable::SetRoll(System::String* key, float value)
{
    if (RandomSlot* slot = Find(key))
        slot->Set(value);
}

System::String* RandomSlotTable::CreateChanceKey(float percent)
{
    // The id keeps the key distinct among those this table makes: a counter at 7 gives chance-7
    // and moves on to 8. Other calls to NextId leave gaps in the numbering.
    const std::string text = "chance-" + std::to_string(NextId());
    System::String* key = Nuvra::Vorpex::NewString(text.c_str());
    RandomSlot* slot = RandomSlot::New(100.0f);
    slot->roll = percent;
    slots->Add(key, slot);
    return key;
}

int32_t RandomSlotTable::NextId() { return nextId++; }

namespace
{
// The integer Range leaves out its upper bound, so a list of three gives 0, 1 or 2. The list
// itself must not be null.
template <class T>
T Pick(System::Collections::Generic::List<T>* list)
{
    // The draw comes first, as the index error of an empty list follows
    // from the drawn 0.
    const int32_t index = NuvraEngine::Random::Range(0, list->GetCount());
    return (*list)[index];
}
} // namespace

NuvraEngine::GameObject* ListPick::PickRandom(System::Collections::Generic::List<NuvraEngine::GameObject*>* list)
{
    return Pick(list);
}

System::String* ListPick::PickRandom(System::Collections::Generic::List<System::String*>* list) { return Pick(list); }

int32_t ListPick::PickRandom(System::Collections::Generic::List<int32_t>* list) { return Pick(list); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RandomSlot, "Game", "RandomSlot", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(total, kFieldPublic)
    VORPEX_FIELD(roll, kFieldPublic)
    VORPEX_FIELD(rolled, kFieldPublic)
    VORPEX_FIELD(restUntil, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::RandomSlotTable, "Game", "RandomSlotTable", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(slots, kFieldPublic)
    VORPEX_FIELD(nextId, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::ListPick, "Game", "ListPick", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
VORPEX_END_CLASS()
