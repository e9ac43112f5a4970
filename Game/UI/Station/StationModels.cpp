/*
 * Finds an upgrade's kind number and the model prefabs that belong to it. ModelsOf compares the
 * upgrade's id with the keys of the table, which Table looks up again on each call, so no pointer
 * to it is cached here.
 */
#include "Game/UI/Station/StationModels.h"

#include "Game/Combat/Skills/LeveledUpgrade.h"
#include "Game/Core/Support/Checked.h"
#include "Game/Progression/Pickups/Meshes.h"
#include "Game/Run/Shop/UpgradeModelDisplay.h"
#include "Game/UI/Hud/HudPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Station/StationSupport.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

#include <string>

namespace Game::StationModels
{
namespace
{
// Gives ModelsOf text to compare rather than string object addresses; null becomes an empty
// string.
std::string Utf8(System::String* text)
{
    return text == nullptr ? std::string() : std::string(Nuvra::Vorpex::StringToUtf8(text).c_str());
}
} // namespace

int32_t KindOf(LeveledUpgrade* upgrade)
{
    return Checked(upgrade)->availability;
}

UpgradeModelDisplay* Table()
{
    Kite::ToolkitPanel* panel = Checked(UiManager::get_Instance())
                                    ->GetOrCreatePanel(Nuvra::Vorpex::NewString(StationSupport::kModelTablePanel));
    HudPanel* hud = Checked(Checked(panel)->get_gameObject()->GetComponent<HudPanel>());
    return Checked(hud->UpgradeModelTable());
}

// Records with a null key are skipped, since a null id would otherwise match them as empty text.
// Duplicate keys all count, a mesh is added without a null test, and a null Models gives an empty
// result.
std::vector<NuvraEngine::GameObject*> ModelsOf(LeveledUpgrade* upgrade)
{
    const std::string id = Utf8(Checked(upgrade)->id);
    UpgradeModelDisplay* table = Table();
    std::vector<NuvraEngine::GameObject*> found;
    for (int32_t i = 0; table->Models != nullptr && i < table->Models->GetCount(); ++i)
        if (Meshes* record = (*table->Models)[i]; record != nullptr && record->key != nullptr && Utf8(record->key) == id)
            found.push_back(record->mesh);
    return found;
}
} // namespace Game::StationModels
