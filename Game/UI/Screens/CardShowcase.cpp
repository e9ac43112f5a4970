/*
 * Deals throwaway room records and turns each into textures on a card view, then drives a short
 * timed sequence. Build freezes the animator, makes one record for each view and hands it through
 * ApplyCard to the texture pickers, which choose by the record's fields. The showcase does not
 * keep the records, so a changed level needs a new Build. Begin releases the animator and starts a
 * chain in which ShowExtra schedules DetachExtra; HideExtra and Deactivate are not scheduled here.
 */
#include "Game/UI/Screens/CardShowcase.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Orchestration/Flow/GameState.h"
#include "Game/Presentation/GameAudioManager.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Hud/HudVisibility.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::Obj;
using NuvraEngine::Texture;

namespace
{
std::string Numbered(const char* prefix, int32_t number) { return prefix + std::to_string(number); }

void SetMainTexture(NuvraEngine::Renderer* renderer, int32_t index, Texture* texture)
{
    // A renderer with too few materials or an empty slot is skipped, while a null texture is still
    // written and clears the slot's texture. The index is not checked below 0; the callers pass 0
    // to 2.
    if (!Obj<NuvraEngine::Renderer>(renderer))
        return;
    System::ArrayOf<NuvraEngine::Material*>* materials = renderer->get_materials();
    if (materials == nullptr || index >= materials->GetLength() || (*materials)[index] == nullptr)
        return;
    (*materials)[index]->set_mainTexture(texture);
}
} // namespace

void CardShowcase::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    invokeDelay = 0.2f;
}

bool CardShowcase::BetweenLevels()
{
    // Without a flow or a current state this is false, so Build uses the current level unchanged.
    GameFlowController* flow = GameFlowController::get_Instance();
    GameState* state = Obj<GameFlowController>(flow) ? flow->get_CurrentState() : nullptr;
    return state != nullptr && state->kind == 0;
}

float CardShowcase::LevelScale(int32_t level)
{
    if (level == 1)
        return 3.5f;
    if (level == 2 || level == 3)
        return 3.3f;
    // Also reached by levels below 1, not just by 4 and up.
    return 2.925f;
}

void CardShowcase::Build()
{
    // Holds the row still until Begin sets the speed to 1.
    if (Obj<NuvraEngine::Animator>(animator))
        animator->set_speed(0.0f);
    GameFlowController* flow = GameFlowController::get_Instance();
    const int32_t mode = Obj<GameFlowController>(flow) ? flow->get_GameMode() : 0;
    for (int32_t i = 0; cardViews != nullptr && i < cardViews->GetCount(); ++i)
    {
        RoomData* record = RoomData::New(i);
        record->IsPending = i == 0;
        record->SpecialFlag = i == 2;
        // The draws in their order: the type, the variant, the size (which
        // sets the combat variant again) and the modifier.
        const float v = NuvraEngine::Random::get_value();
        // The first card stays type 0 even though v was drawn for it. For the others v = 0.5 gives
        // type 0 with no further draw; v = 0.85 draws again, and 0.3 then gives type 2, 0.6 type
        // 3.
        const int32_t type = i > 0 && v >= 0.8f ? (NuvraEngine::Random::get_value() >= 0.5f ? 3 : 2) : 0;
        record->Variant = NuvraEngine::Random::Range(0, 4);
        const int32_t size = i == 0 ? 1 : NuvraEngine::Random::Range(0, 3);
        record->SetCombat(size);
        // The combat size makes the record a combat room: the type drawn
        // first is put back, or no card of the row would ever be a special.
        record->Category = type;
        // The draw stands before the index test, so the first card uses one too although it never
        // gets a modifier.
        record->HasModifier = NuvraEngine::Random::get_value() < 0.15f && i > 0;
        // Between levels the row stands for the next level: current level 2 gives 3 and so the
        // name CardFloor3. It must be set before ApplyCard, which leads to texture names built
        // from it.
        record->FloorLevel = GameFlowController::get_CurrentLevel() + (BetweenLevels() ? 1 : 0);
        if (mode != 0)
            record->SpecialFlag = false;
        ApplyCard(record, i);
    }
    ApplyLevelScale();
}

void CardShowcase::ApplyCard(RoomData* record, int32_t index)
{
    // Build has already checked the list and the index; only an empty entry is handled here.
    CardShowcaseView* view = (*cardViews)[index];
    if (view == nullptr)
        return;
    ApplyFaceTextures(view->faceRenderer, record);
    ApplyBackTexture(view->backRenderer, record);
}

void CardShowcase::ApplyFaceTextures(NuvraEngine::Renderer* renderer, RoomData* record)
{
    SetMainTexture(renderer, 0, LevelTexture(record));
    SetMainTexture(renderer, 1, KindTexture(record));
    SetMainTexture(renderer, 2, FrameTexture(record));
}

void CardShowcase::ApplyBackTexture(NuvraEngine::Renderer* renderer, RoomData* record)
{
    // Back textures are looked up in the level list too, so that list has to hold both the
    // CardFloor and the CardBack names.
    SetMainTexture(renderer, 0, FindTexture(Numbered(kBackPrefix, record->FloorLevel).c_str(), levelTextures));
}

Texture* CardShowcase::LevelTexture(RoomData* record)
{
    return FindTexture(Numbered(kLevelPrefix, record->FloorLevel).c_str(), levelTextures);
}

Texture* CardShowcase::KindTexture(RoomData* record)
{
    // A mark outranks the category and takes a texture numbered by floor level.
    if (record->IsMarked)
        return FindTexture(Numbered(kLockedPrefix, record->FloorLevel).c_str(), kindTextures);
    switch (record->Category)
    {
    case 0:
        // The flag counts only inside category 0: a third card dealt type 3 shows CardRoom3
        // instead of the upgrade texture.
        if (record->SpecialFlag)
            return FindTexture(kUpgradeKind, kindTextures);
        switch (record->Variant)
        {
        case 1: return FindTexture("CardCombat1", kindTextures);
        case 2: return FindTexture("CardCombat2", kindTextures);
        case 3: return FindTexture("CardCombat3", kindTextures);
        default: return FindTexture("CardCombat0", kindTextures);
        }
    case 1:
        switch (record->KindParam)
        {
        case 1: return FindTexture("CardShop1", kindTextures);
        case 2: return FindTexture("CardShop2", kindTextures);
        default: return FindTexture("CardShop0", kindTextures);
        }
    case 2:
    case 3:
    case 4:
    case 6: return FindTexture(Numbered("CardRoom", record->Category).c_str(), kindTextures);
    case 5: return FindTexture("CardAdded11", kindTextures);
    // An unlisted category yields null, which SetMainTexture writes as an empty texture.
    default: return nullptr;
    }
}

Texture* CardShowcase::FrameTexture(RoomData* record)
{
    // Frames other than the default are for plain category 0 cards only. The start frame outranks
    // the tier, and a tier outside 0 to 2 falls back to the default instead of searching for a
    // name.
    if (record->Category != 0 || record->SpecialFlag)
        return defaultTexture;
    if (record->IsPending || record->IsMarked)
        return FindTexture(kStartFrame, frameTextures);
    if (record->Tier >= 0 && record->Tier <= 2)
        return FindTexture(Numbered("CardTier", record->Tier).c_str(), frameTextures);
    return defaultTexture;
}

Texture* CardShowcase::ModifierTexture(RoomData* record)
{
    return record->HasModifier ? FindTexture(kModifierFrame, frameTextures) : defaultTexture;
}

Texture* CardShowcase::FindTexture(const char* name, TextureList* list)
{
    for (int32_t i = 0; list != nullptr && i < list->GetCount(); ++i)
    {
        Texture* texture = (*list)[i];
        // The whole name has to match exactly; with two textures of the same name the earlier one
        // wins.
        if (Obj<Texture>(texture) && std::string(Nuvra::Vorpex::StringToUtf8(texture->get_name()).c_str()) == name)
            return texture;
    }
    return nullptr;
}

void CardShowcase::ApplyLevelScale()
{
    // Between levels the row keeps the scale it already has.
    if (BetweenLevels() || !Obj<NuvraEngine::Transform>(scaleTarget))
        return;
    const float s = LevelScale(GameFlowController::get_CurrentLevel());
    scaleTarget->set_localScale(NuvraEngine::Vector3(s, s, 1.0f));
}

void CardShowcase::Begin()
{
    GameAudioManager::PlaySound(NewString(kStartSound));
    if (Obj<NuvraEngine::Animator>(animator))
        animator->set_speed(1.0f);
    // The method is given by this string, so renaming ShowExtra means changing it here and in the
    // registration below. With both delays at 0.2 the extra object appears after 0.2 s and is
    // detached after about 0.4 s.
    Invoke(NewString("ShowExtra"), invokeDelay);
}

void CardShowcase::ShowExtra()
{
    HudVisibility::Show(extraObject, true);
    Invoke(NewString("DetachExtra"), kExtraStepDelay);
}

void CardShowcase::DetachExtra()
{
    // Makes the object a sibling of the showcase, so it is no longer a child of the object that
    // Deactivate switches off.
    if (Obj<NuvraEngine::GameObject>(extraObject))
        extraObject->get_transform()->set_parent(get_transform()->get_parent());
}

void CardShowcase::HideExtra() { HudVisibility::Show(extraObject, false); }

void CardShowcase::Deactivate() { get_gameObject()->SetActive(false); }
} // namespace Game

VORPEX_BEGIN_CLASS(Game::CardShowcaseView, "Game", "CardShowcaseView", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(faceRenderer, kFieldPublic)
    VORPEX_FIELD(backRenderer, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::CardShowcase, "Game", "CardShowcase", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(scaleTarget, kFieldPublic)
    VORPEX_FIELD(animator, kFieldPublic)
    VORPEX_FIELD(cardViews, kFieldPublic)
    VORPEX_FIELD(levelTextures, kFieldPublic)
    VORPEX_FIELD(kindTextures, kFieldPublic)
    VORPEX_FIELD(frameTextures, kFieldPublic)
    VORPEX_FIELD(defaultTexture, kFieldPublic)
    VORPEX_FIELD(extraObject, kFieldPublic)
    VORPEX_FIELD(invokeDelay, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Begin)
    VORPEX_METHOD(ShowExtra)
    VORPEX_METHOD(DetachExtra)
    VORPEX_METHOD(HideExtra)
    VORPEX_METHOD(Deactivate)
VORPEX_END_CLASS()
