#pragma once
// The colour an object shows, for the colour requests and steps: the first
// holder it has of a GUI texture, a GUI text's material, its renderer's
// material and a light. An object with none reads transparent black and
// takes no colour.

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/GUI/GUIElement.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Lighting/Light.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Text/Font.h"

namespace Game
{
struct TweenColorHolder
{
    NuvraEngine::GUITexture* m_Texture = nullptr;
    NuvraEngine::Material* m_Material = nullptr;
    NuvraEngine::Light* m_Light = nullptr;

    explicit TweenColorHolder(NuvraEngine::GameObject* object)
    {
        if (auto* texture = object->GetComponent<NuvraEngine::GUITexture>(); NuvraEngine::Object::op_Implicit(texture))
            m_Texture = texture;
        else if (auto* text = object->GetComponent<NuvraEngine::GUIText>(); NuvraEngine::Object::op_Implicit(text))
            m_Material = text->get_material();
        else if (auto* renderer = object->GetComponent<NuvraEngine::Renderer>();
                 NuvraEngine::Object::op_Implicit(renderer))
            m_Material = renderer->get_material();
        else if (auto* light = object->GetComponent<NuvraEngine::Light>(); NuvraEngine::Object::op_Implicit(light))
            m_Light = light;
    }
    bool Has() const { return m_Texture != nullptr || m_Material != nullptr || m_Light != nullptr; }
    NuvraEngine::Color Read() const
    {
        return m_Texture != nullptr    ? m_Texture->get_color()
               : m_Material != nullptr ? m_Material->get_color()
               : m_Light != nullptr    ? m_Light->get_color()
                                       : NuvraEngine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    void Write(NuvraEngine::Color color) const
    {
        if (m_Texture != nullptr)
            m_Texture->set_color(color);
        else if (m_Material != nullptr)
            m_Material->set_color(color);
        else if (m_Light != nullptr)
            m_Light->set_color(color);
    }
};
} // namespace Game
