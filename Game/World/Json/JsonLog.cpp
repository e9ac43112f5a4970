/*
 * Forwards the JSON code's messages to the engine's debug log and turns failures into managed
 * exceptions.
 */
#include "Game/World/Json/JsonLog.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void JsonLog::Log(System::String* message)
{
    NuvraEngine::Debug::Log(message);
}

void JsonLog::Error(System::String* message)
{
    // Logged first, because the raise leaves the method and the exception carries an empty
    // message.
    NuvraEngine::Debug::LogError(message);
    Nuvra::Vorpex::RaiseException(Nuvra::Vorpex::ClassOf<System::Exception>(), "");
}

// Unlike JsonLog::Error this writes no log line, so the exception is the only trace.
void RaiseJsonNullReference()
{
    Nuvra::Vorpex::RaiseException(Nuvra::Vorpex::ClassOf<System::NullReferenceException>(),
                                  "Object reference not set to an instance of an object");
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::JsonLog, "Game", "JsonLog", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_METHOD(Log)
    VORPEX_METHOD(Error)
VORPEX_END_CLASS()
