/*
 * Measures an avatar's blob and stores the size on the avatar, through a derivation registered for
 * the avatar class.
 */
#include "Tools/DataWriter/AvatarDerivation.h"

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Motivo/AvatarConstant.h"
#include "Tools/DataWriter/BlobMeasure.h"
#include "Tools/DataWriter/DerivedData.h"

#include <string>

namespace Nuvra::DataWriter
{
namespace
{
bool DeriveAvatar(DerivationContext& context, std::string& error)
{
    auto* avatar = dynamic_cast<Avatar*>(context.m_Object);
    if (avatar == nullptr)
    {
        error = "the avatar's derivation was handed another class";
        return false;
    }
    const Motivo::AvatarConstant* constant = avatar->GetAvatarConstant();
    // An avatar without a blob is valid, and its stored size is left alone.
    if (constant == nullptr)
        return true;
    // Transfer serves both reading and writing, so measuring needs a non-const root.
    const uint64_t size = MeasureStoredBlob(*const_cast<Motivo::AvatarConstant*>(constant));
    avatar->SetAvatarSize(static_cast<uint32_t>(size));
    return true;
}
} // namespace

void RegisterAvatarDerivation()
{
    RegisterDerivation(Avatar::kClassID, &DeriveAvatar);
}
} // namespace Nuvra::DataWriter
