// The console's immediate-mode GUI: the room label and the two panels,
// laid out in a virtual 1024 x 768 canvas scaled to the screen.

#include "Game/Orchestration/Debug/DevConsole.h"

#include "Game/Core/GameNames.h"
#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/Run/Room.h"
#include "Game/Run/Tables/TableReaders.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/Math/Geometry.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Input.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace Game
{
namespace
{
using Nuvra::Vorpex::NewString;
using NuvraEngine::GUI;
using NuvraEngine::Rect;

constexpr float kCanvasWidth = 1024.0f;
constexpr float kCanvasHeight = 768.0f;
constexpr int32_t kSpawnNameLength = 12;
constexpr int32_t kResourceFieldLength = 10;

std::string Utf8(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

// A read-only hint: drawn as a text area whose edits are dropped.
void Hint(Rect place, const char* text)
{
    GUI::TextArea(place, NewString(text));
}

// The panel's index of the name (0 to 4), or -1 for any other text.
int32_t ResourceIndex(System::String* name)
{
    if (name == nullptr)
        return -1;
    const std::string text = Utf8(name);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(Names::kConsoleResourceNames)); ++i)
        if (text == Names::kConsoleResourceNames[i])
            return i;
    return -1;
}

// Adds (sign 1) or subtracts (sign -1) the typed amount of the typed
// resource. A typed amount that is not a decimal integer raises the
// format error before anything changes.
void ChangeResource(System::String* name, System::String* amountText, int32_t sign)
{
    const int32_t index = ResourceIndex(name);
    const int32_t amount = TableReaders::ParseInt(Utf8(amountText));
    if (index < 0)
        return;
    // The subtraction negates with 32-bit wrap: the smallest amount has no
    // positive counterpart.
    const int32_t change = sign > 0 ? amount : static_cast<int32_t>(0u - static_cast<uint32_t>(amount));
    LevelDatabase::AddResource(Names::kConsoleResourceKinds[index], change, false, 0.0f, 0.0f);
}
} // namespace

void DevConsole::OnGUI()
{
    const float width = static_cast<float>(NuvraEngine::Screen::get_width());
    const float height = static_cast<float>(NuvraEngine::Screen::get_height());
    GUI::set_matrix(NuvraEngine::Matrix4x4::Scale(NuvraEngine::Vector3(width / kCanvasWidth, height / kCanvasHeight, 1.0f)));
    if (ShowRoomInfo)
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        Room* room = NuvraEngine::Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
        if (NuvraEngine::Obj<Room>(room))
            GUI::Label(Rect(25.0f, 740.0f, 500.0f, 50.0f), RoomInfoText(room));
    }
    if (SpawnPanelOpen)
        DrawSpawnPanel();
    if (ResourcePanelOpen)
        DrawResourcePanel();
}

void DevConsole::DrawSpawnPanel()
{
    GUI::Box(Rect(20.0f, 375.0f, 350.0f, 120.0f), NewString(""));
    Hint(Rect(25.0f, 380.0f, 300.0f, 25.0f), "V: enemy, X: elite, B: boss");
    Hint(Rect(25.0f, 410.0f, 300.0f, 25.0f), "Empty name: a random one");
    GUI::SetNextControlName(NewString(Names::kConsoleSpawnField));
    SpawnName = GUI::TextField(Rect(25.0f, 440.0f, 100.0f, 25.0f), SpawnName, kSpawnNameLength);
    if (FocusSpawnField)
    {
        FocusSpawnField = false;
        GUI::FocusControl(NewString(Names::kConsoleSpawnField));
    }
    const NuvraEngine::KeyCode key = NuvraEngine::Event::get_current()->get_keyCode();
    if (key == NuvraEngine::KeyCode::Return || key == NuvraEngine::KeyCode::Escape)
        SpawnPanelOpen = false;
}

void DevConsole::DrawResourcePanel()
{
    GUI::Box(Rect(20.0f, 375.0f, 350.0f, 120.0f), NewString(""));
    Hint(Rect(25.0f, 380.0f, 300.0f, 25.0f), "Resources");
    Hint(Rect(25.0f, 410.0f, 200.0f, 25.0f), "Name");
    ResourceName = GUI::TextField(Rect(250.0f, 410.0f, 50.0f, 25.0f), ResourceName, kResourceFieldLength);
    Hint(Rect(25.0f, 440.0f, 200.0f, 25.0f), "Amount");
    ResourceAmount = GUI::TextField(Rect(250.0f, 440.0f, 50.0f, 25.0f), ResourceAmount, kResourceFieldLength);
    if (GUI::Button(Rect(30.0f, 470.0f, 100.0f, 25.0f), NewString("Add")))
        ChangeResource(ResourceName, ResourceAmount, 1);
    if (GUI::Button(Rect(150.0f, 470.0f, 100.0f, 25.0f), NewString("Subtract")))
        ChangeResource(ResourceName, ResourceAmount, -1);
    Hint(Rect(25.0f, 500.0f, 200.0f, 100.0f), "Names: health keys power money meta");
    Hint(Rect(25.0f, 625.0f, 150.0f, 25.0f), "Room bonus");
    if (GUI::Button(Rect(200.0f, 625.0f, 50.0f, 25.0f), NewString(PanelToggle ? "Block" : "Allow")))
        BlockRoomBonus = PanelToggle;
}
} // namespace Game
