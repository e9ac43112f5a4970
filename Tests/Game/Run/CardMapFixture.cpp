/*
 * Builds the floor and the card map the tests run on, object by object, without a scene. The
 * record list goes into a new generator that becomes the current floor, the map is assembled under
 * an inactive object and wakes complete, and floor and map are then tied together and given a card
 * prefab. Nothing is dealt here: a test gets back an awake map and calls Open itself. The level
 * database and the camera are reused when the scene already has them, while each board brings its
 * own generator, map and prefab card.
 */
#include "Tests/Game/Run/CardMapFixture.h"

#include "Game/Core/GameNames.h"
#include "Game/Player/GameCamera.h"
#include "Game/Run/CardMap/ExtraRowControls.h"
#include "Game/Run/CardMap/RoomCard.h"
#include "Game/Run/CardMap/ScriptedCardMap.h"
#include "Game/Run/Generation/RunGenerator.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/InputRelease.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/ToolkitWidget.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "Tests/Game/Run/CardMap/RoomCardFixture.h"

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Vector3;

GameObject* Child(GameObject* parent, const char* name, Vector3 position = Vector3(0.0f, 0.0f, 0.0f))
{
    GameObject* child = GameObject::New(NewString(name));
    // Parented first, so that the position counts from the parent: "Board" stands 300 above the
    // map object wherever that object is.
    child->get_transform()->set_parent(parent->get_transform());
    child->get_transform()->set_localPosition(position);
    return child;
}
} // namespace

RoomList* Records(const std::vector<int32_t>& indices)
{
    // An empty index vector gives an empty list, not null. Order and duplicates are kept as passed
    // in, which lets a test deal from records that are out of order.
    RoomList* rooms = Nuvra::Vorpex::New<RoomList>();
    for (const int32_t index : indices)
    {
        RoomData* record = RoomData::New(index);
        record->Category = 0;
        record->FloorLevel = 1;
        record->BaseFloorLevel = 1;
        record->IsHiddenCard = true;
        rooms->Add(record);
    }
    return rooms;
}

RoomCardMap* MakeBoard(RoomList* rooms, bool scripted)
{
    LevelDatabase* data = LevelDatabase::get_Instance();
    // op_Implicit is also false for a destroyed object, where a plain null test would still see a
    // pointer.
    if (!NuvraEngine::Object::op_Implicit(data))
        data = GameObject::New(NewString("Level Data"))->AddComponent<LevelDatabase>();
    RunGenerator* floor = Nuvra::Vorpex::New<RunGenerator>();
    floor->Rooms = rooms;
    // The floor becomes current before MakeMapObject activates the map, so code that runs on
    // waking already finds these rooms. The link back from floor to map can only follow once the
    // map exists.
    data->set_CurrentFloor(floor);
    RoomCardMap* map = MakeMapObject("Room Card Map", scripted);
    floor->CardMap = map;

    // The card prefab: the card tests' card, kept out of the board's way.
    RoomCard* prefab = MakeCard();
    prefab->get_gameObject()->set_name(NewString("Card"));
    prefab->get_transform()->set_position(Vector3(0.0f, -10000.0f, 0.0f));
    // Set after the map has woken. A test may still replace it before Open, as the scenario test
    // does with the game's own prefab.
    map->CardPrefab = prefab->get_gameObject();
    return map;
}

RoomCardMap* MakeMapObject(const char* name, bool scripted)
{
    // Wakes up once its references are in place.
    GameObject* object = GameObject::New(NewString(name));
    object->SetActive(false);
    RoomCardMap* map = scripted ? object->AddComponent<ScriptedCardMap>() : object->AddComponent<RoomCardMap>();
    map->BoardRoot = Child(object, "Board", Vector3(0.0f, 300.0f, 0.0f));
    map->ExtraRowRoot = Child(object, "Extra Row", Vector3(600.0f, 0.0f, 0.0f));
    map->BonusCardRoot = Child(object, "Bonus", Vector3(-600.0f, 0.0f, 0.0f));
    map->DealTarget = Child(object, "Deal Target", Vector3(0.0f, -400.0f, 0.0f));
    map->ExtraRowAnchor = Child(object, "Extra Anchor", Vector3(600.0f, -100.0f, 0.0f));
    map->ExtraRowAnchorAlt = Child(object, "Extra Anchor Alt", Vector3(900.0f, -100.0f, 0.0f));
    map->IntroAnimator = Child(object, "Intro");
    GameObject* board = Child(object, "Board Surface");
    map->BoardRenderer = board->AddComponent<NuvraEngine::MeshRenderer>();
    map->BoardRenderer->set_material(NuvraEngine::Material::New(NuvraEngine::Shader::Find(NewString("Unlit/Texture"))));
    map->BoardTexture = NuvraEngine::Texture2D::New(2, 2);
    map->BoardTextureAlt = NuvraEngine::Texture2D::New(2, 2);
    GameObject* overlay = Child(object, "Dim Overlay");
    overlay->AddComponent<NuvraEngine::BoxCollider>();
    map->DimOverlay = overlay->AddComponent<Kite::ToolkitWidget>();
    map->DimOverlay->set_Alpha(0.0f);
    map->MessageLabel = Child(object, "Message")->AddComponent<UILabel>();
    GameObject* panel = Child(object, "Extra Row Panel");
    map->ExtraRowPanel = panel->AddComponent<ExtraRowPanel>();
    map->ExtraRowPanel->AnchorB = Child(panel, "Anchor B", Vector3(500.0f, 0.0f, 0.0f));
    map->ExtraRowPanel->AnchorC = Child(panel, "Anchor C", Vector3(700.0f, 0.0f, 0.0f));
    // Panel and button each point back at the map, so the references run both ways and all of them
    // are set while the map object is still inactive.
    map->ExtraRowPanel->Map = map;
    // The visible panel starts closed; its fade target lives on it.
    GameObject* panelRoot = Child(panel, "Panel Root");
    panelRoot->AddComponent<NuvraEngine::BoxCollider>();
    map->ExtraRowPanel->PanelRoot = panelRoot;
    map->ExtraRowPanel->FadeTarget = panelRoot->AddComponent<Kite::ToolkitWidget>();
    map->ExtraRowPanel->FadeTarget->set_Alpha(0.0f);
    map->ExtraRowPanel->FadeDuration = 0.4f;
    map->ExtraRowPanel->PageSize = 3;
    // This is the panel root's own flag: activating the map object below leaves it off, so the
    // panel stays closed while the rest wakes.
    panelRoot->SetActive(false);
    GameObject* button = Child(object, "Extra Row Button");
    button->AddComponent<NuvraEngine::BoxCollider>();
    map->ExtraRowButton = button->AddComponent<ExtraRowButton>();
    map->ExtraRowButton->Map = map;
    // The loop runs over the addresses of the button's fields, so each new object is written into
    // the button itself. A loop over the pointers would only change copies.
    for (GameObject** part : {&map->ExtraRowButton->HintObject, &map->ExtraRowButton->PulseObject,
                              &map->ExtraRowButton->OpenMarker, &map->ExtraRowButton->PressEffect})
    {
        *part = Child(button, "Button Part");
        (*part)->SetActive(false);
    }
    map->ZoomInputRelease = Child(object, "Zoom Release")->AddComponent<InputRelease>();
    map->DealStartDelay = 0.0f;
    // The fixture's board is hundreds of units across: a quick flight.
    map->DealFlySpeed = 4000.0f;
    // Components under an inactive object do not wake until it is activated, so the assignments
    // above have to stay ahead of this line.
    object->SetActive(true);
    return map;
}

void MakeCamera(Vector3 position)
{
    // The scene's camera object when it has one.
    GameObject* camera = GameObject::Find(NewString(Names::kCameraObject));
    if (!NuvraEngine::Object::op_Implicit(camera))
        camera = GameObject::New(NewString(Names::kCameraObject));
    camera->get_transform()->set_position(position);
    camera->get_transform()->set_rotation(NuvraEngine::Quaternion::get_identity());
    // Added only when missing, so a second call moves the one camera and does not stack another
    // component on it.
    if (!NuvraEngine::Object::op_Implicit(camera->GetComponent<GameCamera>()))
        camera->AddComponent<GameCamera>();
}

std::string Indices(RoomCardMap::List<RoomCard*>* cards)
{
    // The separator goes in front of every card but the first: "5", then "5 4", then "5 4 3". An
    // empty list gives an empty string; the list and each card's Data must not be null.
    std::string text;
    for (int32_t at = 0; at < cards->GetCount(); ++at)
        text += (at == 0 ? "" : " ") + std::to_string((*cards)[at]->Data->Index);
    return text;
}
} // namespace Game::Testing
