// Native bodies of NuvraEngine.GUIText and NuvraEngine.TextMesh. Each
// fetches the native component first: a null or destroyed receiver raises
// NullReferenceException with an empty message before anything runs.

#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Bindings/TextBindings.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/TextMesh.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Text/Font.h"

namespace Nuvra
{
namespace
{
using ManagedGUIText = NuvraEngine::GUIText;

System::String* GUIText_get_text(ManagedGUIText* self)
{
    const std::string& text = NativeReceiver<GUIText>(self).GetText();
    return Vorpex::NewString(text.data(), text.size());
}

void GUIText_set_text(ManagedGUIText* self, System::String* value)
{
    GUIText& text = NativeReceiver<GUIText>(self);
    text.SetText(ToEngineString(value).c_str());
}

NuvraEngine::Material* GUIText_get_material(ManagedGUIText* self)
{
    GUIText& text = NativeReceiver<GUIText>(self);
    Material* material = text.GetMaterial();
    if (material == nullptr)
        material = dynamic_pptr_cast<Material>(GetBuiltinResourceQuery().GetResource(Material::kClassID, "Font.mat"));
    // The text's own copy, made once: later calls find it owned by the text.
    Material* instance = Material::GetInstantiated(material, text.GetInstanceID());
    if (instance != material)
        text.SetMaterial(instance);
    return static_cast<NuvraEngine::Material*>(GetOrCreateScriptingWrapper(instance));
}
void TextMesh_set_text(NuvraEngine::TextMesh* self, System::String* value)
{
    NativeReceiver<TextMesh>(self).SetText(ToEngineString(value));
}
} // namespace

void RegisterTextComponentBindings()
{
    RegisterInternalCall("NuvraEngine.GUIText::get_text", &GUIText_get_text);
    RegisterInternalCall("NuvraEngine.GUIText::set_text", &GUIText_set_text);
    RegisterInternalCall("NuvraEngine.GUIText::get_material", &GUIText_get_material);
    RegisterInternalCall("NuvraEngine.TextMesh::set_text", &TextMesh_set_text);
}
} // namespace Nuvra
