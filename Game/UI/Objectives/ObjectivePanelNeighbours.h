#pragma once
// What the objectives panel asks of the room-card board, which is not built
// yet: whether the card choice of the room is over. During a level the tab
// shows only once it is; without a board component (the null answer) the
// tab stays hidden. Tests install their own answer.

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class ObjectivePanelNeighbours
{
public:
    virtual ~ObjectivePanelNeighbours() = default;
    // False when there is no board (null) or it carries no room-card
    // component; else true, with the component's choice-done flag in `done`.
    virtual bool FindCardChoice(NuvraEngine::GameObject*, bool&) { return false; }
};
ObjectivePanelNeighbours& GetObjectivePanelNeighbours();
ObjectivePanelNeighbours* SetObjectivePanelNeighbours(ObjectivePanelNeighbours* neighbours);
} // namespace Game
