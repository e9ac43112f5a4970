/*
 * Supplies the starting values of small data records and makes their types known to the Vorpex
 * runtime. The constructors call their base first and then fill in defaults,
 * RegisterWorldRecordClasses asks for the class records, and the blocks at the end list the fields
 * and methods the types expose.
 */
#include "Game/World/Records/WorldRecords.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game::Records
{
using System::Collections::Generic::List;

void LevelLine::ManagedConstructor()
{
    Object::ManagedConstructor();
    duration = kDefaultDuration;
}

// Builds a new line on each call, so a caller may change the result without touching another's.
// The constructor has already set kDefaultDuration, which kFallbackDuration then replaces;
// firstVisit keeps its initial value.
LevelLine* LevelLine::MakeFallback()
{
    LevelLine* line = Nuvra::Vorpex::New<LevelLine>();
    line->text = Nuvra::Vorpex::NewString(kFallbackText);
    line->duration = kFallbackDuration;
    return line;
}

void ListSetAsset::ManagedConstructor()
{
    ScriptableObject::ManagedConstructor();
    // A setting of its own, not the length of the lists: a new asset has kDefaultCount here and
    // three empty lists.
    count = kDefaultCount;
    // Each asset gets its own lists, so readers of a new one find them empty rather than null.
    names = Nuvra::Vorpex::New<List<System::String*>>();
    numbers = Nuvra::Vorpex::New<List<int32_t>>();
    weights = Nuvra::Vorpex::New<List<float>>();
}

void ColourEntry::ManagedConstructor()
{
    Object::ManagedConstructor();
    // White at full opacity; the fourth component is alpha.
    colour = NuvraEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

// Sets the three sizes and leaves flag alone; flag is registered as private, with get_Flag and
// set_Flag registered beside it.
void HudLinkedRecord::ManagedConstructor()
{
    Object::ManagedConstructor();
    sizeA = 550.0f;
    sizeB = 200.0f;
    sizeC = 600.0f;
}

// The defaults fall from limit1 to limit5, and nothing here checks that order when a field is
// changed.
void LimitSet::ManagedConstructor()
{
    Object::ManagedConstructor();
    limit1 = 120;
    limit2 = 59;
    limit3 = 44;
    limit4 = 29;
    limit5 = 14;
}

// A further record type needs two entries: a call here and a definition block below. The calls
// cover the plain records, the one value type, the asset and the empty behaviours alike.
void RegisterWorldRecordClasses()
{
    LevelLine::VorpexClass();
    CinematicLevel::VorpexClass();
    ListSetAsset::VorpexClass();
    ColourEntry::VorpexClass();
    HudLinkedRecord::VorpexClass();
    HitMessageArgs::VorpexClass();
    LimitSet::VorpexClass();
    EmptyRecordA::VorpexClass();
    EmptyRecordB::VorpexClass();
    EmptyRecordC::VorpexClass();
    EmptyRecordD::VorpexClass();
    EmptyBehaviourA::VorpexClass();
    EmptyBehaviourB::VorpexClass();
    EmptyBehaviourC::VorpexClass();
}
} // namespace Game::Records

namespace Game::Records
{
// Combines two bits, marking a type public and serializable. ListSetAsset and the three
// EmptyBehaviour types pass the public bit alone.
constexpr uint32_t kRecordFlags = Nuvra::Vorpex::kTypeAttributePublic | Nuvra::Vorpex::kTypeAttributeSerializable;

// The blocks sit inside Game::Records, so types are named without a prefix, yet the managed
// namespace they register is plain Game. MakeFallback takes the _EX form, which spells out its
// name and flags, because it is static and has to be marked so.
VORPEX_BEGIN_CLASS(LevelLine, "Game", "LevelLine", NuvraEngine::kGameScriptImageName, kRecordFlags)
    VORPEX_FIELD(text, kFieldPublic)
    VORPEX_FIELD(duration, kFieldPublic)
    VORPEX_FIELD(firstVisit, kFieldPublic)
    VORPEX_METHOD_EX("MakeFallback", &Self::MakeFallback, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()

VORPEX_BEGIN_VALUE_TYPE(CinematicLevel, "Game", "CinematicLevel", NuvraEngine::kGameScriptImageName, kRecordFlags)
    VORPEX_FIELD(npcMaterial, kFieldPublic)
    VORPEX_FIELD(levelNumber, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ListSetAsset, "Game", "ListSetAsset", NuvraEngine::kGameScriptImageName,
                   Nuvra::Vorpex::kTypeAttributePublic)
    VORPEX_FIELD(count, kFieldPublic)
    VORPEX_FIELD(names, kFieldPublic)
    VORPEX_FIELD(numbers, kFieldPublic)
    VORPEX_FIELD(weights, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ColourEntry, "Game", "ColourEntry", NuvraEngine::kGameScriptImageName, kRecordFlags)
    VORPEX_FIELD(colour, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(HudLinkedRecord, "Game", "HudLinkedRecord", NuvraEngine::kGameScriptImageName, kRecordFlags)
    VORPEX_FIELD(sizeA, kFieldPublic)
    VORPEX_FIELD(sizeB, kFieldPublic)
    VORPEX_FIELD(sizeC, kFieldPublic)
    VORPEX_FIELD(flag, kFieldPrivate)
    VORPEX_METHOD(get_Flag)
    VORPEX_METHOD(set_Flag)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(HitMessageArgs, "Game", "HitMessageArgs", NuvraEngine::kGameScriptImageName, kRecordFlags)
    VORPEX_FIELD(position, kFieldPublic)
    VORPEX_FIELD(amountA, kFieldPublic)
    VORPEX_FIELD(amountB, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(LimitSet, "Game", "LimitSet", NuvraEngine::kGameScriptImageName, kRecordFlags)
    VORPEX_FIELD(limit1, kFieldPublic)
    VORPEX_FIELD(limit2, kFieldPublic)
    VORPEX_FIELD(limit3, kFieldPublic)
    VORPEX_FIELD(limit4, kFieldPublic)
    VORPEX_FIELD(limit5, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(EmptyRecordA, "Game", "EmptyRecordA", NuvraEngine::kGameScriptImageName, kRecordFlags)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(EmptyRecordB, "Game", "EmptyRecordB", NuvraEngine::kGameScriptImageName, kRecordFlags)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(EmptyRecordC, "Game", "EmptyRecordC", NuvraEngine::kGameScriptImageName, kRecordFlags)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(EmptyRecordD, "Game", "EmptyRecordD", NuvraEngine::kGameScriptImageName, kRecordFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(EmptyBehaviourA, "Game", "EmptyBehaviourA", NuvraEngine::kGameScriptImageName,
                   Nuvra::Vorpex::kTypeAttributePublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(EmptyBehaviourB, "Game", "EmptyBehaviourB", NuvraEngine::kGameScriptImageName,
                   Nuvra::Vorpex::kTypeAttributePublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
VORPEX_BEGIN_CLASS(EmptyBehaviourC, "Game", "EmptyBehaviourC", NuvraEngine::kGameScriptImageName,
                   Nuvra::Vorpex::kTypeAttributePublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
} // namespace Game::Records
