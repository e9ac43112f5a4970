/*
 * Turns upgrade activity into text that a test can compare, and builds the small worlds in which
 * that activity happens. The recording classes and the fake neighbours write a line through Trace
 * when a hook, notice or usage report reaches them, so an expected trace fixes both which calls
 * came and in what order. Price rows and entry picks are answered from the fake's own fields,
 * which a test can set beforehand. The builders give upgrades predictable ids made of a prefix and
 * a position, and Ids prints a list in that same form, which keeps expected strings short.
 */
#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/CharacterKindUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/CyclingAuraUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/DeployableUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/DiscountRelic.h"
#include "Game/Progression/Upgrades/Kinds/DropChanceRelic.h"
#include "Game/Progression/Upgrades/Kinds/FloorBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/FollowerUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/HealthUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitBurstUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/HitShieldUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/LowHealthHealUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/PlacedObjectUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/PlayerDataUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/PlayerStatUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/PulseFieldUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/TimeWarpUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/TimedBonusUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/ToggleCompanionUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdio>

namespace Game::Testing
{
using Nuvra::Vorpex::New;

// This hook and the two below replace the base versions without calling them, so a recording
// upgrade has no acquire, update or refresh effect beyond its trace line.
void RecordingUpgrade::OnAcquired(PlayerCharacter*) { Trace("%s acquired", Utf8(id).c_str()); }
void RecordingUpgrade::OnUpdate(PlayerCharacter*) { Trace("%s update", Utf8(id).c_str()); }
// The state is printed as it stands during the call, so the trace shows whether it was changed
// before or after the refresh.
void RecordingUpgrade::Refresh(PlayerCharacter*) { Trace("%s refresh state %d", Utf8(id).c_str(), state); }
void RecordingUpgrade::OnRemoved(PlayerCharacter* owner)
{
    // Traced before the base runs, so this line stands ahead of anything the base's removal may
    // cause to be written. Unlike the other hooks, this one hands on to the base.
    Trace("%s removed", Utf8(id).c_str());
    UpgradeEffect::OnRemoved(owner);
}

void RecordingChargedBonus::OnUpdate(PlayerCharacter*) { Trace("%s update", Utf8(id).c_str()); }

void RecordingEntry::Refresh() { Trace("entry %s refresh", Utf8(id).c_str()); }

// Handed to Run next to the scenario. A new recording class needs its own line here as well as a
// VORPEX_BEGIN_CLASS block at the end of the file.
void RegisterUpgradeTestClasses()
{
    RegisterArenaScripts();
    RecordingUpgrade::VorpexClass();
    RecordingChargedBonus::VorpexClass();
    RecordingEntry::VorpexClass();
}

// Rarity and table are ignored, so all requests get the same row. With fewer than two numbers in
// the row it reports failure and leaves both outputs as the caller set them.
bool FakeUpgradeNeighbours::GetPriceRow(int32_t, bool, int32_t& minimum, int32_t& maximum)
{
    if (m_Row.size() < 2)
        return false;
    minimum = m_Row[0];
    maximum = m_Row[1];
    return true;
}

int32_t FakeUpgradeNeighbours::PickEntryIndex()
{
    // Counted before the queue is looked at, so draws answered with the fallback 0 count too.
    ++m_EntryDraws;
    if (m_EntryIndices.empty())
        return 0;
    const int32_t index = m_EntryIndices.front();
    // The last index stays in the queue. With {4, 7} queued, the calls return 4, 7, 7, 7 and so
    // on.
    if (m_EntryIndices.size() > 1)
        m_EntryIndices.pop_front();
    return index;
}

void FakeUpgradeNeighbours::ShowUpgradeNotice(int32_t kind, System::String* id, bool a, bool b)
{
    // The two flags print as 0 or 1, in the order of the parameters.
    Trace("notice kind %d %s %d %d", kind, Utf8(id).c_str(), a, b);
}

void FakeUpgradeNeighbours::ShowUpgradeRemovedNotice(int32_t kind, System::String* id)
{
    Trace("removed notice kind %d %s", kind, Utf8(id).c_str());
}

void FakeUpgradeNeighbours::ReportItemUsage(System::String* name, int32_t level, int32_t value, int32_t kind)
{
    Trace("usage %s level %d value %d kind %d", Utf8(name).c_str(), level, value, kind);
}

// Sets only these three fields; the rest keep what a new UpgradeEffect starts with. By default
// rarity and state are both 1.
UpgradeEffect* MakeUpgrade(const char* id, int32_t rarity, int32_t state)
{
    UpgradeEffect* upgrade = New<UpgradeEffect>();
    upgrade->id = S(id);
    upgrade->rarity = rarity;
    upgrade->state = state;
    return upgrade;
}

RecordingUpgrade* MakeRecording(const char* id, int32_t state)
{
    RecordingUpgrade* upgrade = New<RecordingUpgrade>();
    upgrade->id = S(id);
    upgrade->state = state;
    upgrade->rarity = 1;
    return upgrade;
}

namespace
{
std::string Numbered(const char* prefix, int32_t position)
{
    char text[64];
    // Pads to two digits, so "p" and 1 give "p01". Equal widths make sorting by id the same as
    // sorting by position. A longer prefix is cut to fit the buffer.
    std::snprintf(text, sizeof(text), "%s%02d", prefix, position);
    return text;
}
} // namespace

namespace
{
// A field filled with its own class, so a typed field holds what content
// would put there.
template <class T>
void Fill(T*& field, const std::string& id)
{
    // T is deduced from the field's declared type, so adding or retyping a field needs no change
    // here.
    T* upgrade = New<T>();
    upgrade->id = S(id.c_str());
    upgrade->rarity = 1;
    upgrade->state = 1;
    field = upgrade;
}

template <class... Fields>
void FillNumbered(const char* prefix, Fields&... fields)
{
    // The comma fold runs from left to right, so the first argument gets 01 and the numbers follow
    // the order in which the caller lists the fields.
    int32_t position = 0;
    (Fill(fields, Numbered(prefix, ++position)), ...);
}
} // namespace

Kind2UpgradeCollection* MakeKind2(const char* prefix)
{
    Kind2UpgradeCollection* c = New<Kind2UpgradeCollection>();
    FillNumbered(prefix, c->upgrade01, c->upgrade02, c->upgrade03, c->upgrade04, c->upgrade05, c->upgrade06,
                 c->upgrade07, c->upgrade08, c->upgrade09, c->upgrade10, c->upgrade11, c->upgrade12, c->upgrade13,
                 c->upgrade14, c->upgrade15, c->upgrade16, c->upgrade17, c->upgrade18, c->upgrade19, c->upgrade20,
                 c->upgrade21, c->upgrade22, c->upgrade23, c->upgrade24);
    // The X id lies outside the number range, so a test can see at once if this upgrade turns up
    // in a list.
    c->unlistedUpgrade = MakeUpgrade((std::string(prefix) + "X").c_str());
    return c;
}

Kind3UpgradeCollection* MakeKind3(const char* prefix)
{
    Kind3UpgradeCollection* c = New<Kind3UpgradeCollection>();
    // The discount relic stands fourteenth among the arguments and so gets the id "<prefix>14".
    // These numbers follow the argument order, which is not the order GetAllUpgrades returns.
    FillNumbered(prefix, c->upgrade01, c->upgrade02, c->upgrade03, c->upgrade04, c->upgrade05, c->upgrade06,
                 c->upgrade07, c->upgrade08, c->upgrade09, c->upgrade10, c->upgrade11, c->upgrade12, c->upgrade13,
                 c->discountRelic, c->upgrade15, c->upgrade16, c->upgrade17, c->upgrade18, c->upgrade19, c->upgrade20,
                 c->upgrade21, c->upgrade22, c->upgrade23, c->upgrade24);
    // A recording subclass goes into this field so that its update shows in the trace. It starts
    // in state 1; a test sets state 3 to make it active.
    RecordingChargedBonus* charged = New<RecordingChargedBonus>();
    charged->id = S((std::string(prefix) + "C").c_str());
    charged->state = 1;
    charged->rarity = 1;
    c->chargedBonusUpgrade = charged;
    return c;
}

UpgradeManager* MakeManager(Kind3UpgradeCollection* kind3, Kind2UpgradeCollection* kind2)
{
    // The collections are assigned once AddComponent has returned, so nothing that runs inside
    // that call can see them.
    UpgradeManager* manager = NuvraEngine::GameObject::New(S("Upgrade Manager"))->AddComponent<UpgradeManager>();
    manager->kind3Upgrades = kind3;
    manager->kind2Upgrades = kind2;
    manager->slotTable = New<UpgradeSlotTable>();
    manager->slotTable->entries = New<UpgradeSlotTable::EntryList>();
    return manager;
}

LeveledUpgrade* MakeEntry(const char* id, int32_t level)
{
    // Returned as the base type, yet its Refresh still writes to the trace. The three values
    // differ, so a result shows which of them was used.
    LeveledUpgrade* entry = New<RecordingEntry>();
    entry->id = S(id);
    entry->level = level;
    entry->value1 = 10;
    entry->value2 = 20;
    entry->value3 = 30;
    return entry;
}

std::string Ids(System::Collections::Generic::List<UpgradeEffect*>* list)
{
    std::string text;
    for (int32_t index = 0; index < list->GetCount(); ++index)
    {
        // The separator goes in front of each entry but the first, which leaves no trailing space
        // to match in expected strings.
        if (!text.empty())
            text += ' ';
        // An empty slot prints as "-", so later ids keep their place. The list itself must not be
        // null.
        text += (*list)[index] != nullptr ? Utf8((*list)[index]->id) : std::string("-");
    }
    return text;
}
} // namespace Game::Testing

// These blocks stand outside the namespace and therefore name each class in full. The name given
// as text is the class's name on the Vorpex side and differs from the C++ one.
VORPEX_BEGIN_CLASS(Game::Testing::RecordingUpgrade, "Game", "ArenaRecordingUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::RecordingChargedBonus, "Game", "ArenaRecordingChargedBonus",
                   NuvraEngine::kGameScriptImageName, kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::RecordingEntry, "Game", "ArenaRecordingEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
