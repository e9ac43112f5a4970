#include "Game/Orchestration/Debug/ScreenLogList.h"

#include "Game/Core/Support/ListEdits.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Obj.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
namespace
{
// The rise of each entry over the one before, in the anchor's units.
constexpr float kEntrySpacing = 50.0f;
} // namespace

void ScreenLogList::ManagedConstructor()
{
    ScriptBehaviour::ManagedConstructor();
    entries = Nuvra::Vorpex::New<System::Collections::Generic::List<NuvraEngine::GameObject*>>();
}

void ScreenLogList::Update()
{
    for (int32_t index = 0; index < entries->GetCount();)
    {
        if (NuvraEngine::Object::op_Implicit((*entries)[index]))
            ++index;
        else
            ListRemoveAt(entries, index);
    }
}

NuvraEngine::GameObject* ScreenLogList::AddEntry(System::String* text)
{
    NuvraEngine::GameObject* entry = NuvraEngine::GameObject::New(text);
    NuvraEngine::Transform* placed = entry->get_transform();
    placed->set_parent(NuvraEngine::Obj<NuvraEngine::Transform>(anchor).Get());
    placed->set_localPosition(NuvraEngine::Vector3(0.0f, kEntrySpacing * static_cast<float>(entries->GetCount()), 0.0f));
    entries->Add(entry);
    return entry;
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::ScreenLogList, "Game", "ScreenLogList", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(anchor, kFieldPublic)
    VORPEX_FIELD(entries, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Awake)
    VORPEX_METHOD(Update)
VORPEX_END_CLASS()
