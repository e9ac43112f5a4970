/*
 * Keeps authored paths in one table for the run and hands their points to code that knows only a
 * name. Awake enters the component in the table and GetPath looks it up there, both through
 * GetPaths, which makes the table on first use. Both lower-case the name first, so the two must go
 * on folding letters alike. A lookup finds a path only once that path's Awake has run.
 */
#include "Game/Presentation/Tween/NamedTweenPath.h"

#include "Game/Presentation/Tween/TweenArgRead.h"
#include "Game/Presentation/Tween/TweenEngine.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
using namespace TweenArgRead;

System::Collections::Hashtable* NamedTweenPath::paths = nullptr;

System::Collections::Hashtable* NamedTweenPath::GetPaths()
{
    if (paths == nullptr)
        paths = System::Collections::Hashtable::New(4);
    return paths;
}

void NamedTweenPath::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    pathName = Nuvra::Vorpex::NewString("");
    pathColor = NuvraEngine::Color(0.0f, 1.0f, 1.0f, 1.0f);
    nodes = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::Vector3>>();
    // A new path starts with two points at the origin, so it has a start and an end to edit.
    nodes->Add(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
    nodes->Add(NuvraEngine::Vector3(0.0f, 0.0f, 0.0f));
}

void NamedTweenPath::Awake()
{
    if (pathName == nullptr)
        RaiseNullReference();
    GetPaths()->Add(LowerCased(pathName), this);
}

System::ArrayOf<NuvraEngine::Vector3>* NamedTweenPath::GetPath(System::String* name)
{
    if (name == nullptr)
        RaiseNullReference();
    NamedTweenPath* path = AsReference<NamedTweenPath>(GetPaths()->get_Item(LowerCased(name)));
    if (path == nullptr)
    {
        NuvraEngine::Debug::Log(Nuvra::Vorpex::NewString("Tween path not found: no path has that name."));
        return nullptr;
    }
    System::Collections::Generic::List<NuvraEngine::Vector3>* nodes = path->nodes;
    // A path whose list is null yields an empty array, so a null result keeps its one meaning: no
    // such name.
    const int32_t count = nodes != nullptr ? nodes->GetCount() : 0;
    System::ArrayOf<NuvraEngine::Vector3>* copy = Nuvra::Vorpex::NewArray<NuvraEngine::Vector3>(count);
    for (int32_t i = 0; i < count; ++i)
        (*copy)[i] = (*nodes)[i];
    return copy;
}
void NamedTweenPath::OnDrawGizmos()
{
    // A disabled path, or one without nodes, draws nothing; the curve drawing gets at least one
    // point.
    if (!get_enabled() || nodes == nullptr || nodes->GetCount() == 0)
        return;
    System::ArrayOf<NuvraEngine::Vector3>* points = Nuvra::Vorpex::NewArray<NuvraEngine::Vector3>(nodes->GetCount());
    for (int32_t i = 0; i < nodes->GetCount(); ++i)
        (*points)[i] = (*nodes)[i];
    TweenEngine::DrawCurvedPath(points, pathColor);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::NamedTweenPath, "Game", "NamedTweenPath", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic)
    VORPEX_FIELD(pathName, kFieldPublic)
    VORPEX_FIELD(pathColor, kFieldPublic)
    VORPEX_FIELD(nodes, kFieldPublic)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(OnDrawGizmos)
VORPEX_END_CLASS()
