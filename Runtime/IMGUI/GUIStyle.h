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

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/PPtr.h"

#include <cstdint>

namespace Nuvra
{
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
