#pragma once
// What objective entries and the mirror panel ask of the objectives panel:
// the presentation queue an owned entry hands itself to, the completion
// report, and the entries a mirror copies. The objectives panel installs
// its answers; until then an owner takes nothing and a panel lists no
// entries, which leaves an entry showing its own state and a mirror empty.

#include "Platform/Vorpex/ManagedList.h"

namespace NuvraEngine
{
class GameObject;
class ScriptBehaviour;
} // namespace NuvraEngine

namespace Game
{
class ObjectiveEntry;

class ObjectivePanelLink
{
public:
    using EntryList = System::Collections::Generic::List<ObjectiveEntry*>;

    virtual ~ObjectivePanelLink() = default;
    // The owner presents the entry when its turn comes.
    virtual void QueueEntryPresentation(NuvraEngine::ScriptBehaviour*, ObjectiveEntry*) {}
    virtual void OnEntryCompleted(NuvraEngine::ScriptBehaviour*, ObjectiveEntry*) {}
    // The entries of the objectives panel component on that panel object.
    virtual EntryList* GetEntries(NuvraEngine::GameObject*) { return nullptr; }
};
ObjectivePanelLink& GetObjectivePanelLink();
ObjectivePanelLink* SetObjectivePanelLink(ObjectivePanelLink* link);
} // namespace Game
