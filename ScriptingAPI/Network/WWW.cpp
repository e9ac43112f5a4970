#include "ScriptingAPI/Network/WWW.h"

#include "ScriptingAPI/Graphics/Texture.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/NuvraException.h"
#include "ScriptingAPI/Network/WWWText.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InstanceInternalCall;

namespace
{
std::string Utf8Of(System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

bool IsUtf8Name(const std::string& name)
{
    std::string lowered;
    for (const char c : name)
        lowered.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return lowered == "utf-8" || lowered == "utf8";
}
} // namespace

WWW* WWW::New(System::String* url)
{
    return New(url, nullptr, nullptr);
}

WWW* WWW::New(System::String* url, System::ArrayOf<uint8_t>* postData, System::ArrayOf<System::String*>* headers)
{
    WWW* www = Nuvra::Vorpex::New<WWW>();
    www->m_NativeHandle = nullptr;
    www->InitWWW(url, postData, headers);
    return www;
}

void WWW::Dispose()
{
    DestroyWWW(true);
}

void WWW::Finalize()
{
    DestroyWWW(false);
}

System::String* WWW::EscapeForUrl(System::String* text)
{
    if (text == nullptr)
        return nullptr;
    const Nuvra::EngineString bytes = Nuvra::Vorpex::StringToUtf8(text);
    if (bytes.empty())
        return Nuvra::Vorpex::NewString("");
    const std::string escaped = EscapeWWWUrlBytes(std::string_view(bytes.data(), bytes.size()));
    return Nuvra::Vorpex::NewString(escaped.c_str(), escaped.size());
}

System::String* WWW::get_responseHeadersString()
{
    return INTERNAL_get_responseHeadersString();
}

System::String* WWW::get_text()
{
    if (!get_isDone())
        Nuvra::Vorpex::RaiseException(
            NuvraException::New(Nuvra::Vorpex::NewString("WWW is not ready downloading yet")));
    // The class library knows UTF-8 only: a response naming any other
    // charset gets one plain log line and is decoded as UTF-8.
    const WWWHeaderMap headers = ParseWWWResponseHeaders(Utf8Of(get_responseHeadersString()));
    const auto contentType = headers.find("content-type");
    if (contentType != headers.end())
    {
        const std::optional<std::string> charset = PickWWWCharsetName(contentType->second);
        if (charset && !IsUtf8Name(*charset))
        {
            const std::string line = "Unsupported charset '" + *charset + "' in the response; the text is read as UTF-8.";
            Debug::Log(Nuvra::Vorpex::NewString(line.c_str()));
        }
    }
    System::ArrayOf<uint8_t>* bytes = get_bytes();
    if (bytes == nullptr || bytes->GetLength() == 0)
        return Nuvra::Vorpex::NewString("");
    return Nuvra::Vorpex::NewString(static_cast<const char*>(bytes->GetElementAddress(0, 1)),
                                    static_cast<size_t>(bytes->GetLength()));
}

void WWW::InitWWW(System::String* url, System::ArrayOf<uint8_t>* postData, System::ArrayOf<System::String*>* headers)
{
    InstanceInternalCall<"NuvraEngine.WWW::InitWWW",
                         void(WWW*, System::String*, System::ArrayOf<uint8_t>*, System::ArrayOf<System::String*>*)>::
        Invoke(this, url, postData, headers);
}

void WWW::DestroyWWW(bool cancel)
{
    InstanceInternalCall<"NuvraEngine.WWW::DestroyWWW", void(WWW*, bool)>::Invoke(this, cancel);
}

bool WWW::get_isDone()
{
    return InstanceInternalCall<"NuvraEngine.WWW::get_isDone", bool(WWW*)>::Invoke(this);
}

System::String* WWW::get_error()
{
    return InstanceInternalCall<"NuvraEngine.WWW::get_error", System::String*(WWW*)>::Invoke(this);
}

System::String* WWW::get_url()
{
    return InstanceInternalCall<"NuvraEngine.WWW::get_url", System::String*(WWW*)>::Invoke(this);
}

float WWW::get_progress()
{
    return InstanceInternalCall<"NuvraEngine.WWW::get_progress", float(WWW*)>::Invoke(this);
}

System::ArrayOf<uint8_t>* WWW::get_bytes()
{
    return InstanceInternalCall<"NuvraEngine.WWW::get_bytes", System::ArrayOf<uint8_t>*(WWW*)>::Invoke(this);
}

System::String* WWW::INTERNAL_get_responseHeadersString()
{
    return InstanceInternalCall<"NuvraEngine.WWW::get_responseHeadersString", System::String*(WWW*)>::Invoke(this);
}

Texture2D* WWW::GetTexture(bool nonReadable)
{
    return InstanceInternalCall<"NuvraEngine.WWW::GetTexture", Texture2D*(WWW*, bool)>::Invoke(this, nonReadable);
}

int32_t WWW::get_threadPriority()
{
    return InstanceInternalCall<"NuvraEngine.WWW::get_threadPriority", int32_t(WWW*)>::Invoke(this);
}

void WWW::set_threadPriority(int32_t priority)
{
    InstanceInternalCall<"NuvraEngine.WWW::set_threadPriority", void(WWW*, int32_t)>::Invoke(this, priority);
}

VORPEX_BEGIN_CLASS(WWW, "NuvraEngine", "WWW", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_FIELD(m_NativeHandle, kFieldPrivate | kFieldNotSerialized)
    VORPEX_METHOD(Dispose)
    VORPEX_METHOD(get_isDone)
    VORPEX_METHOD(get_error)
    VORPEX_METHOD(get_text)
    VORPEX_METHOD(GetTexture)
    VORPEX_METHOD(get_texture)
VORPEX_END_CLASS()

void RegisterWWWApiClasses()
{
    WWW::VorpexClass();
}
} // namespace NuvraEngine
