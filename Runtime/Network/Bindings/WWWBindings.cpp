// Native bodies of NuvraEngine.WWW, a pointer wrapper: the handle field
// holds the owner's reference to the engine's web request. Every member
// but the destroy raises NullReferenceException once the handle is gone.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Network/Bindings/NetworkBindings.h"
#include "Runtime/Network/WebRequest/WWW.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Network/WWW.h"

#include <cstring>
#include <vector>

namespace Nuvra
{
namespace
{
using ManagedWWW = NuvraEngine::WWW;
constexpr const char* kDisposedMessage = "WWW class has already been disposed.";

WWW& RequestOf(ManagedWWW* self)
{
    if (self == nullptr || self->m_NativeHandle == nullptr)
        RaiseNullReferenceException("%s", kDisposedMessage);
    return *static_cast<WWW*>(self->m_NativeHandle);
}

void WWW_InitWWW(ManagedWWW* self, System::String* url, System::ArrayOf<uint8_t>* postData,
                 System::ArrayOf<System::String*>* headers)
{
    if (self == nullptr)
        return;
    const EngineString urlText = url != nullptr ? Vorpex::StringToUtf8(url) : EngineString();
    std::vector<EngineString> pairs;
    if (headers != nullptr)
        for (int32_t i = 0; i < headers->GetLength(); ++i)
        {
            System::String* text = *static_cast<System::String**>(headers->GetElementAddress(i, sizeof(void*)));
            pairs.push_back(text != nullptr ? Vorpex::StringToUtf8(text) : EngineString());
        }
    const WWWHeaders map = MakeWWWHeaders(pairs.data(), pairs.size());
    const bool post = postData != nullptr && postData->GetLength() > 0;
    // The body is copied by the transport before CreateWWW returns.
    self->m_NativeHandle =
        CreateWWW(urlText.c_str(), post ? postData->GetElementAddress(0, 1) : nullptr,
                  post ? static_cast<int64_t>(postData->GetLength()) : -1, map, false, Hash128(), 0);
}

void WWW_DestroyWWW(ManagedWWW* self, bool cancel)
{
    if (self == nullptr || self->m_NativeHandle == nullptr)
        return;
    WWW* request = static_cast<WWW*>(self->m_NativeHandle);
    self->m_NativeHandle = nullptr;
    DisposeWWW(request, cancel);
}

bool WWW_get_isDone(ManagedWWW* self)
{
    return RequestOf(self).IsDone();
}

System::String* WWW_get_error(ManagedWWW* self)
{
    const EngineString error = RequestOf(self).GetError();
    return error.empty() ? nullptr : Vorpex::NewString(error.c_str(), error.size());
}

System::String* WWW_get_url(ManagedWWW* self)
{
    return Vorpex::NewString(RequestOf(self).GetUrl());
}

float WWW_get_progress(ManagedWWW* self)
{
    return RequestOf(self).GetProgress();
}

System::ArrayOf<uint8_t>* WWW_get_bytes(ManagedWWW* self)
{
    WWW& request = RequestOf(self);
    request.BeginDataAccess();
    const size_t length = request.GetDataLength();
    System::ArrayOf<uint8_t>* bytes = Vorpex::NewArray<uint8_t>(static_cast<int32_t>(length));
    if (length > 0 && request.GetData() != nullptr)
        std::memcpy(bytes->GetElementAddress(0, 1), request.GetData(), length);
    request.EndDataAccess();
    return bytes;
}

// A new texture of the downloaded image; before the request is done it
// loads from no bytes, which gives the image loader's placeholder.
NuvraEngine::Texture2D* WWW_GetTexture(ManagedWWW* self, bool nonReadable)
{
    WWW& request = RequestOf(self);
    Texture2D* texture = static_cast<Texture2D*>(Texture2D::Produce(kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        RaiseNuvraException("Failed to create texture because of invalid parameters.");
    RegisterRuntimeObject(texture);
    texture->ResetToDefaults();
    if (!texture->InitTexture(8, 8, kTexFormatRGB24, 0u, 1, -1, nullptr))
    {
        DestroySingleObject(texture);
        RaiseNuvraException("Failed to create texture because of invalid parameters.");
    }
    if (request.IsDone())
    {
        request.BeginDataAccess();
        LoadImageIntoTextureAndApply(*texture, request.GetData(), request.GetDataLength(), false, nonReadable);
        request.EndDataAccess();
    }
    else
        LoadImageIntoTextureAndApply(*texture, nullptr, 0, false, nonReadable);
    texture->AwakeAfterLoad(kAwakeDefault);
    return static_cast<NuvraEngine::Texture2D*>(GetOrCreateScriptingWrapper(texture));
}

// The connection hands over "Status: <line>\n" then "Name: value\n"; scripts
// see the status line itself first and "\r\n" line ends.
System::String* WWW_get_responseHeadersString(ManagedWWW* self)
{
    const EngineString text = RequestOf(self).GetResponseHeaders();
    std::string out;
    size_t position = 0;
    bool first = true;
    while (position < text.size())
    {
        size_t end = text.find('\n', position);
        if (end == EngineString::npos)
            end = text.size();
        std::string line(text.data() + position, end - position);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first && line.rfind("Status: ", 0) == 0)
            line = line.substr(8);
        first = false;
        if (!line.empty())
            out += line + "\r\n";
        position = end + 1;
    }
    return Vorpex::NewString(out.c_str(), out.size());
}

int32_t WWW_get_threadPriority(ManagedWWW* self)
{
    return RequestOf(self).GetThreadPriority();
}

void WWW_set_threadPriority(ManagedWWW* self, int32_t priority)
{
    RequestOf(self).SetThreadPriority(priority);
}
} // namespace

void RegisterWWWBindings()
{
    RegisterInternalCall("NuvraEngine.WWW::InitWWW", &WWW_InitWWW);
    RegisterInternalCall("NuvraEngine.WWW::DestroyWWW", &WWW_DestroyWWW);
    RegisterInternalCall("NuvraEngine.WWW::get_isDone", &WWW_get_isDone);
    RegisterInternalCall("NuvraEngine.WWW::get_error", &WWW_get_error);
    RegisterInternalCall("NuvraEngine.WWW::get_url", &WWW_get_url);
    RegisterInternalCall("NuvraEngine.WWW::get_progress", &WWW_get_progress);
    RegisterInternalCall("NuvraEngine.WWW::get_bytes", &WWW_get_bytes);
    RegisterInternalCall("NuvraEngine.WWW::get_responseHeadersString", &WWW_get_responseHeadersString);
    RegisterInternalCall("NuvraEngine.WWW::GetTexture", &WWW_GetTexture);
    RegisterInternalCall("NuvraEngine.WWW::get_threadPriority", &WWW_get_threadPriority);
    RegisterInternalCall("NuvraEngine.WWW::set_threadPriority", &WWW_set_threadPriority);
}

void RegisterNetworkBindings()
{
    RegisterWWWBindings();
    RegisterNetworkScriptingBindings();
}

void InstallNetworkBindings()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    AddInternalCallRegistrar(&RegisterNetworkBindings);
}
} // namespace Nuvra
