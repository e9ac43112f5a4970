#pragma once
// Materials as scripts see them: property values by name or by interned
// property ID over one shader, passes for immediate drawing, keywords and
// the render queue. Every name-based member converts the name with
// Shader.PropertyToID first (no cache), except the texture offset and
// scale members, whose internal calls take the name.
//
//   Material* tint = Material::New(Shader::Find(Vorpex::NewString("Unlit/Texture")));
//   int32_t colorID = Shader::PropertyToID(Vorpex::NewString("_Color"));
//   tint->SetColor(colorID, Color(1, 0, 0, 1));      // keep the ID when setting every frame

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/Object.h"

#include <cstdint>

namespace NuvraEngine
{
class Material : public Object
{
    VORPEX_CLASS(Material, Object)

    // A shader made from its source text and a material over it.
    static Material* New(System::String* contents);
    static Material* New(Shader* shader);
    // A copy: the source's name, shader, property values and keywords.
    static Material* New(Material* source);

    Shader* get_shader();
    void set_shader(Shader* shader);

    Color get_color();
    void set_color(Color value);
    Color GetColor(System::String* name);
    Color GetColor(int32_t nameID);
    void SetColor(System::String* name, Color color);
    void SetColor(int32_t nameID, Color color);
    void SetVector(System::String* name, Vector4 vector);
    void SetVector(int32_t nameID, Vector4 vector);

    Texture* get_mainTexture();
    void set_mainTexture(Texture* texture);
    Texture* GetTexture(System::String* name);
    Texture* GetTexture(int32_t nameID);
    void SetTexture(System::String* name, Texture* texture);
    void SetTexture(int32_t nameID, Texture* texture);

    // A texture property the material lacks reads scale (1, 1), offset (0, 0).
    Vector2 get_mainTextureOffset();
    void set_mainTextureOffset(Vector2 offset);
    Vector2 get_mainTextureScale();
    void set_mainTextureScale(Vector2 scale);
    Vector2 GetTextureOffset(System::String* name);
    Vector2 GetTextureScale(System::String* name);
    void SetTextureOffset(System::String* name, Vector2 offset);
    void SetTextureScale(System::String* name, Vector2 scale);

    void SetMatrix(System::String* name, Matrix4x4 matrix);
    void SetMatrix(int32_t nameID, Matrix4x4 matrix);
    void SetFloat(System::String* name, float value);
    void SetFloat(int32_t nameID, float value);
    bool HasProperty(System::String* name);
    bool HasProperty(int32_t nameID);
    // Binds the buffer's device buffer (none for null or a released buffer);
    // the internal call takes the name.
    void SetBuffer(System::String* name, ComputeBuffer* buffer);

    int32_t get_passCount();
    // False with an error for a pass the shader does not have.
    bool SetPass(int32_t pass);
    // The material's own queue, else (-1) the shader's.
    int32_t get_renderQueue();
    void set_renderQueue(int32_t queue);
    void CopyPropertiesFromMaterial(Material* source);
    void EnableKeyword(System::String* keyword);
    System::ArrayOf<System::String*>* get_shaderKeywords();

    // Internal calls.
    static void Internal_CreateWithString(Material* mono, System::String* contents);
    static void Internal_CreateWithShader(Material* mono, Shader* shader);
    static void Internal_CreateWithMaterial(Material* mono, Material* source);
    static void INTERNAL_CALL_SetColor(Material* self, int32_t nameID, Color& color);
    static void INTERNAL_CALL_GetColor(Material* self, int32_t nameID, Color& color);
    static void Internal_GetTextureScaleAndOffset(Material* self, System::String* name, Vector4& value);
    static void INTERNAL_CALL_SetTextureOffset(Material* self, System::String* name, Vector2& offset);
    static void INTERNAL_CALL_SetTextureScale(Material* self, System::String* name, Vector2& scale);
    static void INTERNAL_CALL_SetMatrix(Material* self, int32_t nameID, Matrix4x4& matrix);
};
VORPEX_MANAGED_NAME(Material, "NuvraEngine.Material")

void RegisterMaterialApiClasses();
} // namespace NuvraEngine
