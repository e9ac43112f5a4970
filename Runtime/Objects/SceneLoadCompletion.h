#pragma once
// SceneLoadCompletion: what the player does once a scene load has been
// integrated (scene-load callbacks, the after-loading delayed calls, game
// time restarting, quality re-applied). The object model runs it at the end
// of every scene load; the player installs its implementation at start-up.
//
//   SceneLoadCompletion* previous = SetSceneLoadCompletion(&playerCompletion);

namespace Nuvra
{
class SceneLoadCompletion
{
public:
    virtual ~SceneLoadCompletion() = default;
    virtual void AfterSceneLoad() {}
};

// The installed completion; never null (a null one does nothing).
SceneLoadCompletion& GetSceneLoadCompletion();
// Null: back to the null completion. Answers the one it replaces.
SceneLoadCompletion* SetSceneLoadCompletion(SceneLoadCompletion* completion);
} // namespace Nuvra
