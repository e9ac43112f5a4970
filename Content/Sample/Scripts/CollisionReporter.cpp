/*
 * The first contact this object has, in 3D or 2D physics, is logged with the names of both
 * objects. Both handlers only unpack the other object and pass it to Report, which owns the
 * once-only rule through the reported flag.
 */
#include "Content/Sample/Scripts/CollisionReporter.h"

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Physics2D.h"
#include "ScriptingAPI/Platform/Time.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdio>

namespace Game
{
void CollisionReporter::OnCollisionEnter(NuvraEngine::Collision* collision)
{
    // A null collision is passed on as a null object, which Report logs as "nothing" and which
    // still uses up the single report.
    Report("OnCollisionEnter", collision != nullptr ? collision->get_gameObject() : nullptr);
}

void CollisionReporter::OnCollisionEnter2D(NuvraEngine::Collision2D* collision)
{
    Report("OnCollisionEnter2D", collision != nullptr ? collision->get_gameObject() : nullptr);
}

void CollisionReporter::Report(const char* message, NuvraEngine::GameObject* other)
{
    // The flag is shared, so a 2D contact after a 3D one logs nothing, and the reverse.
    if (reported)
        return;
    reported = true;
    const Nuvra::EngineString self = Nuvra::Vorpex::StringToUtf8(get_gameObject()->get_name());
    const Nuvra::EngineString touched =
        other != nullptr ? Nuvra::Vorpex::StringToUtf8(other->get_name()) : Nuvra::EngineString("nothing");
    char line[200];
    std::snprintf(line, sizeof(line), "%s: %s touched %s at frame %d", message, self.c_str(), touched.c_str(),
                  NuvraEngine::Time::get_frameCount());
    NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString(line));
}
} // namespace Game

// Report isn't registered, since only the two handlers call it directly.
VORPEX_BEGIN_CLASS(Game::CollisionReporter, "Game", "CollisionReporter", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(reported, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(OnCollisionEnter)
    VORPEX_METHOD(OnCollisionEnter2D)
VORPEX_END_CLASS()
