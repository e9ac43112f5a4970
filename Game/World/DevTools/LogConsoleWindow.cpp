#include "Game/World/DevTools/LogConsoleWindow.h"

#include "Game/World/DevTools/LogMail.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Platform/Screen.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
using NuvraEngine::LogType;
using Nuvra::Vorpex::NewString;

const NuvraEngine::Color kRed(1.0f, 0.0f, 0.0f, 1.0f);
const NuvraEngine::Color kYellow(1.0f, 0.92156863f, 0.015686275f, 1.0f);
const NuvraEngine::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// One delivery at a time for every console of the process: the mail's
// thread outlives no console that could take its result, and a second
// send waits for the first.
LogMailSender& Mailer()
{
    static LogMailSender sender;
    return sender;
}

std::string Utf8(System::String* text)
{
    return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : "";
}

const char* TypeName(LogType type)
{
    switch (type)
    {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "Log";
}

bool SameMessage(System::String* a, System::String* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->GetLength() == b->GetLength() &&
           std::char_traits<char16_t>::compare(a->GetChars(), b->GetChars(), static_cast<size_t>(a->GetLength())) == 0;
}
} // namespace

void LogConsoleWindow::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    toggleKey = static_cast<NuvraEngine::KeyCode>(kDefaultToggleKey);
    entries = Nuvra::Vorpex::New<System::Collections::Generic::List<LogConsoleEntry>>();
    clearLabel = NuvraEngine::GUIContent::New(NewString("Clear"), NewString("Clear the list"));
    sendLabel = NuvraEngine::GUIContent::New(NewString("Send"), NewString("Mail the list"));
    collapseLabel = NuvraEngine::GUIContent::New(NewString("Collapse"), NewString("Fold repeated messages"));
}

void LogConsoleWindow::OnEnable()
{
    logHandler = Nuvra::Vorpex::NewDelegate(
        NuvraEngine::Application::LogCallback::VorpexClass(), this,
        VorpexClass()->FindMethod("HandleLog", 3, Nuvra::Vorpex::kFindMethodInstanceOnly));
    NuvraEngine::Application::add_logMessageReceived(static_cast<NuvraEngine::Application::LogCallback*>(logHandler));
}

void LogConsoleWindow::OnDisable()
{
    if (logHandler == nullptr)
        return;
    NuvraEngine::Application::remove_logMessageReceived(
        static_cast<NuvraEngine::Application::LogCallback*>(logHandler));
    logHandler = nullptr;
}

void LogConsoleWindow::HandleLog(System::String* message, System::String* stackTrace, LogType type)
{
    LogConsoleEntry entry;
    entry.message = message;
    entry.stackTrace = stackTrace;
    entry.type = type;
    entries->Add(entry);
}

void LogConsoleWindow::Update()
{
    if (NuvraEngine::Input::GetKeyDown(toggleKey))
        visible = !visible;
    if (std::optional<std::string> result = Mailer().TakeResult())
        NuvraEngine::Debug::Log(NewString(result->c_str()));
}

void LogConsoleWindow::OnGUI()
{
    if (!visible)
        return;
    const NuvraEngine::Vector3 scale(static_cast<float>(NuvraEngine::Screen::get_width()) / referenceSize.x,
                                     static_cast<float>(NuvraEngine::Screen::get_height()) / referenceSize.y, 1.0f);
    NuvraEngine::GUI::set_matrix(NuvraEngine::Matrix4x4::TRS(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f),
                                                             NuvraEngine::Quaternion::get_identity(), scale));
    auto* draw = static_cast<NuvraEngine::GUI::WindowFunction*>(Nuvra::Vorpex::NewDelegate(
        NuvraEngine::GUI::WindowFunction::VorpexClass(), this,
        VorpexClass()->FindMethod("DrawWindow", 1, Nuvra::Vorpex::kFindMethodInstanceOnly)));
    NuvraEngine::GUILayout::Window(kWindowId, NuvraEngine::Rect(0.0f, 0.0f, referenceSize.x, referenceSize.y), draw,
                                   NewString(kTitle), nullptr);
}

void LogConsoleWindow::DrawWindow(int32_t windowId)
{
    using NuvraEngine::GUI;
    using NuvraEngine::GUILayout;
    scrollPosition = GUILayout::BeginScrollArea(scrollPosition, nullptr);
    for (int32_t i = 0; i < entries->GetCount(); ++i)
    {
        // A copy: a label that logs adds an entry, which may move the list's storage.
        const LogConsoleEntry entry = (*entries)[i];
        if (collapse && i > 0 && SameMessage(entry.message, (*entries)[i - 1].message))
            continue;
        if (entry.type == LogType::Error || entry.type == LogType::Exception)
        {
            GUI::set_contentColor(kRed);
            GUILayout::Label(entry.message, nullptr);
            GUILayout::Label(entry.stackTrace, nullptr);
            continue;
        }
        GUI::set_contentColor(entry.type == LogType::Warning ? kYellow : kWhite);
        GUILayout::Label(entry.message, nullptr);
    }
    GUI::set_contentColor(kWhite);
    GUILayout::EndScrollArea();

    GUILayout::BeginHorizontal(nullptr);
    if (GUILayout::Button(clearLabel, nullptr))
        entries->Clear();
    if (GUILayout::Button(sendLabel, nullptr) && SendLog())
        entries->Clear();
    collapse = GUILayout::Toggle(collapse, collapseLabel, GUILayout::Options({GUILayout::ExpandWidth(false)}));
    GUILayout::EndHorizontal();
    GUI::DragWindow(NuvraEngine::Rect(0.0f, 0.0f, 10000.0f, 20.0f));
}

std::string LogConsoleWindow::MailSubject()
{
    return std::string(kSubjectPrefix) + (entries->GetCount() > 0 ? Utf8((*entries)[0].message) : "");
}

std::string LogConsoleWindow::MailBody()
{
    std::string body;
    for (int32_t i = 0; i < entries->GetCount(); ++i)
    {
        const LogConsoleEntry& entry = (*entries)[i];
        body += std::string(TypeName(entry.type)) + kSeparator;
        body += Utf8(entry.message) + kSeparator;
        if (entry.type == LogType::Error || entry.type == LogType::Warning || entry.type == LogType::Exception)
            body += Utf8(entry.stackTrace) + kSeparator;
    }
    return body;
}

bool LogConsoleWindow::SendLog()
{
    // The subject needs the first entry: an empty list sends nothing.
    if (entries->GetCount() == 0)
    {
        NuvraEngine::Debug::Log(NewString("Log console: the list is empty, nothing to mail"));
        return false;
    }
    const LogMailSettings& settings = GetLogMailSettings();
    if (!settings.IsComplete())
    {
        NuvraEngine::Debug::LogWarning(NewString("Log console: no mail host or account is set, the log stays"));
        return false;
    }
    LogMail mail{MailSubject(), MailBody()};
    if (!Mailer().Start(settings, std::move(mail)))
    {
        NuvraEngine::Debug::LogWarning(NewString("Log console: a log mail is still being sent, the log stays"));
        return false;
    }
    return true;
}
} // namespace Game

VORPEX_BEGIN_VALUE_TYPE(Game::LogConsoleEntry, "Game", "LogConsoleEntry", NuvraEngine::kGameScriptImageName,
                        kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(message, kFieldPublic)
    VORPEX_FIELD(stackTrace, kFieldPublic)
    VORPEX_FIELD(type, kFieldPublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Game::LogConsoleWindow, "Game", "LogConsoleWindow", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(toggleKey, kFieldPublic)
    VORPEX_FIELD(entries, kFieldPublic)
    VORPEX_FIELD(scrollPosition, kFieldPublic)
    VORPEX_FIELD(collapse, kFieldPublic)
    VORPEX_FIELD(visible, kFieldPublic)
    VORPEX_FIELD(clearLabel, kFieldPublic)
    VORPEX_FIELD(sendLabel, kFieldPublic)
    VORPEX_FIELD(collapseLabel, kFieldPublic)
    VORPEX_FIELD(logHandler, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnEnable)
    VORPEX_METHOD(OnDisable)
    VORPEX_METHOD(HandleLog)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OnGUI)
    VORPEX_METHOD(DrawWindow)
VORPEX_END_CLASS()
