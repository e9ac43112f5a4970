/*
 * Turns a character index into the labels, pips and model of the info panel. The preview's Show
 * runs ShowModel, which removes the old model, picks a power by name and hands it to Place to
 * build the new one. The figures view reads numbers from the player, and the lines view joins
 * localised texts. The model instance is the only thing kept from one call to the next.
 */
#include "Game/UI/CharacterMenu/CharacterInfoViews.h"

#include "Game/Player/PlayerCharacter.h"
#include "Game/Progression/AchievementManager.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteLayout.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/InstanceAs.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
namespace
{
using MenuSupport::Text;
using MenuSupport::Utf8;
using NuvraEngine::Obj;

// The character index is added to the end: character 2 with useFormatA set reads
// CharacterMenu/PowerLevelA2.
constexpr const char* kLevelFormatA = "CharacterMenu/PowerLevelA";
constexpr const char* kLevelFormatB = "CharacterMenu/PowerLevelB";
constexpr const char* kLineJoin = "\n";

void SetLabel(UILabel* label, const std::string& text)
{
    if (Obj<UILabel>(label))
        label->SetText(Text(text));
}

std::string Localised(const std::string& key) { return Utf8(Localization::Get(Text(key))); }
} // namespace

// --- PowerPreview -----------------------------------------------------------------

void PowerPreview::Show(int32_t character, System::String* powerName)
{
    ShowModel(powerName);
    // The character's rank stands for its power level.
    const int32_t count = AchievementManager::GetShownRank(character);
    // Pips below the rank go on and the rest off: a rank of 3 with five pips lights 0, 1 and 2. A
    // rank above the pip count lights them all, and zero lights none.
    for (int32_t i = 0; pips != nullptr && i < pips->GetCount(); ++i)
        if (NuvraEngine::GameObject* pip = (*pips)[i]; Obj<NuvraEngine::GameObject>(pip))
            pip->SetActive(i < count);
    // Laid out again only after the pips have their final state.
    if (Obj<Kite::KiteLayout>(pipLayout))
        pipLayout->Reposition();
    SetLabel(levelLabel, Localised((useFormatA ? kLevelFormatA : kLevelFormatB) + std::to_string(character)));
}

void PowerPreview::ShowModel(System::String* powerName)
{
    if (Obj<NuvraEngine::GameObject>(instance))
        NuvraEngine::Object::Destroy(instance);
    // Cleared before the search because Place can return without setting it; the preview then
    // stays empty instead of pointing at a destroyed model.
    instance = nullptr;
    Power* found = nullptr;
    const std::string wanted = Utf8(powerName);
    // The first match wins and ends the search. The names are compared exactly, so upper and lower
    // case matter.
    for (int32_t i = 0; powers != nullptr && i < powers->GetCount() && found == nullptr; ++i)
        if (Power* power = (*powers)[i]; power != nullptr && Utf8(power->powerName) == wanted)
            found = power;
    if (found == nullptr)
    {
        // An unknown name is logged and the first power stands in, so the preview is not left
        // blank.
        NuvraEngine::Debug::LogError(Text("Power preview: no power is named '" + wanted + "'"));
        if (powers != nullptr && powers->GetCount() > 0)
            found = (*powers)[0];
    }
    // Still null if the list is missing or empty, or if its first entry is null. Place is then
    // skipped and the name label keeps its old text.
    if (found != nullptr)
        Place(found);
    if (Obj<Kite::KiteLayout>(layoutWidget))
        layoutWidget->Reposition();
}

void PowerPreview::Place(Power* power)
{
    // Written before the checks below, so a power without a mesh still shows its name.
    SetLabel(nameLabel, Localised(Utf8(power->labelKey)));
    if (!Obj<NuvraEngine::GameObject>(power->mesh) || !Obj<NuvraEngine::Transform>(spawnPoint))
        return;
    NuvraEngine::GameObject* model = NuvraEngine::InstanceAs<NuvraEngine::GameObject>(
        NuvraEngine::Object::Instantiate(power->mesh, spawnPoint->get_position(), spawnPoint->get_rotation()));
    if (model == nullptr)
    {
        NuvraEngine::Debug::LogError(Text("Power preview: the model of '" + Utf8(power->powerName) +
                                          "' is not a game object"));
        return;
    }
    // Recorded as soon as the model is known to be a game object, so that the next ShowModel can
    // destroy it.
    instance = model;
    model->get_transform()->set_parent(spawnPoint);
    // Local scale is relative to the parent, so it is set after parenting: the model then takes
    // the spawn point's scale, whatever the mesh's own was.
    model->get_transform()->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
    const int32_t layer = NuvraEngine::LayerMask::NameToLayer(Text(kModelLayer));
    // A negative layer means the name was not found; the model then keeps the layer it came with.
    if (layer >= 0)
        model->set_layer(layer);
    if (NuvraEngine::Renderer* renderer = model->GetComponent<NuvraEngine::Renderer>();
        Obj<NuvraEngine::Renderer>(renderer))
    {
        // The renderer gets a whole new array, so the materials the mesh came with are replaced:
        // material0 in slot 0 and material1 in slot 1.
        auto* materials = Nuvra::Vorpex::NewArray<NuvraEngine::Material*>(2);
        (*materials)[0] = material0;
        (*materials)[1] = material1;
        renderer->set_materials(materials);
    }
}

// --- CharacterFiguresView ------------------------------------------------------------

void CharacterFiguresView::Show(int32_t character)
{
    // The index must be one that PlayerOf resolves to a player. The figures are written as plain
    // decimal numbers, with no localised text around them.
    PlayerCharacter* player = MenuSupport::PlayerOf(character);
    SetLabel(stat1Label, std::to_string(player->GetMaxHealthLimit()));
    SetLabel(stat2Label, std::to_string(player->baseDashCharges));
    SetLabel(stat3Label, std::to_string(player->GetStartResource2()));
}

// --- DescriptionLinesView ------------------------------------------------------------

void DescriptionLinesView::Show(int32_t character)
{
    // One key holds the whole text in this mode, and moreObject is left as it is.
    if (singleKeyMode)
    {
        SetLabel(textLabel, Localised(kSingleKey + std::to_string(character)));
        return;
    }
    std::string text;
    // Declared outside the loop because its final value is the number of lines found, which
    // decides moreObject below.
    int32_t i = 0;
    for (;; ++i)
    {
        // For character 1 the keys are CharacterMenu/Line1_0, CharacterMenu/Line1_1 and so on. If
        // Line1_2 is missing, the loop ends with i at 2 and a Line1_3 is never read.
        System::String* key =
            Text(kLinePrefix + std::to_string(character) + kLineSeparator + std::to_string(i));
        if (!Localization::Exists(key))
            break;
        // The break goes in front of each line but the first, so the text does not end in an empty
        // line.
        if (i > 0)
            text += kLineJoin;
        text += Utf8(Localization::Get(key));
    }
    // With no lines at all this writes an empty text, which clears what the last character left
    // there, and moreObject is hidden.
    SetLabel(textLabel, text);
    if (Obj<NuvraEngine::GameObject>(moreObject))
        moreObject->SetActive(i > 0);
}
} // namespace Game

// Of the fields in these four blocks, only the preview's instance is marked as not serialized: it
// is the model made at run time.
VORPEX_BEGIN_CLASS(Game::Power, "Game", "Power", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(powerName, kFieldPublic)
    VORPEX_FIELD(labelKey, kFieldPublic)
    VORPEX_FIELD(mesh, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::PowerPreview, "Game", "PowerPreview", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(useFormatA, kFieldPublic)
    VORPEX_FIELD(powers, kFieldPublic)
    VORPEX_FIELD(material0, kFieldPublic)
    VORPEX_FIELD(material1, kFieldPublic)
    VORPEX_FIELD(layoutWidget, kFieldPublic)
    VORPEX_FIELD(spawnPoint, kFieldPublic)
    VORPEX_FIELD(instance, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(pipLayout, kFieldPublic)
    VORPEX_FIELD(pips, kFieldPublic)
    VORPEX_FIELD(nameLabel, kFieldPublic)
    VORPEX_FIELD(levelLabel, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CharacterFiguresView, "Game", "CharacterFiguresView", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(stat1Label, kFieldPublic)
    VORPEX_FIELD(stat2Label, kFieldPublic)
    VORPEX_FIELD(stat3Label, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DescriptionLinesView, "Game", "DescriptionLinesView", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(singleKeyMode, kFieldPublic)
    VORPEX_FIELD(textLabel, kFieldPublic)
    VORPEX_FIELD(moreObject, kFieldPublic)
VORPEX_END_CLASS()
