/*
 * Waits for a web request in a coroutine, keeps the resulting texture in a field and hands it to
 * the widget on the same object. The destroy handler releases that same field, which ties the
 * texture's life to the component.
 */
#include "Game/World/Util/RemoteTexture.h"

#include "Kits/Kite/Sprites/KiteTexture.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Coroutine.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Network/WWW.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
void RemoteTexture::ManagedConstructor()
{
    NuvraEngine::ScriptBehaviour::ManagedConstructor();
    url = Nuvra::Vorpex::NewString(kDefaultUrl);
    pixelPerfect = true;
}

Nuvra::Vorpex::ManagedEnumerator RemoteTexture::Download()
{
    NuvraEngine::WWW* request = NuvraEngine::WWW::New(url);
    // Each pass yields to whatever runs the coroutine, so waiting does not block the game.
    while (!request->get_isDone())
        co_yield nullptr;
    // A failed request still decodes to the loader's placeholder: only a
    // download that succeeded has a texture to show.
    texture = request->get_error() == nullptr ? request->get_texture() : nullptr;
    // Without a widget the texture still stays in the field and is released in OnDestroy.
    if (NuvraEngine::Object::op_Implicit(texture))
        if (Kite::KiteTexture* widget = get_gameObject()->GetComponent<Kite::KiteTexture>())
        {
            widget->set_MainTexture(texture);
            if (pixelPerfect)
                widget->MakePixelPerfect();
        }
    request->Dispose();
}

void RemoteTexture::OnDestroy()
{
    // There is nothing to release when the download failed or had not finished.
    if (NuvraEngine::Object::op_Implicit(texture))
        NuvraEngine::Object::Destroy(texture);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::RemoteTexture, "Game", "RemoteTexture", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(url, kFieldPublic)
    VORPEX_FIELD(pixelPerfect, kFieldPublic)
    VORPEX_FIELD(texture, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(OnDestroy)
VORPEX_END_CLASS()
