/*
 * Stores a text asset's script text and path and passes both through the serializer, each followed
 * by alignment, in an order that is part of the stored layout.
 */
#include "Runtime/Objects/TextAsset.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
namespace
{
// The marker stored type trees carry on a text asset's script text.
constexpr uint32_t kMetaScriptText = 0x4000000;
} // namespace

bool TextAsset::SetScript(const EngineString& text, bool)
{
    m_Script = text;
    return true;
}

const EngineString& TextAsset::GetScriptClassName() const
{
    // A static string is needed because the function returns a reference that has to outlive the
    // call.
    static const EngineString s_Empty;
    return s_Empty;
}

template <class TransferFunction> void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", kMetaScriptText | kMetaReferenceField);
    transfer.Align();
    transfer.Transfer(m_PathName, "m_PathName", kMetaReferenceField);
    transfer.Align();
}

NUVRA_IMPLEMENT_OBJECT_CLASS(TextAsset)
} // namespace Nuvra
