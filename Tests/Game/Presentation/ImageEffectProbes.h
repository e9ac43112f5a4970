#pragma once
// For the arena tests of the camera's effects: the shipped components on
// the main camera, a camera of the test's own, and what a frame step did
// (the sizes of the targets it rendered into, its blits) or left on a
// material.

#include "Tests/Game/Core/CoreArena.h"
#include "Tests/Game/Presentation/ImageEffectCalls.h"

#include "Game/Core/GameNames.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"

#include "Platform/Vorpex/ManagedArray.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Game::Testing
{
inline NuvraEngine::GameObject* MainCamera()
{
    return NuvraEngine::GameObject::Find(Nuvra::Vorpex::NewString(Names::kCameraObject));
}

// The main scene's own component, for its shaders and textures.
template <class T>
T* Shipped()
{
    return MainCamera()->GetComponent<T>();
}

// A camera object of the test's own that never renders by itself.
inline NuvraEngine::GameObject* QuietCamera(const char* name)
{
    NuvraEngine::GameObject* object = NuvraEngine::GameObject::New(Nuvra::Vorpex::NewString(name));
    object->AddComponent<NuvraEngine::Camera>()->set_enabled(false);
    return object;
}

// The sizes of the targets a draw renders into, in order ("64x48 32x24"),
// and its blit count (one ImmediateBegin a blit).
template <class Draw>
std::string Viewports(Draw draw, int* blits = nullptr)
{
    std::string sizes;
    int begun = 0;
    for (const std::string& line : DeviceCalls(false, draw))
    {
        int x = 0, y = 0, width = 0, height = 0;
        if (std::sscanf(line.c_str(), "SetViewport %d %d %d %d", &x, &y, &width, &height) == 4)
            sizes += (sizes.empty() ? "" : " ") + std::to_string(width) + "x" + std::to_string(height);
        begun += line.rfind("ImmediateBegin", 0) == 0 ? 1 : 0;
    }
    if (blits != nullptr)
        *blits = begun;
    return sizes;
}

// A frame step of `effect` on fresh temporaries of the given size.
template <class Effect>
std::string FrameSizes(Effect* effect, int width, int height, int* blits = nullptr)
{
    using NuvraEngine::RenderTexture;
    RenderTexture* source = RenderTexture::GetTemporary(width, height, 0);
    RenderTexture* destination = RenderTexture::GetTemporary(width, height, 0);
    const std::string sizes = Viewports([&] { effect->OnRenderImage(source, destination); }, blits);
    RenderTexture::set_active(nullptr);
    RenderTexture::ReleaseTemporary(source);
    RenderTexture::ReleaseTemporary(destination);
    return sizes;
}

inline float FloatOf(NuvraEngine::Material* material, const char* name)
{
    return static_cast<Nuvra::Material*>(material->GetNativeObjectPtr())
        ->GetFloat(NuvraEngine::Shader::PropertyToID(Nuvra::Vorpex::NewString(name)));
}

// A texture of the game's content, read from its image file (relative to
// the content folder).
inline NuvraEngine::Texture2D* ContentTexture(const char* relative)
{
    std::ifstream file(std::string(NUVRA_GAME_CONTENT) + "/" + relative, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    System::ArrayOf<uint8_t>* data = Nuvra::Vorpex::NewArray<uint8_t>(static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        (*data)[static_cast<int32_t>(i)] = static_cast<uint8_t>(bytes[i]);
    NuvraEngine::Texture2D* texture = NuvraEngine::Texture2D::New(4, 4);
    texture->LoadImage(data);
    return texture;
}

// The trace without each line's frame number.
inline std::vector<std::string> Texts(const ArenaRun& run)
{
    std::vector<std::string> texts;
    for (const std::string& line : run.m_Trace)
        texts.push_back(line.substr(line.find(' ') + 1));
    return texts;
}
} // namespace Game::Testing
