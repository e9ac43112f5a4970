// The log console in the running scene: hidden until its key, then every
// collected message drawn in its severity's colour (errors and exceptions
// with their stack traces in a second red label, warnings alone in
// yellow), repeats folded on request, entries kept while hidden, Clear and
// Send emptying the list, the mail reaching a server on 127.0.0.1 with the
// type names and separators, and one rendered frame of the open window.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Remap/RemapArena.h"
#include "Tests/Support/Game/LoopbackSmtpServer.h"
#include "Tests/Support/PngFileReading.h"

#include "Game/World/DevTools/LogConsoleWindow.h"
#include "Game/World/DevTools/LogMail.h"
#include "Game/World/DevTools/TweenTestButtons.h"
#include "Game/UI/Panels/RelayedPanel.h"
#include "Kits/Kite/Tweens/KiteTweener.h"
#include "Game/Combat/DevLink/DebugLinkHost.h"
#include "Game/Presentation/Tween/TweenPreset.h"
#include "ScriptingAPI/Core/SceneManager.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Platform/Screen.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace Game::Testing
{
namespace
{
using NuvraEngine::LogType;
using Nuvra::Vorpex::NewString;

// Drives the log console inside a running arena and checks it from outside. Display, Send,
// DeveloperScene and Picture run within the arena and write what they observe as Trace lines; the
// TEST_F bodies start them through Run or RunRendered, check the exit code and compare the
// collected lines. Labels turns the drawn controls into one line of text and colour names, so a
// whole window is compared as one string. A plain function is handed to the arena, so the mail
// folder reaches Send through a static set before the run. The last test also decodes the captured
// picture and counts coloured pixels.
class LogConsoleWindowArenaTest : public CoreArenaTest
{
};

// Compares the floats exactly and ignores alpha, so a shade that is off by the smallest step is
// reported as "other". The yellow is 235/255 and 4/255 in its green and blue parts.
const char* ColourName(const float* c)
{
    if (c[0] == 1.0f && c[1] == 0.0f && c[2] == 0.0f)
        return "red";
    if (c[0] == 1.0f && c[1] == 0.92156863f && c[2] == 0.015686275f)
        return "yellow";
    if (c[0] == 1.0f && c[1] == 1.0f && c[2] == 1.0f)
        return "white";
    return "other";
}

// The drawn texts with their colours, the window's title and controls left out.
std::string Labels(const RemapArena& gui)
{
    std::string text;
    for (const DrawnControl& drawn : gui.Drawn())
    {
        // Filtering goes by text alone, so a test message must not be worded like one of these
        // controls or it would vanish from the result.
        if (drawn.m_Text == "Log console" || drawn.m_Text == "Clear" || drawn.m_Text == "Send" ||
            drawn.m_Text == "Collapse")
            continue;
        // Two drawn entries come out as "same white | careful yellow", in drawing order.
        text += (text.empty() ? "" : " | ") + drawn.m_Text + " " + ColourName(drawn.m_ContentColor);
    }
    return text.empty() ? "nothing" : text;
}

// Hands the message straight to the console rather than through the engine's log, so the test
// chooses the stack trace and severity itself.
void Log(LogConsoleWindow* console, const char* message, const char* trace, LogType type)
{
    console->HandleLog(NewString(message), NewString(trace), type);
}

// The key is held for one frame and released for another, so each call is one complete press and
// the next call starts from a released key.
void PressToggle(RemapArena& gui)
{
    gui.Key("`", true);
    gui.Frame();
    gui.Key("`", false);
    gui.Frame();
}

LogConsoleWindow* MakeConsole(RemapArena& gui)
{
    LogConsoleWindow* console =
        NuvraEngine::GameObject::New(NewString("Log console"))->AddComponent<LogConsoleWindow>();
    // The frame comes before the clearing, so whatever the console collected while starting up is
    // dropped and the tests count from an empty list.
    gui.Frame();
    console->entries->Clear();
    return console;
}

void Display(GameArena& arena)
{
    RemapArena gui(arena);
    LogConsoleWindow* console = MakeConsole(gui);
    // Three equal messages, a different one, then the first text again: folding joins only
    // neighbours, so the expected collapsed line still has "same" on both sides of "other".
    Log(console, "same", "", LogType::Log);
    Log(console, "same", "", LogType::Log);
    Log(console, "same", "", LogType::Log);
    Log(console, "other", "", LogType::Log);
    Log(console, "same", "", LogType::Log);
    Log(console, "careful", "at Warn()", LogType::Warning);
    Log(console, "boom", "at Throw()", LogType::Exception);
    Log(console, "bad", "at Fail()", LogType::Error);
    Log(console, "checked", "at Check()", LogType::Assert);
    // A frame with the window still closed, to show that collecting messages alone draws no label.
    gui.Frame();
    Trace("hidden: %s", Labels(gui).c_str());
    PressToggle(gui);
    Trace("shown: %s", Labels(gui).c_str());
    console->collapse = true;
    gui.Frame();
    Trace("collapsed: %s", Labels(gui).c_str());

    // Hidden again by the second press; the engine's messages keep coming in.
    PressToggle(gui);
    // The message below goes through the engine's own log, so the difference in count shows that
    // the hidden console still receives it; exactly one more entry is expected.
    const int32_t before = console->entries->GetCount();
    NuvraEngine::Debug::Log(NewString("while hidden"));
    gui.Frame();
    Trace("hidden again: %s; entries %d more, last %s", Labels(gui).c_str(), console->entries->GetCount() - before,
          Utf8((*console->entries)[console->entries->GetCount() - 1].message).c_str());

    // The window is hidden at this point and Clear can be clicked only while it is drawn, so a
    // third press opens it first.
    PressToggle(gui);
    Trace("clear drawn %d", gui.Click("Clear") ? 1 : 0);
    gui.Frame();
    Trace("after clear: %d entries", console->entries->GetCount());
}

TEST_F(LogConsoleWindowArenaTest, MessagesShowInTheirColoursFoldOnRequestAndKeepComingWhileHidden)
{
    const ArenaRun run = Run(&Display);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The size has to be asserted before the lines are indexed; a run that stopped early would
    // otherwise be read past its end.
    ASSERT_EQ(run.m_Trace.size(), 6u) << ::testing::PrintToString(run.m_Trace);
    // Cuts the leading token off a trace line, up to and including the first space: "4 drawn on"
    // becomes "drawn on". A line without a space stays whole, because npos + 1 wraps to 0.
    auto line = [&](size_t i) { return run.m_Trace[i].substr(run.m_Trace[i].find(' ') + 1); };
    EXPECT_EQ(line(0), "hidden: nothing");
    // The warning and the assert were logged with stack traces too, yet neither trace is expected
    // here; only the exception and the error get a second label.
    EXPECT_EQ(line(1), "shown: same white | same white | same white | other white | same white | careful yellow | "
                       "boom red | at Throw() red | bad red | at Fail() red | checked white");
    EXPECT_EQ(line(2), "collapsed: same white | other white | same white | careful yellow | boom red | at Throw() red | "
                       "bad red | at Fail() red | checked white");
    EXPECT_EQ(line(3), "hidden again: nothing; entries 1 more, last while hidden");
    EXPECT_EQ(line(4), "clear drawn 1");
    EXPECT_EQ(line(5), "after clear: 0 entries");
}

// Set by the test before Run, because Send receives nothing but the arena.
std::string s_MailFolder;

// The mail text with its line ends shown, so it fits on one trace line.
std::string ShownLineEnds(const std::string& text)
{
    std::string shown;
    // Each line-end character becomes two visible ones, so "a", CR, LF, "b" is shown in six
    // characters.
    for (const char c : text)
        shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return shown;
}

// Frames until the console has collected a message starting with the text
// (the mail's result comes back as a log line), bounded.
bool FramesUntilLogged(RemapArena& gui, LogConsoleWindow* console, const std::string& start)
{
    // A thousand rounds with a sleep of 10 ms give the mail at least ten seconds, in step with the
    // timeoutSeconds that Send sets. The frames have to keep running, as the wait is for an entry
    // in the console's list.
    for (int frame = 0; frame < 1000; ++frame)
    {
        // The whole list is searched in each round, since other messages may arrive before or
        // after the awaited one. The rfind from position 0 is a prefix test.
        for (int32_t i = 0; i < console->entries->GetCount(); ++i)
            if (Utf8((*console->entries)[i].message).rfind(start, 0) == 0)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        gui.Frame();
    }
    return false;
}

void Send(GameArena& arena)
{
    RemapArena gui(arena);
    LogConsoleWindow* console = MakeConsole(gui);
    PressToggle(gui);
    // A reference to the shared settings, so the assignments below are what the console sees at
    // its next Send.
    LogMailSettings& settings = GetLogMailSettings();

    // Empty list: nothing goes, whatever the settings.
    console->entries->Clear();
    gui.Click("Send");
    gui.Frame();
    // One entry is expected although the list was emptied: the refusal is itself logged and
    // collected.
    Trace("empty: %d entries, %s", console->entries->GetCount(),
          console->entries->GetCount() > 0 ? Utf8((*console->entries)[0].message).c_str() : "-");

    // Without an account the mail cannot go, so the list stays.
    settings = LogMailSettings();
    console->entries->Clear();
    Log(console, "kept", "", LogType::Log);
    gui.Click("Send");
    gui.Frame();
    // The expected count is 2, the kept message plus one more collected after the click; reading
    // the first entry shows that the original was not dropped.
    Trace("no account: %d entries, first %s", console->entries->GetCount(),
          Utf8((*console->entries)[0].message).c_str());

    // Started only now, so the two refused sends above have no server to reach. It has to live
    // until the session has been read, and its port and certificate path feed the settings.
    LoopbackSmtpServer server(s_MailFolder);
    settings.host = "127.0.0.1";
    settings.port = server.GetPort();
    settings.account = "dev@example.test";
    settings.password = "pass-7f3a";
    settings.senderName = "Nuvra";
    settings.trustedCertificates = server.GetCertificatePath();
    settings.timeoutSeconds = 10;
    console->entries->Clear();
    Log(console, "first", "at Start()", LogType::Log);
    Log(console, "careful", "at Warn()", LogType::Warning);
    Log(console, "boom", "at Throw()", LogType::Exception);
    gui.Frame();
    gui.Click("Send");
    gui.Frame();
    // Counted before waiting for the result, because the result line becomes an entry of its own
    // and the list would no longer be empty.
    Trace("sent: %d entries", console->entries->GetCount());
    // The logged result is awaited first, with frames running; only then is the server's record of
    // the session collected.
    const bool logged = FramesUntilLogged(gui, console, "Log console: log mailed to dev@example.test");
    const LoopbackSmtpServer::Session session = server.WaitForSession();
    // The first empty line divides headers from body, and the + 4 below steps over its two CRLF
    // pairs. The npos case is tested first because adding 4 to npos would wrap to a small offset.
    const size_t body = session.message.find("\r\n\r\n");
    // The subject is expected to carry the first entry's message, "first".
    Trace("result logged %d; subject %d; body %s", logged ? 1 : 0,
          session.message.find("Subject: Log console: first\r\n") != std::string::npos ? 1 : 0,
          body == std::string::npos ? "none" : ShownLineEnds(session.message.substr(body + 4)).c_str());
    // Puts the defaults back, so the shared settings do not keep pointing at a server that ends
    // with this function.
    settings = LogMailSettings();
}

TEST_F(LogConsoleWindowArenaTest, SendMailsTheListOnceAndEmptiesIt)
{
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("nuvra-log-console-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    s_MailFolder = folder.string();
    const ArenaRun run = Run(&Send);
    // Removed before the assertions, since a failing ASSERT leaves the test at once and the folder
    // would stay behind.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 4u) << ::testing::PrintToString(run.m_Trace);
    auto line = [&](size_t i) { return run.m_Trace[i].substr(run.m_Trace[i].find(' ') + 1); };
    EXPECT_EQ(line(0), "empty: 1 entries, Log console: the list is empty, nothing to mail");
    EXPECT_EQ(line(1), "no account: 2 entries, first kept");
    EXPECT_EQ(line(2), "sent: 0 entries");
    // Each entry is its type, its message and, where included, its trace. The plain log's "at
    // Start()" is left out, while the warning's trace is mailed even though the window does not
    // draw it. In the raw string the backslashes are literal, matching ShownLineEnds.
    EXPECT_EQ(line(3), R"(result logged 1; subject 1; body Log\r\nfirst\r\nWarning\r\ncareful\r\nat Warn()\r\n)"
                       R"(Exception\r\nboom\r\nat Throw()\r\n\r\n)");
}

// The engine's default skin writes labels in black; the picture's labels
// are lightened once so the severity colours, which tint the text, show.
class LightLabels : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LightLabels, NuvraEngine::ScriptBehaviour)
public:
    // The same white is written at each call, so repeating it changes nothing further. White text
    // takes on the tint fully, while black text would stay black under any tint.
    void OnGUI() { NuvraEngine::GUI::get_skin()->get_label()->get_normal()->set_textColor(NuvraEngine::Color(1, 1, 1, 1)); }
};
} // namespace
} // namespace Game::Testing

// Placed at global scope with the full class name. The unnamed namespace does not get in the way,
// as its members can be named through the enclosing namespace within the same source file.
VORPEX_BEGIN_CLASS(Game::Testing::LightLabels, "Tests", "LightLabels", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_METHOD(OnGUI)
VORPEX_END_CLASS()

namespace Game::Testing
{
namespace
{
// Given to RunRendered as its registration step. It registers the usual arena scripts itself and
// then adds LightLabels, which Picture attaches to the camera object.
void RegisterLightLabels()
{
    RegisterArenaScripts();
    LightLabels::VorpexClass();
}

// The developer scene: a second console collecting the engine's messages,
// the tween buttons on an object with both of their presets, and the debug
// link, which with the console's switch off opens nothing; and the panel
// relay between two panels.
void DeveloperScene(GameArena& arena)
{
    NuvraEngine::SceneManagement::SceneManager::LoadScene(NewString("DevTools"));
    // The lookups below wait until the load has had two frames. The object names must match those
    // in the DevTools scene.
    arena.StepFrames(2);
    auto* console = NuvraEngine::GameObject::Find(NewString("Log Console"))->GetComponent<LogConsoleWindow>();
    NuvraEngine::Debug::Log(NewString("in the developer scene"));
    // The newest entry is read rather than the first, since loading the scene may have logged
    // messages of its own.
    const int32_t count = console->entries->GetCount();
    Trace("console collects: %s", count > 0 ? Utf8((*console->entries)[count - 1].message).c_str() : "nothing");
    NuvraEngine::GameObject* target = NuvraEngine::GameObject::Find(NewString("Tween Test Target"));
    auto* buttons = target->GetComponent<TweenTestButtons>();
    Trace("buttons on their target %d; presets %d %d", buttons->target == target ? 1 : 0,
          TweenPreset::Find(target, NewString(TweenTestButtons::kFirstTween)) != nullptr ? 1 : 0,
          TweenPreset::Find(target, NewString(TweenTestButtons::kSecondTween)) != nullptr ? 1 : 0);
    auto* link = NuvraEngine::GameObject::Find(NewString("Debug Link"))->GetComponent<DebugLinkHost>();
    // A null broadcaster is what counts as discovery not started.
    Trace("link is the host %d; discovery started %d", DebugLinkHost::get_Instance() == link ? 1 : 0,
          link->broadcaster != nullptr ? 1 : 0);

    // The relay's operations reached by name, as animation events and
    // button bindings reach them.
    NuvraEngine::GameObject* relay = NuvraEngine::GameObject::Find(NewString("Panel Relay"));
    auto* first = NuvraEngine::GameObject::Find(NewString("Relayed Panel A"))->GetComponent<RelayedPanel>();
    auto* second = NuvraEngine::GameObject::Find(NewString("Relayed Panel B"))->GetComponent<RelayedPanel>();
    for (const char* message : {"ResetFirst", "HideSecondObject"})
        relay->SendMessage(NewString(message));
    // The expected 0 and 3 show that ResetFirst touched the first panel alone; a reset reaching
    // both would give 0 twice. Companion 0 is the effect of HideSecondObject.
    Trace("relay: first %d second %d companion %d", first->counter, second->counter,
          second->companion->get_activeSelf() ? 1 : 0);
    for (const char* message : {"ShowSecondObject", "PlaySecondTween"})
        relay->SendMessage(NewString(message));
    // The companion was inactive one trace earlier, so the 1 expected here comes from
    // ShowSecondObject.
    Trace("relay: companion %d tween playing %d", second->companion->get_activeSelf() ? 1 : 0,
          second->tween->get_enabled() ? 1 : 0);
}

TEST_F(LogConsoleWindowArenaTest, TheDeveloperSceneHoldsAConsoleTheTweenButtonsAndAnIdleLink)
{
    const ArenaRun run = Run(&DeveloperScene);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    ASSERT_EQ(run.m_Trace.size(), 5u) << ::testing::PrintToString(run.m_Trace);
    auto line = [&](size_t i) { return run.m_Trace[i].substr(run.m_Trace[i].find(' ') + 1); };
    EXPECT_EQ(line(0), "console collects: in the developer scene");
    EXPECT_EQ(line(1), "buttons on their target 1; presets 1 1");
    EXPECT_EQ(line(2), "link is the host 1; discovery started 0");
    EXPECT_EQ(line(3), "relay: first 0 second 3 companion 0");
    EXPECT_EQ(line(4), "relay: companion 1 tween playing 1");
}

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Used both for writing the capture in the arena and for decoding it in the test, so the two
// cannot drift apart. The picture is not deleted afterwards.
std::string ConsoleFramePath()
{
    return std::string(NUVRA_GAME_TEST_ROOT) + "/LogConsoleWindow.png";
}

void Picture(GameArena& arena)
{
    NuvraEngine::GameObject* eye = NuvraEngine::GameObject::New(NewString("Eye"));
    NuvraEngine::Camera* camera = eye->AddComponent<NuvraEngine::Camera>();
    // A plain black background, so red or yellow pixels in the picture can come only from the
    // window.
    camera->set_clearFlags(NuvraEngine::CameraClearFlags::SolidColor);
    camera->set_backgroundColor(NuvraEngine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    eye->AddComponent<LightLabels>();
    LogConsoleWindow* console =
        NuvraEngine::GameObject::New(NewString("Log console"))->AddComponent<LogConsoleWindow>();
    arena.StepFrames(1);
    console->entries->Clear();
    Log(console, "Loaded the level", "", LogType::Log);
    Log(console, "Loaded the level", "", LogType::Log);
    Log(console, "Low on memory", "", LogType::Warning);
    Log(console, "NullReferenceException: the target is gone", "at Enemy.Update()", LogType::Exception);
    console->collapse = true;
    // Set directly, as this scene has no RemapArena to press the key with. Two frames then run
    // before the capture.
    console->visible = true;
    arena.StepFrames(2);
    arena.CaptureFrame(ConsoleFramePath());
    Trace("drawn on %d x %d", NuvraEngine::Screen::get_width(), NuvraEngine::Screen::get_height());
}

// Pixels of the colour in the band of rows (top-left origin).
int CountPixels(const Nuvra::Testing::DecodedPNG& png, int top, int bottom, bool (*is)(const uint8_t*))
{
    int count = 0;
    // Rows are counted from the top, with bottom excluded, but At takes them from the bottom: at
    // height 768, y = 0 reads row 767.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < png.m_Width; ++x)
            count += is(png.At(x, png.m_Height - 1 - y)) ? 1 : 0;
    return count;
}

TEST_F(LogConsoleWindowArenaTest, TheOpenWindowIsRenderedWithItsRedException)
{
    const ArenaRun run = GameArena::RunRendered(s_Bundle->GetPath(), &Picture, kWidth, kHeight, &RegisterLightLabels);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    // The line is compared whole here, including the leading token that the other tests cut off.
    ASSERT_EQ(run.m_Trace, std::vector<std::string>{"4 drawn on 1024 x 768"});
    Nuvra::Testing::DecodedPNG png;
    ASSERT_TRUE(Nuvra::Testing::DecodePNGFile(ConsoleFramePath(), png)) << ConsoleFramePath();
    ASSERT_EQ(png.m_Width, kWidth);
    // The limits leave room for text edges blended into a dark background. The severity yellow,
    // about (255, 235, 4), cannot pass as red because its green is far above 90.
    auto red = [](const uint8_t* p) { return p[0] > 150 && p[1] < 90 && p[2] < 90; };
    auto yellow = [](const uint8_t* p) { return p[0] > 150 && p[1] > 130 && p[2] < 90; };
    // The window's messages sit in its upper part; its lower half holds none.
    EXPECT_GT(CountPixels(png, 0, kHeight / 2, red), 0);
    EXPECT_GT(CountPixels(png, 0, kHeight / 2, yellow), 0);
    // Finding no red below the middle also catches a picture read upside down, where the exception
    // would land in the lower half.
    EXPECT_EQ(CountPixels(png, kHeight / 2, kHeight - 40, red), 0);
}
} // namespace
} // namespace Game::Testing
