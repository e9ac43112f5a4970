// The curtain, the message box and the confirm panel in the running player:
// the main scene's curtain is the UI manager's and closes and opens through
// the flow's drawer calls and the developer keys; every curtain the game's
// content holds can finish a close; the confirm panel loads through the
// level data store with its buttons and label wired.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Orchestration/Debug/DevConsole.h"
#include "Game/Run/LevelDatabase.h"
#include "Game/UI/Manager/ConfirmDialog.h"
#include "Game/UI/Manager/MessageBox.h"
#include "Game/UI/Manager/SlidingPanel.h"
#include "Game/UI/Manager/UiManager.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Kits/Kite/Controls/KiteButton.h"
#include "Kits/Kite/Events/EventDelegate.h"
#include "Kits/Kite/ToolkitPanel.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Classes/Headless/ReplayFile.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::GameObject;
using NuvraEngine::Object;
using Nuvra::Vorpex::NewString;

class CurtainMainSceneTest : public GameContentArenaTest<CurtainMainSceneTest>
{
public:
    static constexpr const char* kBundleName = "curtain-main";
};

void FeedKey(GameArena& arena, const char* key, bool down)
{
    const std::string line = std::string(R"({"frame": 0, "event": "key", "key": ")") + key + R"(", "down": )" +
                             (down ? "true}" : "false}");
    for (const Nuvra::ReplayEvent& event : Nuvra::ParseReplayText(line).m_Events)
        arena.Feed(event);
}

void PressKey(GameArena& arena, const char* key)
{
    FeedKey(arena, key, true);
    arena.StepFrames(1);
    FeedKey(arena, key, false);
    arena.StepFrames(1);
}

int s_Confirmed = 0;
void CountConfirm(System::Object*)
{
    ++s_Confirmed;
}

void CurtainScenario(GameArena& arena)
{
    arena.StepFrames(2);
    UiManager* ui = UiManager::get_Instance();
    arena.Expect(Object::op_Implicit(ui), "the main scene's UI manager");
    if (!Object::op_Implicit(ui))
        return;
    SlidingPanel* curtain = ui->slidingPanel;
    arena.Expect(Object::op_Implicit(curtain) && Object::op_Implicit(ui->messageBox), "its curtain and message box");
    if (!Object::op_Implicit(curtain))
        return;
    arena.Expect(curtain->position == 1.0f && !curtain->IsMoving(), "the curtain starts open and still");
    arena.Expect(!ui->messageBox->get_gameObject()->get_activeSelf(), "the message box starts hidden");

    // The flow closes the drawer and waits on it, then opens it again.
    NuvraEngine::Coroutine* closing = GetUiServices().HideDrawerAndRunClosing();
    arena.Expect(closing != nullptr && curtain->position == -1.0f, "a close from the open side");
    arena.Expect(!ui->TryStartScreenTransition(-1.0f), "no screen change while it moves");
    arena.StepFrames(40);
    arena.Expect(curtain->IsClosed(), "closed within its scene speed");
    const NuvraEngine::Vector3 rest = curtain->anchorRest->get_position();
    const NuvraEngine::Vector3 sheet = curtain->movedObject->get_transform()->get_position();
    arena.Expect(sheet.x == rest.x && sheet.y == rest.y, "the sheet over the screen at the middle anchor");
    GetUiServices().ShowDrawer(false);
    arena.Expect(ui->screenOverlay->get_Alpha() > 0.9f, "an open darkens the screen");
    arena.StepFrames(45);
    arena.Expect(curtain->position == 1.0f && ui->screenOverlay->get_Alpha() == 0.0f, "open and clear again");

    // The developer keys act only while the console's switch is on.
    DevConsole* console = DevConsole::get_Instance();
    PressKey(arena, "f5");
    arena.Expect(curtain->target == 1.0f, "F5 without the switch does nothing");
    console->CheatsEnabled = true;
    PressKey(arena, "f5");
    arena.Expect(curtain->target == 0.0f, "F5 closes");
    arena.StepFrames(40);
    PressKey(arena, "f8");
    arena.Expect(curtain->target == 1.0f && curtain->IsMoving(), "F8 opens");
    console->CheatsEnabled = false;
    arena.StepFrames(60);

    // The confirm panel, as every confirmation opens it.
    Kite::ToolkitPanel* panel = ui->GetOrCreatePanel(NewString("Confirm"));
    arena.Expect(Object::op_Implicit(panel), "the confirm panel from the data store");
    if (!Object::op_Implicit(panel))
        return;
    ConfirmDialog* dialog = panel->get_gameObject()->GetComponent<ConfirmDialog>();
    arena.Expect(Object::op_Implicit(dialog) && Object::op_Implicit(dialog->yesButton) &&
                     Object::op_Implicit(dialog->noButton) && Object::op_Implicit(dialog->messageLabel) &&
                     dialog->yesButton != dialog->noButton,
                 "its dialog with two buttons and a label");
    if (!Object::op_Implicit(dialog))
        return;
    arena.Expect(ui->IsModalPanel(panel->get_gameObject()), "on the modal stack");
    dialog->messageLabel->SetText(NewString("Quit the run?"));
    arena.Expect(Utf8(dialog->messageLabel->get_text()) == "Quit the run?", "the question in the label");
    s_Confirmed = 0;
    Kite::EventDelegate::Add(dialog->yesButton->onClick, &CountConfirm, nullptr);
    dialog->noButton->OnClick();
    arena.Expect(s_Confirmed == 0, "the no button runs only its own list");
    dialog->yesButton->OnClick();
    arena.Expect(s_Confirmed == 1, "the yes button runs the appended binding");
}

TEST_F(CurtainMainSceneTest, TheMainScenesCurtainMessageBoxAndConfirmPanelAnswer)
{
    const ArenaRun run = Run(&CurtainScenario);
    EXPECT_EQ(run.m_ExitCode, 0);
    EXPECT_EQ(ErrorsAfterStartUp(run), std::vector<std::string>{});
}

// A curtain hidden without the instant flag moves at its close speed; at 0
// or below it never arrives and whoever waits on its close waits for ever.
TEST(CurtainContent, EveryCurtainOfTheGamesContentCanFinishAClose)
{
    int curtains = 0;
    std::vector<std::string> stuck;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(NUVRA_GAME_CONTENT))
    {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream file(entry.path());
        const nlohmann::json document = nlohmann::json::parse(file, nullptr, /*allow_exceptions*/ false);
        if (document.is_discarded())
            continue;
        // Every component anywhere in the document, scene or prefab.
        std::vector<const nlohmann::json*> pending{&document};
        while (!pending.empty())
        {
            const nlohmann::json* node = pending.back();
            pending.pop_back();
            if (node->is_object() && node->value("script", "") == "Game.SlidingPanel")
            {
                ++curtains;
                const nlohmann::json fields = node->value("fields", nlohmann::json::object());
                const double closeSpeed = fields.value("closeSpeed", 0.0);
                if (!(closeSpeed > 0.0))
                    stuck.push_back(entry.path().filename().string() + " " + node->value("id", "?"));
            }
            if (node->is_structured())
                for (const nlohmann::json& child : *node)
                    pending.push_back(&child);
        }
    }
    EXPECT_GE(curtains, 1) << "the main scene's curtain was not found";
    EXPECT_EQ(stuck, std::vector<std::string>{});
}
} // namespace
} // namespace Game::Testing
