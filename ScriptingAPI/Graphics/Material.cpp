/*
 * Creates managed materials and reads or writes their shader, properties, passes and keywords
 * through engine slots. Most property calls by name first turn the name into an ID with
 * Shader::PropertyToID and then share the path of the integer overload; buffers, keywords and
 * texture offset and scale send the string itself. The main colour and main texture accessors are
 * the same calls with a fixed property name. Structs cross to the engine by reference, so values
 * are copied into parameters or locals first.
 */
#include "ScriptingAPI/Graphics/Material.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"

namespace NuvraEngine
{
namespace
{
using Nuvra::Vorpex::InstanceInternalCall;
using Nuvra::Vorpex::InternalCall;

// The names the engine's own shaders give the base colour and base texture.
constexpr const char* kMainColorName = "_Color";
// The mainTexture accessors turn this name into an ID, while the offset and scale accessors send
// it as a string.
constexpr const char* kMainTextureName = "_MainTex";

// The property methods take managed strings, so the C constants have to be converted. Nothing is
// cached: each use of a main colour or main texture accessor asks for a new string.
System::String* Name(const char* text)
{
    return Nuvra::Vorpex::NewString(text);
}
} // namespace

// Works in two steps, like the other two factories: the managed object has to exist first, because
// the create call takes it as an argument and returns nothing. The three overloads differ only in
// pointer type, so New(nullptr) is ambiguous and does not compile without a cast.
Material* Material::New(System::String* contents)
{
    Material* material = Nuvra::Vorpex::New<Material>();
    Internal_CreateWithString(material, contents);
    return material;
}
Material* Material::New(Shader* shader)
{
    Material* material = Nuvra::Vorpex::New<Material>();
    Internal_CreateWithShader(material, shader);
    return material;
}
// The new object comes first in the create call and the one to copy from second; swapping them
// would still compile.
Material* Material::New(Material* source)
{
    Material* material = Nuvra::Vorpex::New<Material>();
    Internal_CreateWithMaterial(material, source);
    return material;
}

Shader* Material::get_shader()
{
    return InstanceInternalCall<"NuvraEngine.Material::get_shader", Shader*(Material*)>::Invoke(this);
}
void Material::set_shader(Shader* shader)
{
    InstanceInternalCall<"NuvraEngine.Material::set_shader", void(Material*, Shader*)>::Invoke(this, shader);
}

// Runs the whole chain: constant to managed string, string to ID, ID to the integer overload, and
// from there to the engine.
Color Material::get_color() { return GetColor(Name(kMainColorName)); }
void Material::set_color(Color value) { SetColor(Name(kMainColorName), value); }
Color Material::GetColor(System::String* name) { return GetColor(Shader::PropertyToID(name)); }
Color Material::GetColor(int32_t nameID)
{
    // Filled in by the engine through the reference, as the slot has no return value.
    Color color{};
    INTERNAL_CALL_GetColor(this, nameID, color);
    return color;
}
void Material::SetColor(System::String* name, Color color) { SetColor(Shader::PropertyToID(name), color); }
void Material::SetColor(int32_t nameID, Color color) { INTERNAL_CALL_SetColor(this, nameID, color); }
// A vector has no slot of its own here and travels as a colour, with x, y, z and w in the places
// of red, green, blue and alpha: (1, 2, 3, 4) is sent as Color(1, 2, 3, 4). SetColor then resolves
// the name.
void Material::SetVector(System::String* name, Vector4 vector)
{
    SetColor(name, Color(vector.x, vector.y, vector.z, vector.w));
}
void Material::SetVector(int32_t nameID, Vector4 vector)
{
    // Needs a named local, because the twin's non-const reference cannot bind to a temporary.
    Color color(vector.x, vector.y, vector.z, vector.w);
    INTERNAL_CALL_SetColor(this, nameID, color);
}

// Sends the name itself; there is no integer overload for buffers in this file.
void Material::SetBuffer(System::String* name, ComputeBuffer* buffer)
{
    InstanceInternalCall<"NuvraEngine.Material::SetBuffer", void(Material*, System::String*, ComputeBuffer*)>::Invoke(
        this, name, buffer);
}

// Resolves the ID here and calls the integer overload directly, which has the same effect as
// calling GetTexture with the name.
Texture* Material::get_mainTexture() { return GetTexture(Shader::PropertyToID(Name(kMainTextureName))); }
void Material::set_mainTexture(Texture* texture) { SetTexture(Shader::PropertyToID(Name(kMainTextureName)), texture); }
Texture* Material::GetTexture(System::String* name) { return GetTexture(Shader::PropertyToID(name)); }
Texture* Material::GetTexture(int32_t nameID)
{
    return InstanceInternalCall<"NuvraEngine.Material::GetTexture", Texture*(Material*, int32_t)>::Invoke(this, nameID);
}
void Material::SetTexture(System::String* name, Texture* texture) { SetTexture(Shader::PropertyToID(name), texture); }
void Material::SetTexture(int32_t nameID, Texture* texture)
{
    InstanceInternalCall<"NuvraEngine.Material::SetTexture", void(Material*, int32_t, Texture*)>::Invoke(this, nameID,
                                                                                                       texture);
}

Vector2 Material::get_mainTextureOffset() { return GetTextureOffset(Name(kMainTextureName)); }
void Material::set_mainTextureOffset(Vector2 offset) { SetTextureOffset(Name(kMainTextureName), offset); }
Vector2 Material::get_mainTextureScale() { return GetTextureScale(Name(kMainTextureName)); }
void Material::set_mainTextureScale(Vector2 scale) { SetTextureScale(Name(kMainTextureName), scale); }
// One engine call returns both settings packed in a Vector4, with scale in x and y and offset in z
// and w. For (2, 3, 0.5, 0.25) this returns (0.5, 0.25).
Vector2 Material::GetTextureOffset(System::String* name)
{
    Vector4 value{};
    Internal_GetTextureScaleAndOffset(this, name, value);
    return Vector2(value.z, value.w);
}
// Takes the other half of the same vector: (2, 3, 0.5, 0.25) gives a scale of (2, 3). Code that
// needs both settings by these getters makes the engine call twice.
Vector2 Material::GetTextureScale(System::String* name)
{
    Vector4 value{};
    Internal_GetTextureScaleAndOffset(this, name, value);
    return Vector2(value.x, value.y);
}
// Although the two settings are read together, each is written through its own slot, so changing
// one needs no read of the other first.
void Material::SetTextureOffset(System::String* name, Vector2 offset) { INTERNAL_CALL_SetTextureOffset(this, name, offset); }
void Material::SetTextureScale(System::String* name, Vector2 scale) { INTERNAL_CALL_SetTextureScale(this, name, scale); }

void Material::SetMatrix(System::String* name, Matrix4x4 matrix) { SetMatrix(Shader::PropertyToID(name), matrix); }
void Material::SetMatrix(int32_t nameID, Matrix4x4 matrix) { INTERNAL_CALL_SetMatrix(this, nameID, matrix); }
void Material::SetFloat(System::String* name, float value) { SetFloat(Shader::PropertyToID(name), value); }
void Material::SetFloat(int32_t nameID, float value)
{
    InstanceInternalCall<"NuvraEngine.Material::SetFloat", void(Material*, int32_t, float)>::Invoke(this, nameID,
                                                                                                  value);
}
// PropertyToID gives -1 for a null name, so a null name ends up asking the engine about ID -1.
bool Material::HasProperty(System::String* name) { return HasProperty(Shader::PropertyToID(name)); }
bool Material::HasProperty(int32_t nameID)
{
    return InstanceInternalCall<"NuvraEngine.Material::HasProperty", bool(Material*, int32_t)>::Invoke(this, nameID);
}

int32_t Material::get_passCount()
{
    return InstanceInternalCall<"NuvraEngine.Material::get_passCount", int32_t(Material*)>::Invoke(this);
}
// Graphics::DrawMeshNow draws with the pass chosen last by this call, so it has to come before the
// draw, and a later SetPass on another material replaces the choice. The engine's result is handed
// back for the caller to check.
bool Material::SetPass(int32_t pass)
{
    return InstanceInternalCall<"NuvraEngine.Material::SetPass", bool(Material*, int32_t)>::Invoke(this, pass);
}
int32_t Material::get_renderQueue()
{
    return InstanceInternalCall<"NuvraEngine.Material::get_renderQueue", int32_t(Material*)>::Invoke(this);
}
void Material::set_renderQueue(int32_t queue)
{
    InstanceInternalCall<"NuvraEngine.Material::set_renderQueue", void(Material*, int32_t)>::Invoke(this, queue);
}
// This material is the one written to, and source is the one read.
void Material::CopyPropertiesFromMaterial(Material* source)
{
    InstanceInternalCall<"NuvraEngine.Material::CopyPropertiesFromMaterial", void(Material*, Material*)>::Invoke(
        this, source);
}
void Material::EnableKeyword(System::String* keyword)
{
    InstanceInternalCall<"NuvraEngine.Material::EnableKeyword", void(Material*, System::String*)>::Invoke(this,
                                                                                                        keyword);
}
System::ArrayOf<System::String*>* Material::get_shaderKeywords()
{
    return InstanceInternalCall<"NuvraEngine.Material::get_shaderKeywords",
                                System::ArrayOf<System::String*>*(Material*)>::Invoke(this);
}

// The three create calls are static slots: mono is the object just made by New, passed as an
// ordinary argument ahead of what it is built from.
void Material::Internal_CreateWithString(Material* mono, System::String* contents)
{
    InternalCall<"NuvraEngine.Material::Internal_CreateWithString", void(Material*, System::String*)>::Invoke(
        mono, contents);
}
void Material::Internal_CreateWithShader(Material* mono, Shader* shader)
{
    InternalCall<"NuvraEngine.Material::Internal_CreateWithShader", void(Material*, Shader*)>::Invoke(mono, shader);
}
void Material::Internal_CreateWithMaterial(Material* mono, Material* source)
{
    InternalCall<"NuvraEngine.Material::Internal_CreateWithMaterial", void(Material*, Material*)>::Invoke(mono,
                                                                                                        source);
}
// In this and the other static twins below, self takes the place of this and goes through
// InternalCall as a plain first argument, unlike the instance members above.
void Material::INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color& color)
{
    InternalCall<"NuvraEngine.Material::INTERNAL_CALL_SetColor", void(Material*, int32_t, Color&)>::Invoke(self, nameID,
                                                                                                          color);
}
void Material::INTERNAL_CALL_GetColor(Material* self, int32_t nameID, Color& color)
{
    InternalCall<"NuvraEngine.Material::INTERNAL_CALL_GetColor", void(Material*, int32_t, Color&)>::Invoke(self, nameID,
                                                                                                          color);
}
// Takes the name as a string, not an ID, and overwrites all of value; GetTextureOffset and
// GetTextureScale depend on its packing order.
void Material::Internal_GetTextureScaleAndOffset(Material* self, System::String* name, Vector4& value)
{
    InternalCall<"NuvraEngine.Material::Internal_GetTextureScaleAndOffset",
                 void(Material*, System::String*, Vector4&)>::Invoke(self, name, value);
}
void Material::INTERNAL_CALL_SetTextureOffset(Material* self, System::String* name, Vector2& offset)
{
    InternalCall<"NuvraEngine.Material::INTERNAL_CALL_SetTextureOffset",
                 void(Material*, System::String*, Vector2&)>::Invoke(self, name, offset);
}
void Material::INTERNAL_CALL_SetTextureScale(Material* self, System::String* name, Vector2& scale)
{
    InternalCall<"NuvraEngine.Material::INTERNAL_CALL_SetTextureScale",
                 void(Material*, System::String*, Vector2&)>::Invoke(self, name, scale);
}
void Material::INTERNAL_CALL_SetMatrix(Material* self, int32_t nameID, Matrix4x4& matrix)
{
    InternalCall<"NuvraEngine.Material::INTERNAL_CALL_SetMatrix", void(Material*, int32_t, Matrix4x4&)>::Invoke(
        self, nameID, matrix);
}

// The table lists only these two getters. Unlike Shader and Graphics, the class is registered
// without the sealed attribute.
VORPEX_BEGIN_CLASS(Material, "NuvraEngine", "Material", kEngineImageName, kTypeAttributePublic)
    VORPEX_METHOD(get_renderQueue)
    VORPEX_METHOD(get_passCount)
VORPEX_END_CLASS()

void RegisterMaterialApiClasses()
{
    // Stands apart from RegisterGraphicsApiClasses, which does not register Material.
    Material::VorpexClass();
}
} // namespace NuvraEngine
