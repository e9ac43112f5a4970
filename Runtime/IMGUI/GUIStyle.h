#pragma once
// The native style records of the immediate-mode GUI: RectOffset (four
// insets) and GUIStyle (how one kind of control looks). Script data stores
// them through their Transfer, in the field order below; the GUI module
// adds drawing and measuring to these same records.
//
//   GUIStyle style;                 // the default style: rich text, stretch width
//   style.m_Padding.left = 4;
//   GUIStyle copy(style);           // every field, the name included
//
// Texture and font references are kept as instance IDs (0: none) and are
// stored as a file ID and a path ID like every object reference.
//
// The GUI module (nuvra_imgui) draws and measures with a style in the
// current event of a GUI state:
//
//   style.Draw(state, rect, content, hover, active, on, keyboardFocus);
//   Vector2f size = style.CalcSize(state, content);    // padding included

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
class Font;
class GUIState;
class UTF16String;
struct GUIContent;

struct RectOffset
{
    static constexpr const char* kTypeName = "RectOffset";

    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }
};

// An object reference held as an instance ID, moved as file ID and path ID
// (converted through the persistent manager when a serialized file is
// written or read).
// A type tree describes it as a node of typeName; a remapper visits the ID.
template <class TransferFunction>
void TransferInstanceIDReference(int32_t& instanceID, TransferFunction& transfer, const char* name,
                                 const char* typeName)
{
    int32_t fileID = instanceID;
    int64_t pathID = 0;
    if constexpr (TransferFunction::kIsRemapper)
    {
        const int32_t generated = transfer.GenerateInstanceID(instanceID);
        if (transfer.StoresResults())
            instanceID = generated;
    }
    else if constexpr (TransferFunction::kIsTypeTreeGenerator)
    {
        transfer.BeginNode(name, typeName, &instanceID, kMetaNoFlags);
        transfer.Transfer(fileID, "m_FileID", kMetaReferenceField);
        transfer.Transfer(pathID, "m_PathID", kMetaReferenceField);
        transfer.EndNode();
    }
    else if constexpr (TransferFunction::kIsGuidedReader)
    {
        // Found by name whatever its stored type; absent: unchanged.
        if (transfer.BeginTransfer(name, typeName, nullptr, TransferFunction::kAcceptAnyStoredType) ==
            TransferFunction::kFieldAbsent)
            return;
        fileID = 0;
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
        transfer.EndTransfer();
        instanceID = transfer.IsSerializedFile() ? LocalFileAndPathIDToInstanceID(fileID, pathID) : fileID;
    }
    else if constexpr (TransferFunction::kIsWriting)
    {
        if (transfer.IsSerializedFile())
            InstanceIDToLocalFileAndPathID(instanceID, fileID, pathID);
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
    }
    else
    {
        static_assert(TransferFunction::kIsReading && !TransferFunction::kIsGuidedReader,
                      "the plain binary writer and readers");
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
        instanceID = transfer.IsSerializedFile() ? LocalFileAndPathIDToInstanceID(fileID, pathID) : fileID;
    }
}

struct GUIStyleState
{
    static constexpr const char* kTypeName = "GUIStyleState";

    int32_t m_Background = 0; // Texture2D instance ID
    ColorRGBA m_TextColor{0.0f, 0.0f, 0.0f, 1.0f};

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferInstanceIDReference(m_Background, transfer, "m_Background", "PPtr<Texture2D>");
        transfer.Transfer(m_TextColor, "m_TextColor");
    }
};

class GUIStyle
{
public:
    static constexpr int kStateCount = 8;
    static constexpr int kOffsetCount = 4;
    static constexpr const char* kTypeName = "GUIStyle";
    static constexpr const char* kStateNames[kStateCount] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                                             "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
    static constexpr const char* kOffsetNames[kOffsetCount] = {"m_Border", "m_Margin", "m_Padding", "m_Overflow"};

    EngineString m_Name;
    // normal, hover, active, focused, on normal, on hover, on active, on focused
    GUIStyleState m_States[kStateCount];
    // border, margin, padding, overflow
    RectOffset m_Offsets[kOffsetCount];
    int32_t m_Font = 0; // Font instance ID
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_Clipping = 0;
    int32_t m_ImagePosition = 0;
    Vector2f m_ContentOffset;
    Vector2f m_ClipOffset; // set by scripts, never stored
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

    GUIStyleState& GetStyleState(int index) { return m_States[index]; }
    RectOffset& GetRectOffset(int index) { return m_Offsets[index]; }
    RectOffset& GetBorder() { return m_Offsets[0]; }
    RectOffset& GetMargin() { return m_Offsets[1]; }
    RectOffset& GetPadding() { return m_Offsets[2]; }
    RectOffset& GetOverflow() { return m_Offsets[3]; }
    const RectOffset& GetBorder() const { return m_Offsets[0]; }
    const RectOffset& GetPadding() const { return m_Offsets[2]; }
    const RectOffset& GetOverflow() const { return m_Offsets[3]; }

    // --- Drawing and measuring (nuvra_imgui; main thread) -------------------
    // States by index, as GetStyleState counts them.
    enum StateIndex : int
    {
        kNormal = 0,
        kHover = 1,
        kActive = 2,
        kFocused = 3,
        kOnNormal = 4,
        kOnHover = 5,
        kOnActive = 6,
        kOnFocused = 7,
    };
    // The state shown for the flags; a state without a background is never
    // shown, so the normal one stands in for it.
    int SelectState(bool isHover, bool isActive, bool on, bool hasKeyboardFocus, bool guiEnabled) const;
    // Background, image and text in rect, cut at the visible rectangle.
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    // Draw with the states the control's ID has in the current event.
    void DrawForControl(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t controlID,
                        bool on) const;
    // The text cursor before the character at index.
    void DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t index,
                    const ColorRGBA& cursorColour) const;
    // Draw for a text field: with keyboard focus, the cursor or selection
    // between the two indices (or the composition underline) under the content.
    void DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover,
                               bool isActive, bool on, bool hasKeyboardFocus, int32_t cursorIndex,
                               int32_t selectIndex, bool drawAsComposition, const ColorRGBA& cursorColour,
                               const ColorRGBA& selectionColour) const;

    // Sizes include the padding (or are the fixed sizes).
    Vector2f CalcSize(GUIState& state, const GUIContent& content) const;
    // A maximum of 0 does not limit.
    Vector2f CalcSizeWithConstraints(GUIState& state, const GUIContent& content, Vector2f maximum) const;
    float CalcHeight(GUIState& state, const GUIContent& content, float width) const;
    void CalcMinMaxWidth(GUIState& state, const GUIContent& content, float& minWidth, float& maxWidth) const;
    // Where the cursor before the character at index is drawn; (0, 0) without text.
    Vector2f GetCursorPixelPosition(GUIState& state, const Rectf& rect, const GUIContent& content,
                                    int32_t index) const;
    // The character index nearest to point; 0 without text.
    int32_t GetCursorStringIndex(GUIState& state, const Rectf& rect, const GUIContent& content,
                                 Vector2f point) const;
    int32_t GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const;
    float GetLineHeight() const;
    // The style's font when it is loaded, else the default font scripts
    // set, else the built-in font; null when there is none.
    Font* GetCurrentFont() const;
    // The font styles without a loadable font use before the built-in one (null: none).
    static void SetDefaultFont(Font* font);

    // The stored layout: name, the eight states, the four offsets, the font,
    // then the scalar settings with two alignments after the byte pairs.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        for (int i = 0; i < kStateCount; ++i)
            transfer.Transfer(m_States[i], kStateNames[i]);
        for (int i = 0; i < kOffsetCount; ++i)
            transfer.Transfer(m_Offsets[i], kOffsetNames[i]);
        TransferInstanceIDReference(m_Font, transfer, "m_Font", "PPtr<Font>");
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_FontStyle, "m_FontStyle");
        transfer.Transfer(m_Alignment, "m_Alignment");
        transfer.Transfer(m_WordWrap, "m_WordWrap");
        transfer.Transfer(m_RichText, "m_RichText");
        transfer.Align();
        transfer.Transfer(m_Clipping, "m_TextClipping");
        transfer.Transfer(m_ImagePosition, "m_ImagePosition");
        transfer.Transfer(m_ContentOffset, "m_ContentOffset");
        transfer.Transfer(m_FixedWidth, "m_FixedWidth");
        transfer.Transfer(m_FixedHeight, "m_FixedHeight");
        transfer.Transfer(m_StretchWidth, "m_StretchWidth");
        transfer.Transfer(m_StretchHeight, "m_StretchHeight");
        transfer.Align();
    }
};
} // namespace Nuvra
