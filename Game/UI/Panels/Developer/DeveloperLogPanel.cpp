/*
 * Fills the developer log panel and the information labels. Populate, run from Start, copies the
 * overlay's entries into row objects, and each row keeps its message and stack trace, so a click
 * needs no look back at the overlay. The click finds the panel by name and passes both texts to
 * ShowPair. Reload clears the overlay's lists and replaces the panel, whose own Start fills it
 * again. The info label works apart from this: Refresh writes whatever InfoText builds for
 * infoKind.
 */
#include "Game/UI/Panels/Developer/DeveloperLogPanel.h"

#include "Game/Core/Registry/EntityRegistry.h"
#include "Game/Orchestration/Debug/DebugOverlay.h"
#include "Game/Run/Room.h"
#include "Game/Run/Rooms/RoomData.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Menus/MenuSupport.h"
#include "Game/UI/Panels/Developer/DeveloperNames.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Controls/KiteGrid.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/Platform/Profiler.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Game
{
namespace
{
using namespace MenuSupport;
using namespace DeveloperNames;
using Nuvra::Vorpex::NewString;
using NuvraEngine::GameObject;
using NuvraEngine::Obj;

// The toolkit's button has no target of its own: a row answers its own click.
void AddRows(DebugOverlay::EntryList* entries, Kite::KiteGrid* grid, GameObject* rowPrefab)
{
    // A null list gives no rows, the same as an empty one.
    for (int32_t i = 0; entries != nullptr && i < entries->GetCount(); ++i)
    {
        DebugOverlay::LogEntry* entry = (*entries)[i];
        auto* row = static_cast<GameObject*>(NuvraEngine::Object::Instantiate(rowPrefab));
        NuvraEngine::Transform* placed = Obj<GameObject>(row)->get_transform();
        // The parent goes first: the scale and position below are local, so they have to be set
        // relative to the grid.
        placed->set_parent(Obj<Kite::KiteGrid>(grid)->get_transform());
        placed->set_localScale(NuvraEngine::Vector3(1.0f, 1.0f, 1.0f));
        placed->set_localPosition(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
        // The prefab has to carry a DeveloperLogRow with its rowLabel assigned. The row shows only
        // the message; the stack trace waits in secondText for the click.
        DeveloperLogRow* parts = Obj<DeveloperLogRow>(row->GetComponent<DeveloperLogRow>()).operator->();
        parts->firstText = entry->message;
        parts->secondText = entry->stackTrace;
        Obj<UILabel>(parts->rowLabel)->set_text(entry->message);
    }
}

void Reposition(Kite::KiteGrid* grid)
{
    // Called after the rows are parented, so that the requested layout takes them in.
    Obj<Kite::KiteGrid> live(grid);
    live->set_enabled(true);
    live->set_RepositionNow(true);
}
} // namespace

// --- DeveloperLogRow --------------------------------------------------------------------

void DeveloperLogRow::OnClick()
{
    // A row holds no reference to its panel, so it looks it up by the name Reload creates it
    // under. The DeveloperLogPanel component has to sit on that panel's own object.
    Kite::ToolkitPanel* panel = Obj<Kite::ToolkitPanel>(FindAndActivatePanel(kDeveloperSubPanel)).operator->();
    Obj<DeveloperLogPanel>(panel->get_gameObject()->GetComponent<DeveloperLogPanel>())->ShowPair(firstText, secondText);
}

// --- DeveloperLogPanel ------------------------------------------------------------------

void DeveloperLogPanel::Reload()
{
    // Cleared before the reload line is logged, so the clearing cannot take that line with it, and
    // before the new panel is created, so its rows start from the emptied lists.
    Obj<DebugOverlay>(DebugOverlay::get_Instance())->ClearLog();
    NuvraEngine::Debug::Log(NewString(kReloadLine));
    UiManager* ui = Obj<UiManager>(UiManager::get_Instance()).operator->();
    ui->DestroyPanel(NewString(kDeveloperSubPanel), 1);
    ui->CreatePanel(NewString(kDeveloperSubPanel));
}

void DeveloperLogPanel::Populate()
{
    DebugOverlay* overlay = Obj<DebugOverlay>(DebugOverlay::get_Instance()).operator->();
    // Nothing here removes old rows, so a second call on the same panel would list the entries
    // twice; Reload makes a new panel instead.
    AddRows(overlay->LogLines, firstGrid, rowPrefab);
    AddRows(overlay->ErrorLines, secondGrid, rowPrefab);
    Reposition(firstGrid);
    Reposition(secondGrid);
}

void DeveloperLogPanel::ShowPair(System::String* first, System::String* second)
{
    NuvraEngine::Debug::Log(first);
    NuvraEngine::Debug::Log(second);
    Obj<UILabel>(detailLabel)->set_text(Text(Utf8(first) + kPairSeparator + Utf8(second)));
}

// --- DeveloperInfoLabel -----------------------------------------------------------------

float DeveloperInfoLabel::ScreenDiagonalInches(int32_t width, int32_t height, float dpi)
{
    // The negated comparison also catches a NaN dpi, which a test for dpi <= 0 would let through.
    if (!(dpi > 0.0f))
        return 0.0f;
    // For 1536 x 2048 at 264 dpi the sides are about 5.82 and 7.76 inches and the diagonal 9.697;
    // times ten that is 96.97, rounded to 97, and the result is 9.7.
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    // Tenths, halves to the even neighbour.
    return std::nearbyint(std::sqrt(w * w + h * h) * 10.0f) / 10.0f;
}

float DeveloperInfoLabel::ScreenDiagonalInches()
{
    return ScreenDiagonalInches(NuvraEngine::Screen::get_width(), NuvraEngine::Screen::get_height(),
                                NuvraEngine::Screen::get_dpi());
}

System::String* DeveloperInfoLabel::DiagonalText(int32_t width, int32_t height, float dpi)
{
    // A screen without a dpi would divide by zero.
    if (!(dpi > 0.0f))
        return Text(kNoDpiText);
    char number[32];
    // The value is already rounded to tenths, so the format only fixes its form: 10 prints as
    // 10.0.
    std::snprintf(number, sizeof number, "%.1f", static_cast<double>(ScreenDiagonalInches(width, height, dpi)));
    return Text(std::string(kDiagonalPrefix) + number + kDiagonalSuffix);
}

System::String* DeveloperInfoLabel::InfoText()
{
    std::string text;
    switch (infoKind)
    {
    case 0:
        // The shift divides by 1048576 and drops the remainder: 52953088, which is 50.5 MiB, shows
        // as 50.
        text = kHeapPrefix + std::to_string(NuvraEngine::Profiler::get_usedHeapSize() >> 20) + kHeapSuffix;
        break;
    case 1:
        return DiagonalText(NuvraEngine::Screen::get_width(), NuvraEngine::Screen::get_height(),
                            NuvraEngine::Screen::get_dpi());
    case 2:
        text = std::string(DebugOverlay::IsVisible() ? kOverlayOnText : kOverlayOffText) + kOverlaySuffix;
        break;
    case 3:
    {
        EntityRegistry* registry = EntityRegistry::get_Instance();
        // Each link is checked before the next is followed, so a missing registry, room or room
        // data all end in the no-room text.
        Room* room = Obj<EntityRegistry>(registry) ? registry->get_CurrentRoom() : nullptr;
        RoomData* data = Obj<Room>(room) ? room->get_Data() : nullptr;
        text = data != nullptr ? kRoomPrefix + Utf8(data->PrefabName) : kNoRoomText;
        break;
    }
    default:
        text = kDefaultText;
        break;
    }
    return Text(text);
}

void DeveloperInfoLabel::Refresh()
{
    // The text is a snapshot: it is built once per call, and a later change of heap, screen or
    // room shows only after another Refresh.
    Obj<UILabel> live(label);
    live->set_text(InfoText());
    live->RequestUpdate();
}
} // namespace Game

// The two texts are left out of serialization, since AddRows fills them in on each row it makes.
VORPEX_BEGIN_CLASS(Game::DeveloperLogRow, "Game", "DeveloperLogRow", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(firstText, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(secondText, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(rowLabel, kFieldPublic)
    VORPEX_FIELD(rowButton, kFieldPublic)
    VORPEX_METHOD(OnClick)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DeveloperLogPanel, "Game", "DeveloperLogPanel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(detailLabel, kFieldPublic)
    VORPEX_FIELD(secondGrid, kFieldPublic)
    VORPEX_FIELD(secondTarget, kFieldPublic)
    VORPEX_FIELD(firstGrid, kFieldPublic)
    VORPEX_FIELD(firstTarget, kFieldPublic)
    VORPEX_FIELD(rowPrefab, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Populate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::DeveloperInfoLabel, "Game", "DeveloperInfoLabel", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(label, kFieldPublic)
    VORPEX_FIELD(infoKind, kFieldPublic)
    VORPEX_METHOD_EX("Start", &Self::Begin, kMethodPublic)
    VORPEX_METHOD(Refresh)
VORPEX_END_CLASS()
