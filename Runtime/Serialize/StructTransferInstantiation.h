#pragma once
// The field list of a struct that is also transferred on its own (outside
// its owner's list), instantiated for the six backends in the struct's .cpp:
//
//   #include "Runtime/Serialize/TransferFunctions.h"
//   template <class TransferFunction> void Level::Transfer(TransferFunction& transfer) { ... }
//   NUVRA_INSTANTIATE_STRUCT_TRANSFER(Level)

#include "Runtime/Serialize/TransferFunctions.h"

#define NUVRA_INSTANTIATE_STRUCT_TRANSFER(Type)                                                          \
    template void Type::Transfer<::Nuvra::BinaryStreamWriter>(::Nuvra::BinaryStreamWriter&);               \
    template void Type::Transfer<::Nuvra::BinaryStreamReader>(::Nuvra::BinaryStreamReader&);               \
    template void Type::Transfer<::Nuvra::ReferenceRemapper>(::Nuvra::ReferenceRemapper&);                 \
    template void Type::Transfer<::Nuvra::TypeTreeGenerator>(::Nuvra::TypeTreeGenerator&);                 \
    template void Type::Transfer<::Nuvra::SwappedBinaryStreamReader>(::Nuvra::SwappedBinaryStreamReader&); \
    template void Type::Transfer<::Nuvra::TypeTreeGuidedReader>(::Nuvra::TypeTreeGuidedReader&);
