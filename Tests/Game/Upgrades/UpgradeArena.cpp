#include "Tests/Game/Upgrades/UpgradeArena.h"

#include "Game/Progression/Upgrades/Kind2UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kind3UpgradeCollection.h"
#include "Game/Progression/Upgrades/Kinds/CharacterKindUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/CyclingAuraUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/DeployableUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/FollowerUpgrades.h"
#include "Game/Progression/Upgrades/Kinds/PlacedObjectUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/PulseFieldUpgrade.h"
#include "Game/Progression/Upgrades/Kinds/ToggleCompanionUpgrade.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdio>

namespace Game::Testing
{
using Nuvra::Vorpex::New;

void RecordingUpgrade::OnAcquired(PlayerCharacter*) { Trace("%s acquired", Utf8(id).c_str()); }
void RecordingUpgrade::OnUpdate(PlayerCharacter*) { Trace("%s update", Utf8(id).c_str()); }
void RecordingUpgrade::Refresh(PlayerCharacter*) { Trace("%s refresh state %d", Utf8(id).c_str(), state); }
void RecordingUpgrade::OnRemoved(PlayerCharacter* owner)
{
    Trace("%s removed", Utf8(id).c_str());
    UpgradeEffect::OnRemoved(owner);
}

void RecordingEntry::Refresh() { Trace("entry %s refresh", Utf8(id).c_str()); }

void RegisterUpgradeTestClasses()
{
    RegisterArenaScripts();
    RecordingUpgrade::VorpexClass();
    RecordingEntry::VorpexClass();
}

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
    ++m_EntryDraws;
    if (m_EntryIndices.empty())
        return 0;
    const int32_t index = m_EntryIndices.front();
    if (m_EntryIndices.size() > 1)
        m_EntryIndices.pop_front();
    return index;
}

void FakeUpgradeNeighbours::ShowUpgradeNotice(int32_t kind, System::String* id, bool a, bool b)
{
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
    std::snprintf(text, sizeof(text), "%s%02d", prefix, position);
    return text;
}
} // namespace

namespace
{
// A field's own class: fields typed with an upgrade's class take one of it.
template <class T>
void Fill(T*& field, const char* prefix, int32_t position)
{
    T* upgrade = New<T>();
    upgrade->id = S(Numbered(prefix, position).c_str());
    upgrade->rarity = 1;
    upgrade->state = 1;
    field = upgrade;
}
} // namespace

Kind2UpgradeCollection* MakeKind2(const char* prefix)
{
    Kind2UpgradeCollection* c = New<Kind2UpgradeCollection>();
    Fill(c->upgrade01, prefix, 1);
    Fill(c->upgrade02, prefix, 2);
    Fill(c->upgrade03, prefix, 3);
    Fill(c->upgrade04, prefix, 4);
    Fill(c->upgrade05, prefix, 5);
    Fill(c->upgrade06, prefix, 6);
    Fill(c->upgrade07, prefix, 7);
    Fill(c->upgrade08, prefix, 8);
    Fill(c->upgrade09, prefix, 9);
    Fill(c->upgrade10, prefix, 10);
    Fill(c->upgrade11, prefix, 11);
    Fill(c->upgrade12, prefix, 12);
    Fill(c->upgrade13, prefix, 13);
    Fill(c->upgrade14, prefix, 14);
    Fill(c->upgrade15, prefix, 15);
    Fill(c->upgrade16, prefix, 16);
    Fill(c->upgrade17, prefix, 17);
    Fill(c->upgrade18, prefix, 18);
    Fill(c->upgrade19, prefix, 19);
    Fill(c->upgrade20, prefix, 20);
    Fill(c->upgrade21, prefix, 21);
    Fill(c->upgrade22, prefix, 22);
    Fill(c->upgrade23, prefix, 23);
    Fill(c->upgrade24, prefix, 24);
    c->unlistedUpgrade = MakeUpgrade((std::string(prefix) + "X").c_str());
    return c;
}

Kind3UpgradeCollection* MakeKind3(const char* prefix)
{
    Kind3UpgradeCollection* c = New<Kind3UpgradeCollection>();
    Fill(c->upgrade01, prefix, 1);
    Fill(c->upgrade02, prefix, 2);
    Fill(c->upgrade03, prefix, 3);
    Fill(c->upgrade04, prefix, 4);
    Fill(c->upgrade05, prefix, 5);
    Fill(c->upgrade06, prefix, 6);
    Fill(c->upgrade07, prefix, 7);
    Fill(c->upgrade08, prefix, 8);
    Fill(c->upgrade09, prefix, 9);
    Fill(c->upgrade10, prefix, 10);
    Fill(c->upgrade11, prefix, 11);
    Fill(c->upgrade12, prefix, 12);
    Fill(c->upgrade13, prefix, 13);
    Fill(c->discountRelic, prefix, 14);
    Fill(c->upgrade15, prefix, 15);
    Fill(c->upgrade16, prefix, 16);
    Fill(c->upgrade17, prefix, 17);
    Fill(c->upgrade18, prefix, 18);
    Fill(c->upgrade19, prefix, 19);
    Fill(c->upgrade20, prefix, 20);
    Fill(c->upgrade21, prefix, 21);
    Fill(c->upgrade22, prefix, 22);
    Fill(c->upgrade23, prefix, 23);
    Fill(c->upgrade24, prefix, 24);
    c->chargedBonusUpgrade = MakeRecording((std::string(prefix) + "C").c_str());
    return c;
}

UpgradeManager* MakeManager(Kind3UpgradeCollection* kind3, Kind2UpgradeCollection* kind2)
{
    UpgradeManager* manager = NuvraEngine::GameObject::New(S("Upgrade Manager"))->AddComponent<UpgradeManager>();
    manager->kind3Upgrades = kind3;
    manager->kind2Upgrades = kind2;
    manager->slotTable = New<UpgradeSlotTable>();
    manager->slotTable->entries = New<UpgradeSlotTable::EntryList>();
    return manager;
}

LeveledUpgrade* MakeEntry(const char* id, int32_t level)
{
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
        if (!text.empty())
            text += ' ';
        text += (*list)[index] != nullptr ? Utf8((*list)[index]->id) : std::string("-");
    }
    return text;
}
} // namespace Game::Testing

VORPEX_BEGIN_CLASS(Game::Testing::RecordingUpgrade, "Game", "ArenaRecordingUpgrade", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::Testing::RecordingEntry, "Game", "ArenaRecordingEntry", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
