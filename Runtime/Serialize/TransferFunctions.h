#pragma once
// Every transfer backend with its definitions, for the .cpp files that
// instantiate a class's field list for the six backends. Widely included
// headers use TransferFunctionsFwd.h instead.
//
//   // MyClass.cpp
//   #include "Runtime/Serialize/TransferFunctions.h"
//   template <class TransferFunction> void MyClass::Transfer(TransferFunction& transfer)
//   {
//       Super::Transfer(transfer);
//       transfer.Transfer(m_Enabled, "m_Enabled");
//       transfer.Align();
//       transfer.Transfer(m_Targets, "m_Targets", kMetaStrongReference);
//       if constexpr (TransferFunction::kIsReading)
//           RebuildCaches();
//   }

#include "Runtime/Serialize/BinaryStreamReader.h"
#include "Runtime/Serialize/BinaryStreamWriter.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/ReferenceTransfer.h"
#include "Runtime/Serialize/StreamingInfo.h"
#include "Runtime/Serialize/SwappedBinaryStreamReader.h"
#include "Runtime/Serialize/TransferFunctionsFwd.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeGuidedReader.h"
#include "Runtime/Serialize/TypelessData.h"
