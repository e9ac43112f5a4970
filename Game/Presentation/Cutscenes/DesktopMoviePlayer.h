#pragma once
// DesktopMoviePlayer: plays clips through a desktop movie kit, by index of
// its clip list, and hands its decoded frame out as a texture. This
// platform has no such kit: the component keeps its data so scenes may
// hold it, checks its requests, and opens nothing (Open answers false,
// GetOutputTexture null, Update does nothing).

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace System
{
class String;
class Object;
namespace Collections::Generic
{
template <class T>
class List;
}
} // namespace System

namespace NuvraEngine
{
class Texture;
}

namespace Game
{
class FlowEvent;

class DesktopMoviePlayer : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(DesktopMoviePlayer, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Update();
    void OnDisable() { CloseMovie(); }
    void OnDestroy() { CloseMovie(); }

    // Opens the clip at index when it is in range and named; else an error line.
    void PlayIndex(int32_t index);
    // Opening does not start playback.
    bool Open(System::String* name);
    System::String* BuildPath(System::String* name);
    void Play();
    void Pause();
    void CloseMovie();
    System::Object* get_Movie() { return movie; }
    static NuvraEngine::Texture* GetOutputTexture(DesktopMoviePlayer* player);
    static void DoNothing() {}

    // --- Serialized data, in stored order ---------------------------------------------
    System::Collections::Generic::List<System::String*>* clipNames;
    int32_t openMode;
    bool openFlagA;
    bool openFlagB;
    int32_t openValueA;
    int32_t openValueB;
    System::Object* movie;
    FlowEvent* onClipFinished;
};
} // namespace Game
