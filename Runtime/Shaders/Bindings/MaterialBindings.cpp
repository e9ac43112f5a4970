// Native bodies of NuvraEngine.Material: creation (from shader text, a
// shader or another material), property values by ID (the texture scale
// and offset and compute buffers by name), passes (refused when the
// quality level lacks an option the pass requires; the pass set last is
// kept for immediate drawing), the render queue, copying and keywords. Each
// instance call fetches the native material first: a null or destroyed
// receiver raises NullReferenceException with an empty message.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Utilities/FormatString.h"
#include "Runtime/GfxDevice/Bindings/GraphicsBindings.h"
#include "Runtime/Objects/ObjectIDMap.h"
#include "Runtime/Player/PassRequirements.h"
#include "Runtime/Scripting/Bindings/BindingReceivers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingRuntime.h"
#include "Runtime/Shaders/Bindings/SetPassRecord.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/VornishShader.h"
#include "Runtime/Textures/Texture.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace Nuvra
{
namespace
{
using ManagedMaterial = NuvraEngine::Material;
using ManagedShader = NuvraEngine::Shader;
using ManagedTexture = NuvraEngine::Texture;

// Material_SetPass writes this pair together and ClearSetPassRecord resets it together. An ID of 0
// means that no pass has been recorded.
int32_t s_SetPassMaterialID = 0;
Vornish::SubProgram* s_SetPassChannels = nullptr;

// Script colours, vectors and matrices share the engine's layouts.
static_assert(sizeof(NuvraEngine::Color) == sizeof(ColorRGBA));
// Material_SetMatrix reads the script matrix in place through a cast, so a size difference has to
// stop the build. Colours and vectors are copied field by field instead.
static_assert(sizeof(NuvraEngine::Matrix4x4) == sizeof(Matrix4x4f));

// A null native object becomes a null script reference. The cast is unchecked, so Managed must be
// the script class that belongs to the native type, or a base of it.
template <class Managed> Managed* WrapperOf(Object* native)
{
    return native != nullptr ? static_cast<Managed*>(GetOrCreateScriptingWrapper(native)) : nullptr;
}

// A name as its property ID; -1 (no property) for null or empty.
int32_t PropertyIDOf(System::String* name)
{
    // The null test comes before the conversion, and an empty text returns -1 without reaching
    // GetShaderPropertyId, so it never asks for an ID.
    const EngineString text = name != nullptr ? ToEngineString(name) : EngineString();
    return text.empty() ? -1 : GetShaderPropertyId(text.c_str());
}

// Ties a newly created native material to the script object under construction, so that later
// calls on that object can find it through NativeReceiver.
void Bind(ManagedMaterial* mono, Material* material)
{
    if (mono != nullptr)
        BindScriptingWrapper(mono, material);
}

// A null text is treated as an empty one, so creation goes ahead and the script object is still
// bound to the result.
void Material_Internal_CreateWithString(ManagedMaterial* mono, System::String* contents)
{
    const EngineString text = contents != nullptr ? ToEngineString(contents) : EngineString();
    Bind(mono, Material::CreateWithShaderText(text.c_str(), 0));
}

void Material_Internal_CreateWithShader(ManagedMaterial* mono, ManagedShader* shader)
{
    // A null or destroyed shader raises here, before a material is created, so the script object
    // is left unbound.
    Shader& native = NativeReceiver<Shader>(shader);
    Bind(mono, Material::CreateFromShader(&native, 0));
}

// The source is fetched by the same raising call as a receiver: without a live source, no material
// is created and nothing is bound.
void Material_Internal_CreateWithMaterial(ManagedMaterial* mono, ManagedMaterial* source)
{
    Material& native = NativeReceiver<Material>(source);
    Bind(mono, Material::CreateFromMaterial(native, 0));
}

ManagedShader* Material_get_shader(ManagedMaterial* self)
{
    return WrapperOf<ManagedShader>(NativeReceiver<Material>(self).GetShader());
}

// Only the receiver has to be live. A null or destroyed shader is handed to SetShader as null
// instead of raising, unlike in Material_Internal_CreateWithShader.
void Material_set_shader(ManagedMaterial* self, ManagedShader* shader)
{
    NativeReceiver<Material>(self).SetShader(static_cast<Shader*>(NativeOrNull(shader)));
}

void Material_SetColor(ManagedMaterial* self, int32_t nameID, NuvraEngine::Color& color)
{
    NativeReceiver<Material>(self).SetColor(nameID, ColorRGBA(color.r, color.g, color.b, color.a));
}

void Material_GetColor(ManagedMaterial* self, int32_t nameID, NuvraEngine::Color& color)
{
    // The value is fetched before the script's colour is written, so a call that raises leaves the
    // caller's variable as it was.
    const ColorRGBA value = NativeReceiver<Material>(self).GetColor(nameID);
    color = NuvraEngine::Color(value.r, value.g, value.b, value.a);
}

// A null or destroyed texture reaches SetTexture as null, which lets a script pass null here
// without an exception.
void Material_SetTexture(ManagedMaterial* self, int32_t nameID, ManagedTexture* texture)
{
    NativeReceiver<Material>(self).SetTexture(nameID, static_cast<Texture*>(NativeOrNull(texture)));
}

ManagedTexture* Material_GetTexture(ManagedMaterial* self, int32_t nameID)
{
    return WrapperOf<ManagedTexture>(NativeReceiver<Material>(self).GetTexture(nameID));
}

// The record holds the scale in x and y and the offset in z and w, the order that
// Material_SetTextureHalf relies on. The name becomes an ID on each call.
void Material_Internal_GetTextureScaleAndOffset(ManagedMaterial* self, System::String* name,
                                                NuvraEngine::Vector4& value)
{
    const Vector4f record = NativeReceiver<Material>(self).GetTextureScaleAndOffset(PropertyIDOf(name));
    value = NuvraEngine::Vector4(record.x, record.y, record.z, record.w);
}

// The other half of the record keeps its value.
template <bool kOffset> void Material_SetTextureHalf(ManagedMaterial* self, System::String* name,
                                                     NuvraEngine::Vector2& value)
{
    // Scale and offset can only be stored as a pair, so the current record is read, one half
    // replaced and both written back. With a record of (2, 3, 0.5, 0), setting the offset to
    // (0.25, 0.25) stores scale (2, 3) and offset (0.25, 0.25).
    Material& material = NativeReceiver<Material>(self);
    const int32_t id = PropertyIDOf(name);
    const Vector4f record = material.GetTextureScaleAndOffset(id);
    const Vector2f scale = kOffset ? Vector2f(record.x, record.y) : Vector2f(value.x, value.y);
    const Vector2f offset = kOffset ? Vector2f(value.x, value.y) : Vector2f(record.z, record.w);
    material.SetTextureScaleAndOffset(id, scale, offset);
}

void Material_SetMatrix(ManagedMaterial* self, int32_t nameID, NuvraEngine::Matrix4x4& matrix)
{
    NativeReceiver<Material>(self).SetMatrix(nameID, reinterpret_cast<const Matrix4x4f&>(matrix));
}

void Material_SetFloat(ManagedMaterial* self, int32_t nameID, float value)
{
    NativeReceiver<Material>(self).SetFloat(nameID, value);
}

// The material is given the ID that ComputeBufferIDOf returns for the script's buffer, not the
// script object itself.
void Material_SetBuffer(ManagedMaterial* self, System::String* name, NuvraEngine::ComputeBuffer* buffer)
{
    NativeReceiver<Material>(self).SetBuffer(PropertyIDOf(name), ComputeBufferIDOf(buffer));
}

bool Material_HasProperty(ManagedMaterial* self, int32_t nameID)
{
    return NativeReceiver<Material>(self).HasProperty(nameID);
}

int32_t Material_get_passCount(ManagedMaterial* self)
{
    return NativeReceiver<Material>(self).GetPassCount();
}

// Checks the index, then the quality requirements, and only then touches the record. A call
// refused by either check returns false and leaves the previously set pass in force for immediate
// drawing.
bool Material_SetPass(ManagedMaterial* self, int32_t pass)
{
    Material& material = NativeReceiver<Material>(self);
    const int32_t count = material.GetPassCount();
    // With a count of 2, passes 0 and 1 are accepted, while -1 and 2 are logged against this
    // material. A count of 0 refuses every index.
    if (pass < 0 || pass >= count)
    {
        ErrorStringObject(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid "
                                       "passes.",
                                       pass, material.GetName(), count)
                              .c_str(),
                          material.GetInstanceID());
        return false;
    }
    // A pass that requires soft vegetation is set only while the quality
    // level has it on.
    if (!PassRequirementsMet(material, pass))
        return false;
    // The ID is recorded even if the call below returns null. The record then names this material
    // with null channels, and the script gets false.
    s_SetPassMaterialID = material.GetInstanceID();
    s_SetPassChannels = material.SetPass(pass, GlobalShaderState::Get(), 0);
    return s_SetPassChannels != nullptr;
}

// The getter asks for the actual queue while the setter below stores a custom one, so they go
// through different members of the material.
int32_t Material_get_renderQueue(ManagedMaterial* self)
{
    return NativeReceiver<Material>(self).GetActualRenderQueue();
}

void Material_set_renderQueue(ManagedMaterial* self, int32_t queue)
{
    NativeReceiver<Material>(self).SetCustomRenderQueue(queue);
}

// The receiver is fetched first, so a null receiver raises as usual. A null or destroyed source is
// only logged, with the receiver's instance ID, and no property changes.
void Material_CopyPropertiesFromMaterial(ManagedMaterial* self, ManagedMaterial* source)
{
    Material& material = NativeReceiver<Material>(self);
    Object* native = NativeOrNull(source);
    if (native == nullptr)
    {
        ErrorStringObject("Trying to copy properties from null material.", material.GetInstanceID());
        return;
    }
    material.CopyPropertiesFromMaterial(*static_cast<Material*>(native));
}

void Material_EnableKeyword(ManagedMaterial* self, System::String* keyword)
{
    Material& material = NativeReceiver<Material>(self);
    // A null keyword is passed as an empty text. The converted string is a temporary that lives
    // until the call returns, so its c_str pointer must not be kept beyond it.
    material.EnableKeyword(keyword != nullptr ? ToEngineString(keyword).c_str() : "");
}

// Builds a new script array on each call, with one string per keyword in the order the material
// reports them. Changing the array does not change the material.
System::ArrayOf<System::String*>* Material_get_shaderKeywords(ManagedMaterial* self)
{
    const std::vector<std::string> keywords = NativeReceiver<Material>(self).GetShaderKeywords();
    System::ArrayOf<System::String*>* result = Vorpex::NewArray<System::String*>(static_cast<int32_t>(keywords.size()));
    for (size_t index = 0; index < keywords.size(); ++index)
        (*result)[static_cast<int32_t>(index)] = Vorpex::NewString(keywords[index].c_str());
    return result;
}
} // namespace

int32_t GetSetPassMaterialID()
{
    return s_SetPassMaterialID;
}

// Null has two meanings here: no pass has been recorded, or the last SetPass returned null.
// GetSetPassMaterialID tells them apart, being 0 only in the first case.
Vornish::SubProgram* GetSetPassChannels()
{
    return s_SetPassChannels;
}

// Clears both values so that an old channel assignment cannot be paired with an ID of 0.
void ClearSetPassRecord()
{
    s_SetPassMaterialID = 0;
    s_SetPassChannels = nullptr;
}

// Each name must match the script method exactly, and the function's parameters must match its
// signature, with the receiver first for instance methods. The entries with the INTERNAL_CALL_
// prefix take a struct by reference.
void RegisterMaterialBindings()
{
    RegisterInternalCall("NuvraEngine.Material::Internal_CreateWithString", &Material_Internal_CreateWithString);
    RegisterInternalCall("NuvraEngine.Material::Internal_CreateWithShader", &Material_Internal_CreateWithShader);
    RegisterInternalCall("NuvraEngine.Material::Internal_CreateWithMaterial", &Material_Internal_CreateWithMaterial);
    RegisterInternalCall("NuvraEngine.Material::get_shader", &Material_get_shader);
    RegisterInternalCall("NuvraEngine.Material::set_shader", &Material_set_shader);
    RegisterInternalCall("NuvraEngine.Material::INTERNAL_CALL_SetColor", &Material_SetColor);
    RegisterInternalCall("NuvraEngine.Material::INTERNAL_CALL_GetColor", &Material_GetColor);
    RegisterInternalCall("NuvraEngine.Material::SetTexture", &Material_SetTexture);
    RegisterInternalCall("NuvraEngine.Material::GetTexture", &Material_GetTexture);
    RegisterInternalCall("NuvraEngine.Material::Internal_GetTextureScaleAndOffset",
                         &Material_Internal_GetTextureScaleAndOffset);
    // One template serves both setters: true replaces the offset and keeps the scale, false does
    // the reverse.
    RegisterInternalCall("NuvraEngine.Material::INTERNAL_CALL_SetTextureOffset", &Material_SetTextureHalf<true>);
    RegisterInternalCall("NuvraEngine.Material::INTERNAL_CALL_SetTextureScale", &Material_SetTextureHalf<false>);
    RegisterInternalCall("NuvraEngine.Material::INTERNAL_CALL_SetMatrix", &Material_SetMatrix);
    RegisterInternalCall("NuvraEngine.Material::SetFloat", &Material_SetFloat);
    RegisterInternalCall("NuvraEngine.Material::HasProperty", &Material_HasProperty);
    RegisterInternalCall("NuvraEngine.Material::SetBuffer", &Material_SetBuffer);
    RegisterInternalCall("NuvraEngine.Material::get_passCount", &Material_get_passCount);
    RegisterInternalCall("NuvraEngine.Material::SetPass", &Material_SetPass);
    RegisterInternalCall("NuvraEngine.Material::get_renderQueue", &Material_get_renderQueue);
    RegisterInternalCall("NuvraEngine.Material::set_renderQueue", &Material_set_renderQueue);
    RegisterInternalCall("NuvraEngine.Material::CopyPropertiesFromMaterial", &Material_CopyPropertiesFromMaterial);
    RegisterInternalCall("NuvraEngine.Material::EnableKeyword", &Material_EnableKeyword);
    RegisterInternalCall("NuvraEngine.Material::get_shaderKeywords", &Material_get_shaderKeywords);
}
} // namespace Nuvra
