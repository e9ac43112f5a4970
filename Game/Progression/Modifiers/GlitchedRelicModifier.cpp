#include "Game/Progression/Modifiers/GlitchedRelicModifier.h"

#include "Game/Combat/UpgradeSlotTable.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Progression/Upgrades/UpgradeManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
UpgradeSlotTable* SlotTable() { return Checked(Checked(UpgradeManager::get_Instance())->slotTable); }
} // namespace

System::String* GlitchedRelicModifier::GetName() { return Nuvra::Vorpex::NewString("GlitchedRelic"); }

void GlitchedRelicModifier::OnActivate() { SlotTable()->BeginOverride(); }

// The table ignores an end without a running override, so the clear and
// the end may both ask.
void GlitchedRelicModifier::OnRoomCleared() { SlotTable()->EndOverride(); }

void GlitchedRelicModifier::OnEnd() { SlotTable()->EndOverride(); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::GlitchedRelicModifier, "Game", "GlitchedRelicModifier", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
VORPEX_END_CLASS()
