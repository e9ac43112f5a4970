#pragma once
// RemoteTexture: downloads an image when it starts and shows it on the
// texture widget of its object (pixel-perfect unless told otherwise). A
// failed download leaves the widget as it was. The texture goes with the
// component.
//
//   remote->url = NewString("http://127.0.0.1:8080/badge.png");   // before its start

#include "Platform/Vorpex/ManagedEnumerator.h"
#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Texture2D;
}

namespace System
{
class String;
}

namespace Game
{
class RemoteTexture : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RemoteTexture, NuvraEngine::ScriptBehaviour)
public:
    static constexpr const char* kDefaultUrl = "http://127.0.0.1:8080/texture.png";

    void ManagedConstructor() override;
    // Its start runs as a coroutine.
    System::Collections::IEnumerator* Start() { return Download(); }
    void OnDestroy();

    System::String* url;
    bool pixelPerfect;
    NuvraEngine::Texture2D* texture;

private:
    Nuvra::Vorpex::ManagedEnumerator Download();
};
} // namespace Game
