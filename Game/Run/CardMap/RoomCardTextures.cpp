// The room card's pictures: face and back textures chosen by name from the
// card's three texture lists, after the record's category, kind, tier,
// variant and level.

#include "Game/Run/CardMap/RoomCard.h"

#include "Game/Orchestration/Flow/GameFlowController.h"
#include "Game/Progression/Upgrades/RunReads.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Obj.h"

#include <cstdio>
#include <string>

namespace Game
{
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::Obj;
using NuvraEngine::Texture;

namespace
{
// Turns a room record into texture names, looks them up in the card's lists and writes the results
// into material slots. ApplyTextures dresses face and back and also sets ShowContents, which the
// icons and hints rely on, so the record's hidden state must be settled before it is called.
// ApplyEnteredLook later changes the face of a card being entered, and ApplyFaceTextures undoes
// that, shader included. Missing objects, short material arrays and null materials are skipped.
std::string Text(System::String* text)
{
    return Nuvra::Vorpex::StringToUtf8(text).c_str();
}

// These values index the material arrays of both CardBody and CardOverlay, so they must match the
// models' material order. The spare slot stays blank.
enum FaceSlot : int32_t
{
    kFloorSlot = 0,
    kKindSlot = 1,
    kTierSlot = 2,
    kLockSlot = 3,
    kSpareSlot = 4,
    kFaceSlots = 5,
};
enum BackSlot : int32_t
{
    kBackSlot = 0,
    kMarkerSlot = 1,
};

bool IsTutorialRoom(RoomData* data, int32_t gameMode)
{
    if (gameMode != 2 || data->PrefabPath == nullptr)
        return false;
    const std::string path = Text(data->PrefabPath);
    return path == RoomCard::kTutorialPathA || path == RoomCard::kTutorialPathB;
}

// The result is the caller's buffer, good only until its next use; prefix CardShop with 3 gives
// CardShop3. A name that does not fit is cut short, and the lookup would then miss it.
const char* Numbered(char* buffer, int32_t size, const char* prefix, int32_t number)
{
    std::snprintf(buffer, static_cast<size_t>(size), "%s%d", prefix, number);
    return buffer;
}

// The materials of an object's renderer as the renderer's own copies; null
// when the object or its renderer is missing.
System::ArrayOf<Material*>* MaterialsOf(GameObject* target)
{
    if (!Obj<GameObject>(target))
        return nullptr;
    NuvraEngine::Renderer* renderer = target->GetComponent<NuvraEngine::Renderer>();
    return Obj<NuvraEngine::Renderer>(renderer) ? renderer->get_materials() : nullptr;
}

void SetSlot(System::ArrayOf<Material*>* materials, int32_t slot, Texture* texture)
{
    if (materials != nullptr && slot < materials->GetLength() && (*materials)[slot] != nullptr)
        (*materials)[slot]->set_mainTexture(texture);
}
} // namespace

// The first match wins: marked rooms in modes 0 and 2 come before any category. In mode 0 a
// positive SourceValue beats the level, so 3 at level 5 gives number 3, while 0 gives 5. The name
// may lie in the buffer, and an unknown category returns null.
const char* RoomCard::KindTextureName(RoomData* data, int32_t gameMode, int32_t level, char* buffer, int32_t size)
{
    if (data->IsOrWasMarked() && gameMode == 0)
        return Numbered(buffer, size, kMarkedPrefix, data->SourceValue > 0 ? data->SourceValue : level);
    if (data->IsOrWasMarked() && gameMode == 2)
        return kScriptedMarked;
    switch (data->Category)
    {
    case 0:
        if (IsTutorialRoom(data, gameMode))
            return kPendingCombat;
        // Matters to ApplyEnteredLook, since ApplyFaceTextures asks for a kind name only when the
        // record is enabled.
        if (gameMode == 2 && (data->Index == 1 || data->Index == 2) && !data->IsEnabled)
            return kBlankName;
        if (data->IsOrWasPending())
            return kPendingCombat;
        switch (data->Variant)
        {
        case 1:
            return "CardCombat1";
        case 2:
            return "CardCombat2";
        case 3:
        case 5:
            return "CardCombat3";
        default:
            return "CardCombat0";
        }
    case 1:
        // Parameters 0 to 5 have numbered pictures; -1 or 6 falls to the shared one.
        if (data->KindParam >= 0 && data->KindParam <= 5)
            return Numbered(buffer, size, "CardShop", data->KindParam);
        return "CardShopOther";
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
        return Numbered(buffer, size, "CardRoom", data->Category);
    case 5:
        if (data->Kind == 11)
            return "CardAdded11";
        if (data->Kind == 12)
            return "CardAdded12";
        return "CardAdded";
    default:
        return nullptr;
    }
}

// Only category 0 shows a tier. Tutorial and pending rooms hide it even when marked, and otherwise
// a mark replaces the tier picture.
const char* RoomCard::TierTextureName(RoomData* data, int32_t gameMode)
{
    if (IsTutorialRoom(data, gameMode) || data->Category != 0 || data->IsOrWasPending())
        return kBlankName;
    if (data->IsOrWasMarked())
        return kMarkedTier;
    switch (data->Tier)
    {
    case 0:
        return "CardTier0";
    case 1:
        return "CardTier1";
    case 2:
        return "CardTier2";
    default:
        return kBlankName;
    }
}

// The blank name needs no list. Any other name is compared with each entry in turn, and a miss
// gives null rather than the blank texture.
Texture* RoomCard::FindTexture(List<Texture*>* list, const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (std::string(name) == kBlankName)
        return BlankTexture;
    if (list == nullptr)
        return nullptr;
    for (int32_t i = 0; i < list->GetCount(); ++i)
    {
        Texture* texture = (*list)[i];
        if (Obj<Texture>(texture) && Text(texture->get_name()) == name)
            return texture;
    }
    return nullptr;
}

void RoomCard::ApplyFaceTextures()
{
    const int32_t gameMode = CurrentGameMode();
    const int32_t level = GameFlowController::get_DisplayLevel();
    char buffer[64];
    Texture* face[kFaceSlots] = {};
    face[kFloorSlot] = FindTexture(FloorTextures, Record()->CardFlag ? kTrackedFloor
                                                                 : Numbered(buffer, sizeof buffer, kFloorPrefix,
                                                                            Record()->FloorLevel));
    // Blank is the starting point, so a disabled card shows its floor picture and nothing else.
    for (int32_t slot = kKindSlot; slot < kFaceSlots; ++slot)
        face[slot] = BlankTexture;
    if (Record()->IsEnabled)
    {
        face[kKindSlot] = FindTexture(KindTextures, KindTextureName(Data, gameMode, level, buffer, sizeof buffer));
        face[kTierSlot] = FindTexture(DetailTextures, TierTextureName(Data, gameMode));
        face[kLockSlot] = Record()->SpecialFlag && Record()->Category != 5 ? FindTexture(DetailTextures, kLock) : BlankTexture;
    }
    System::ArrayOf<Material*>* body = MaterialsOf(CardBody);
    // A card entered earlier had its kind picture on another shader.
    if (body != nullptr && body->GetLength() > kKindSlot && (*body)[kKindSlot] != nullptr &&
        Obj<NuvraEngine::Shader>(DefaultShader))
        (*body)[kKindSlot]->set_shader(DefaultShader);
    // The overlay gets the same pictures as the body, so it shows the room the card will turn out
    // to be.
    System::ArrayOf<Material*>* overlay = MaterialsOf(CardOverlay);
    for (int32_t slot = 0; slot < kFaceSlots; ++slot)
    {
        SetSlot(body, slot, face[slot]);
        SetSlot(overlay, slot, face[slot]);
    }
}

void RoomCard::ApplyTextures()
{
    ApplyFaceTextures();
    const int32_t gameMode = CurrentGameMode();
    char buffer[64];
    System::ArrayOf<Material*>* back = MaterialsOf(CardBack);
    // Uses BaseFloorLevel, which MarkVisited leaves alone, so the back keeps its number after
    // FloorLevel drops to 0.
    SetSlot(back, kBackSlot,
            FindTexture(FloorTextures, Numbered(buffer, sizeof buffer, Record()->CardFlag ? kTrackedBackPrefix : kBackPrefix,
                                                Record()->BaseFloorLevel)));
    Texture* marker = BlankTexture;
    if (Record()->IsMarked || IsCurrentRevealed || GameFlowController::get_RoomLabelFlag() || gameMode == 2)
    {
        const std::string name = gameMode == 2 ? std::string(kMarkerPrefix) + kScriptedMarker
                                               : Numbered(buffer, sizeof buffer, kMarkerPrefix,
                                                          GameFlowController::get_DisplayLevel());
        marker = FindTexture(DetailTextures, name.c_str());
    }
    SetSlot(back, kMarkerSlot, marker);
    // Flip clears IsHiddenCard before calling here; otherwise the contents would still count as
    // hidden.
    ShowContents = !Record()->IsHiddenCard;
}

void RoomCard::ApplyEnteredLook()
{
    if (Obj<GameObject>(VisitedMarker))
        VisitedMarker->SetActive(false);
    char buffer[64];
    System::ArrayOf<Material*>* body = MaterialsOf(CardBody);
    if (body != nullptr && body->GetLength() > kKindSlot && (*body)[kKindSlot] != nullptr)
    {
        if (Obj<NuvraEngine::Shader>(EnteredShader))
            (*body)[kKindSlot]->set_shader(EnteredShader);
        (*body)[kKindSlot]->set_mainTexture(FindTexture(
            KindTextures, KindTextureName(Data, CurrentGameMode(), GameFlowController::get_DisplayLevel(), buffer,
                                          sizeof buffer)));
    }
    // Tier, lock and spare go blank; the floor picture in slot 0 stays.
    for (int32_t slot = kTierSlot; slot < kFaceSlots; ++slot)
        SetSlot(body, slot, BlankTexture);
}
// PlayUnlockEffect also invokes this by name after kLockClearDelay, so the name must match that
// string.
void RoomCard::ClearLockTexture()
{
    SetSlot(MaterialsOf(CardBody), kLockSlot, BlankTexture);
}
} // namespace Game
