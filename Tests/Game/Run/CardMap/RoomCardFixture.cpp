/*
 * Builds the floor, card and room records that card tests run on, and turns a card's state into
 * short strings they can compare. The current floor in LevelDatabase is the shared link:
 * MakeCardFloor sets it, and a card made afterwards wakes on it. Objects are assembled while
 * inactive and switched on last, so their components wake with the references already filled.
 * RecordingCardMap can stand in for the real map and writes the calls it receives to one list
 * shared by its instances.
 */
#include "Tests/Game/Run/CardMap/RoomCardFixture.h"

#include "Game/Run/CardMap/RoomCardFlipper.h"
#include "Game/Run/CardMap/RoomCardIcons.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/CardMap/RoomCardMap.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/ScriptingApiClasses.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <cstdio>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Material;
using NuvraEngine::Texture;
using NuvraEngine::Vector3;
using TextureList = System::Collections::Generic::List<Texture*>;

// The parent is set before the caller adds components, so under an inactive parent those
// components do not wake until the parent is switched on.
GameObject* Child(GameObject* parent, const char* name)
{
    GameObject* child = GameObject::New(NewString(name));
    child->get_transform()->set_parent(parent->get_transform());
    return child;
}

// Only the name tells these textures apart; the pixels are left unset, and 2 by 2 keeps them
// small.
TextureList* Textures(const std::vector<std::string>& names)
{
    TextureList* list = Nuvra::Vorpex::New<TextureList>();
    for (const std::string& name : names)
    {
        Texture* texture = NuvraEngine::Texture2D::New(2, 2);
        texture->set_name(NewString(name.c_str()));
        list->Add(texture);
    }
    return list;
}

// Both ends are included: "CardRoom" from 2 to 8 gives seven names, CardRoom2 to CardRoom8. If
// from is greater than to, the list is empty.
std::vector<std::string> Numbered(const char* prefix, int from, int to)
{
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i)
        names.push_back(prefix + std::to_string(i));
    return names;
}

GameObject* Mesh(GameObject* parent, const char* name, int slots)
{
    GameObject* mesh = Child(parent, name);
    Material* base = Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture")));
    System::ArrayOf<Material*>* materials = Nuvra::Vorpex::NewArray<Material*>(slots);
    // Each slot gets its own copy of the base material, so a texture set on one slot does not show
    // up in the others.
    for (int i = 0; i < slots; ++i)
        (*materials)[i] = Material::New(base);
    mesh->AddComponent<NuvraEngine::MeshRenderer>()->set_materials(materials);
    return mesh;
}

std::string SlotNames(RoomCard* card, GameObject* mesh)
{
    std::string names;
    System::ArrayOf<Material*>* materials = mesh->GetComponent<NuvraEngine::Renderer>()->get_materials();
    for (int32_t i = 0; i < materials->GetLength(); ++i)
    {
        Texture* texture = (*materials)[i]->get_mainTexture();
        names += i == 0 ? "" : " ";
        // A missing texture is tested first, so its name is never read. The blank one is
        // recognised by pointer, which makes the result "blank" whatever that texture is called in
        // a prefab.
        names += texture == nullptr ? "none" : texture == card->BlankTexture ? "blank" : Utf8(texture->get_name());
    }
    return names;
}
} // namespace

// The override only notes the call and does not pass it on to the base map, so nothing is queued.
// Index 3 is recorded as "queue 3".
void RecordingCardMap::QueueCard(int32_t index)
{
    Calls().push_back("queue " + std::to_string(index));
}

void RecordingCardMap::RevealQueued(int32_t value)
{
    // The longest text is 7 characters plus 11 for the lowest int32_t plus the terminator, 19 in
    // all, so it fits the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "reveal %d", value);
    Calls().push_back(text);
}

void RecordingCardMap::OpenCard(int32_t index)
{
    Calls().push_back("open " + std::to_string(index));
}

// The list outlives maps and floors, and nothing here empties it. It is returned by reference so
// that a caller can clear it before counting calls.
std::vector<std::string>& RecordingCardMap::Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void RegisterRoomCardTestClasses()
{
    RegisterArenaScripts();
    RecordingCardMap::VorpexClass();
}

RoomCardMap* MakeCardFloor(bool recording)
{
    // The game's main scene has its own database; a bare arena gets one.
    LevelDatabase* data = LevelDatabase::get_Instance();
    if (!NuvraEngine::Object::op_Implicit(data))
        data = GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    RunGenerator* floor = Nuvra::Vorpex::New<RunGenerator>();
    // The map wakes up with the board renderer it shows its texture on.
    GameObject* mapObject = GameObject::New(NewString("Card Map"));
    // On an active object AddComponent would wake the map at once, while BoardRenderer is still
    // unset.
    mapObject->SetActive(false);
    floor->CardMap = recording ? mapObject->AddComponent<RecordingCardMap>() : mapObject->AddComponent<RoomCardMap>();
    floor->CardMap->BoardRenderer = mapObject->AddComponent<NuvraEngine::MeshRenderer>();
    floor->CardMap->BoardRenderer->set_material(Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture"))));
    // The map wakes here, so its renderer and material have to be in place above this line.
    mapObject->SetActive(true);
    data->set_CurrentFloor(floor);
    return floor->CardMap;
}

// Call MakeCardFloor first, since the card wakes on the current floor. The root stays inactive
// until the last step because the card's textures, meshes, flipper and icons are filled in one by
// one.
RoomCard* MakeCard()
{
    GameObject* root = GameObject::New(NewString("Room Card"));
    root->SetActive(false);
    root->AddComponent<NuvraEngine::BoxCollider>();
    RoomCard* card = root->AddComponent<RoomCard>();
    // Three prefixes with the numbers 0 to 6 and one single name make 22 floor and back textures.
    // A name outside these ranges has no texture on this card.
    std::vector<std::string> floors = Numbered(RoomCard::kFloorPrefix, 0, 6);
    for (const std::string& name : Numbered(RoomCard::kBackPrefix, 0, 6))
        floors.push_back(name);
    for (const std::string& name : Numbered(RoomCard::kTrackedBackPrefix, 0, 6))
        floors.push_back(name);
    floors.push_back(RoomCard::kTrackedFloor);
    card->FloorTextures = Textures(floors);
    std::vector<std::string> kinds = {"CardCombat0", "CardCombat1", "CardCombat2", "CardCombat3", "CardShopOther",
                                      "CardAdded",   "CardAdded11", "CardAdded12", RoomCard::kPendingCombat,
                                      RoomCard::kScriptedMarked};
    for (const std::string& name : Numbered("CardShop", 0, 5))
        kinds.push_back(name);
    for (const std::string& name : Numbered("CardRoom", 2, 8))
        kinds.push_back(name);
    for (const std::string& name : Numbered(RoomCard::kMarkedPrefix, 0, 9))
        kinds.push_back(name);
    card->KindTextures = Textures(kinds);
    std::vector<std::string> details = {"CardTier0", "CardTier1", "CardTier2", RoomCard::kMarkedTier, RoomCard::kLock,
                                        std::string(RoomCard::kMarkerPrefix) + RoomCard::kScriptedMarker};
    for (const std::string& name : Numbered(RoomCard::kMarkerPrefix, 0, 6))
        details.push_back(name);
    card->DetailTextures = Textures(details);
    // The blank texture stays out of the three lists; SlotNames finds it through this field.
    card->BlankTexture = NuvraEngine::Texture2D::New(2, 2);
    card->BlankTexture->set_name(NewString("Blank"));
    card->CardBody = Mesh(root, "Body", 5);
    card->CardBack = Mesh(root, "Back", 2);
    card->CardOverlay = Mesh(root, "Overlay", 5);
    card->ContentRoot = Child(root, "Content");
    card->ContentRoot->AddComponent<NuvraEngine::Animator>();
    card->Flipper = root->AddComponent<CardFlipper>();
    // This animator is given no controller, so unlike the game's prefab this card has no flip clip
    // to report that it has turned.
    card->Flipper->Animator = root->AddComponent<NuvraEngine::Animator>();
    CardIconSet* icons = Nuvra::Vorpex::New<CardIconSet>();
    icons->IconParent = Child(card->ContentRoot, "Icons");
    GameObject* prefabs = GameObject::New(NewString("Icon Prefabs"));
    // The inactive parent keeps the templates out of the scene while each stays switched on
    // itself, so a copy placed under an active parent shows.
    prefabs->SetActive(false);
    for (int32_t icon = 0; icon < CardIconSet::kIconCount; ++icon)
    {
        // Slots count from 0 and names from 1, so slot 0 holds "Icon 1".
        icons->PrefabSlot(icon) = Child(prefabs, ("Icon " + std::to_string(icon + 1)).c_str());
    }
    icons->IconPositions = Nuvra::Vorpex::NewArray<Vector3>(CardIconSet::kIconCount);
    // The x value equals the index, so an icon's position tells which entry was used: x = 2 is the
    // third.
    for (int32_t i = 0; i < CardIconSet::kIconCount; ++i)
        (*icons->IconPositions)[i] = Vector3(static_cast<float>(i), 0.0f, 0.0f);
    icons->IconScale = 0.5f;
    // The marked icon differs from the ordinary ones in both height and scale, 2 against 0.5, so a
    // test can tell which values were applied.
    icons->MarkedIconPosition = Vector3(0.0f, 40.0f, 0.0f);
    icons->MarkedIconScale = 2.0f;
    card->Icons = icons;
    card->MaxTilt = 5;
    card->MaxJitter = 10.0f;
    card->HintHideTime = 0.5f;
    // The loop runs over the addresses of the fields, so each new object is stored in the card
    // itself. The four share one name and can only be told apart by their field.
    for (GameObject** marker : {&card->VisitedMarker, &card->ContentHint, &card->SecondHint, &card->HighlightObject})
    {
        *marker = Child(root, "Marker");
        (*marker)->SetActive(false);
    }
    root->SetActive(true);
    return card;
}

// Everything but the index is fixed, which keeps the expected texture names stable. Each call
// returns a new record, so a test can change fields without affecting another card.
RoomData* RoomRecord(int32_t index)
{
    RoomData* data = RoomData::New(index);
    data->Category = 0;
    data->Tier = 0;
    data->FloorLevel = 1;
    data->BaseFloorLevel = 1;
    data->IsHiddenCard = false;
    return data;
}

std::string FaceNames(RoomCard* card)
{
    return SlotNames(card, card->CardBody);
}

std::string BackNames(RoomCard* card)
{
    return SlotNames(card, card->CardBack);
}

std::string Placement(RoomCard* card)
{
    const Vector3 place = card->get_transform()->get_localPosition();
    float tilt = card->get_transform()->get_localEulerAngles().z;
    // Euler angles are read back between 0 and 360, so a tilt to the other side is folded to a
    // negative number: 357.5 becomes -2.5, while exactly 180 stays as it is.
    if (tilt > 180.0f)
        tilt -= 360.0f;
    char text[96];
    std::snprintf(text, sizeof text, "%g %g %g tilt %.2f", static_cast<double>(place.x), static_cast<double>(place.y),
                  static_cast<double>(place.z), static_cast<double>(tilt));
    return text;
}
} // namespace Game::Testing

// The macro stands outside the namespaces and so takes the full C++ name. The class is registered
// under a different name, ArenaRecordingCardMap, in the game's script image.
VORPEX_BEGIN_CLASS(Game::Testing::RecordingCardMap, "Game", "ArenaRecordingCardMap", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
VORPEX_END_CLASS()
