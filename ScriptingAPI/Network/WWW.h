#pragma once
// NuvraEngine.WWW: one HTTP request as scripts make it (a GET, or a POST
// when a body of at least one byte is given, with request headers), polled
// or yielded until done, then read as error text, response headers, bytes
// and text. The native request is the engine's; Dispose releases it
// (cancelling a running transfer) and any later read raises
// NullReferenceException "WWW class has already been disposed.".
//
//   WWW* www = WWW::New(NewString("http://127.0.0.1:8080/ping"));
//   ... www->get_isDone() ... www->get_text() ...
//   www->Dispose();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace NuvraEngine
{
class Texture2D;

class WWW : public System::Object
{
    VORPEX_CLASS(WWW, System::Object)
public:
    static WWW* New(System::String* url);
    // Headers as flattened pairs [name0, value0, name1, value1, ...].
    static WWW* New(System::String* url, System::ArrayOf<uint8_t>* postData, System::ArrayOf<System::String*>* headers);

    void Dispose();
    void Finalize();

    // Null for null; the empty text for the empty text; otherwise the UTF-8
    // bytes with a blank as "+" and the rest escaped as "%xx".
    static System::String* EscapeForUrl(System::String* text);

    // Raises NuvraException while the request is not done.
    System::String* get_text();
    // A new texture from the downloaded PNG or JPEG bytes; an 8 x 8
    // placeholder while the request runs or when the bytes are no image.
    // nonReadable: the pixels cannot be read back by scripts.
    Texture2D* GetTexture(bool nonReadable);
    Texture2D* get_texture() { return GetTexture(false); }
    // The response headers' text, one "Name: value\r\n" line each (the
    // status line first).
    System::String* get_responseHeadersString();

    // Internal calls.
    void InitWWW(System::String* url, System::ArrayOf<uint8_t>* postData, System::ArrayOf<System::String*>* headers);
    void DestroyWWW(bool cancel);
    bool get_isDone();
    System::String* get_error();
    System::String* get_url();
    float get_progress();
    System::ArrayOf<uint8_t>* get_bytes();
    System::String* INTERNAL_get_responseHeadersString();
    int32_t get_threadPriority();
    void set_threadPriority(int32_t priority);

    // The engine request, or null after disposal.
    void* m_NativeHandle;
};
VORPEX_MANAGED_NAME(WWW, "NuvraEngine.WWW")

void RegisterWWWApiClasses();
} // namespace NuvraEngine
