/*
 * Connects the GUIDrawing slot to the style renderer and the graphics device. Installing puts a
 * single StyleDrawing object in the slot and remembers the one it replaces; uninstalling puts that
 * one back. Each style call first copies the managed content into a native GUIContent on the
 * stack, then hands it to the style.
 */
#include "Runtime/IMGUI/GUIDrawingService.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUINeighbours.h"
#include "Runtime/IMGUI/GUIRenderResources.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Platform/Vorpex/ScriptingServices.h"

#include <cmath>

namespace Nuvra
{
namespace
{
// Reads the reference stored at the field's offset from the start of the object. The object must
// not be null and the field must hold a reference, because its bytes are reinterpreted as one; a
// null class or an unknown name gives null.
ScriptingObjectPtr ReadObjectField(ScriptingObjectPtr object, ScriptingClassPtr klass, const char* name)
{
    ScriptingFieldPtr field = klass != nullptr ? ScriptingClassFieldByName(klass, name) : nullptr;
    if (field == nullptr)
        return nullptr;
    return *reinterpret_cast<ScriptingObjectPtr*>(reinterpret_cast<char*>(object) + ScriptingFieldOffset(field));
}

UTF16String ReadStringField(ScriptingObjectPtr object, ScriptingClassPtr klass, const char* name)
{
    ScriptingObjectPtr text = ReadObjectField(object, klass, name);
    return text != nullptr ? UTF16String(ScriptingStringToUtf8(text).c_str()) : UTF16String();
}

class StyleDrawing final : public GUIDrawing
{
public:
    // OnGUI drawing into a render texture clips and projects in its pixels.
    Vector2f GetRenderTargetSize() override
    {
        if (HasGfxDevice())
            if (const RenderTexture* target = RenderTexture::GetActive())
                return Vector2f(static_cast<float>(target->GetWidth()), static_cast<float>(target->GetHeight()));
        return GUIDrawing::GetRenderTargetSize();
    }
    void SetRenderState(const Rectf& viewport, const Matrix4x4f& projection) override
    {
        if (!HasGfxDevice())
            return;
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(RectInt{static_cast<int32_t>(viewport.x), static_cast<int32_t>(viewport.y),
                                   static_cast<int32_t>(viewport.width), static_cast<int32_t>(viewport.height)});
        device.SetProjectionMatrix(projection);
        // View and world become identity so that matrices left by earlier drawing do not add to
        // the GUI's projection.
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
    }
    // The qualified name reaches the free function; unqualified, the call would find this method
    // again and recurse without end.
    void SetGUIClipRect(const Rectf& visible) override { Nuvra::SetGUIClipRect(visible); }
    void DrawStyle(GUIState& state, const GUIStyle& style, const Rectf& rect, ScriptingObjectPtr content, bool hover,
                   bool active, bool on, bool keyboardFocus) override
    {
        GUIContent native;
        GUIContentFromManaged(content, native);
        style.Draw(state, rect, native, hover, active, on, keyboardFocus);
    }
    void DrawStyleForControl(GUIState& state, const GUIStyle& style, const Rectf& rect, ScriptingObjectPtr content,
                             int32_t controlID, bool on) override
    {
        GUIContent native;
        GUIContentFromManaged(content, native);
        style.DrawForControl(state, rect, native, controlID, on);
    }
};

StyleDrawing s_Drawing;
GUIDrawing* s_Previous = nullptr;
bool s_Installed = false;
} // namespace

void GUIContentFromManaged(ScriptingObjectPtr managed, GUIContent& content)
{
    // Starts from defaults, so a null object or a missing field leaves no text, tooltip or image
    // from the caller's previous use.
    content = GUIContent();
    if (managed == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        return;
    }
    ScriptingClassPtr klass = ScriptingObjectClass(managed);
    content.m_Text = ReadStringField(managed, klass, "m_Text");
    content.m_Tooltip = ReadStringField(managed, klass, "m_Tooltip");
    if (ScriptingObjectPtr image = ReadObjectField(managed, klass, "m_Image"))
        content.m_Image = GetManagedInstanceID(image);
}

void InstallGUIDrawing()
{
    // A second install would otherwise record s_Drawing as its own predecessor, and uninstalling
    // would then leave it in the slot.
    if (s_Installed)
        return;
    s_Previous = SetGUIDrawing(&s_Drawing);
    s_Installed = true;
}

void UninstallGUIDrawing()
{
    if (!s_Installed)
        return;
    SetGUIDrawing(s_Previous);
    s_Previous = nullptr;
    s_Installed = false;
}
} // namespace Nuvra
