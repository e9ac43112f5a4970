#pragma once
// LogConsoleWindow: a developer aid that collects every message the engine
// logs while it is enabled and shows them, on a key, in a window over the
// whole screen: errors and exceptions in red with their stack traces,
// warnings in yellow, the rest in white. Its buttons clear the list and
// mail it (see LogMail); a toggle folds a message that repeats the one
// just before it.
//
// Everything runs on the main thread: the engine delivers the log callback
// there, and the mail's result is taken back in Update.

#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Platform/Input.h"

#include <cstdint>
#include <string>

namespace NuvraEngine
{
class GUIContent;
}

namespace Game
{
struct LogConsoleEntry
{
    VORPEX_VALUE_TYPE(LogConsoleEntry)
    System::String* message;
    System::String* stackTrace;
    NuvraEngine::LogType type;
};

class LogConsoleWindow : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LogConsoleWindow, NuvraEngine::ScriptBehaviour)
public:
    static constexpr int32_t kWindowId = 123456;
    // The back-quote key.
    static constexpr int32_t kDefaultToggleKey = 96;
    static constexpr const char* kTitle = "Log console";
    static constexpr const char* kSubjectPrefix = "Log console: ";
    static constexpr const char* kSeparator = "\n";

    void ManagedConstructor() override;
    void OnEnable();
    void OnDisable();
    void HandleLog(System::String* message, System::String* stackTrace, NuvraEngine::LogType type);
    void Update();
    void OnGUI();
    void DrawWindow(int32_t windowId);
    // Hands the list to the mail sender; false (nothing handed over, the
    // list to be kept) for an empty list, missing mail settings or a mail
    // still being sent.
    bool SendLog();

    // The mail's subject and body for the entries as they are now.
    std::string MailSubject();
    std::string MailBody();

    NuvraEngine::KeyCode toggleKey;
    System::Collections::Generic::List<LogConsoleEntry>* entries;
    NuvraEngine::Vector2 scrollPosition;
    bool collapse;
    bool visible;
    NuvraEngine::GUIContent* clearLabel;
    NuvraEngine::GUIContent* sendLabel;
    NuvraEngine::GUIContent* collapseLabel;

    // The GUI space the window is laid out in.
    static inline const NuvraEngine::Vector2 referenceSize{1024.0f, 768.0f};

private:
    System::Object* logHandler;
};
} // namespace Game
