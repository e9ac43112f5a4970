#include "Runtime/Objects/MessageIdentifiers.h"

namespace Nuvra
{
#define NUVRA_MESSAGE(identifier, name, parameterType, options, scriptParameterClass) \
    constinit MessageIdentifier identifier(name, parameterType, options, scriptParameterClass);
#include "Runtime/Objects/MessageIdentifiers.def"
#undef NUVRA_MESSAGE

namespace
{
MessageIdentifier* const s_AllIdentifiers[] = {
#define NUVRA_MESSAGE(identifier, name, parameterType, options, scriptParameterClass) &identifier,
#include "Runtime/Objects/MessageIdentifiers.def"
#undef NUVRA_MESSAGE
};
} // namespace

size_t GetMessageIdentifierCount()
{
    return sizeof(s_AllIdentifiers) / sizeof(s_AllIdentifiers[0]);
}

MessageIdentifier& GetMessageIdentifierAt(size_t index)
{
    return *s_AllIdentifiers[index];
}
} // namespace Nuvra
