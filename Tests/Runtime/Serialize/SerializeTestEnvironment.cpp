// The engine-test binary's file system and asynchronous reader, which the
// file-backed stream tests read through; made unless runtime start-up (or
// another environment) already made them.

#include "Tests/Support/FileReadingScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace Nuvra
{
namespace
{
class SerializeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { m_Reading = std::make_unique<FileReadingScope>(); }
    void TearDown() override { m_Reading.reset(); }

private:
    std::unique_ptr<FileReadingScope> m_Reading;
};

const ::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new SerializeEnvironment);
} // namespace
} // namespace Nuvra
