#include <gtest/gtest.h>

#include <memory>

#include "scratch_user_folders.h"

namespace plitvane::test {

namespace {

// Every test program that links this file runs in scratch user folders from its start.
class ScratchUserEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { m_folders = std::make_unique<ScratchUserFolders>(); }
    void TearDown() override { m_folders.reset(); }

  private:
    std::unique_ptr<ScratchUserFolders> m_folders;
};

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScratchUserEnvironment);

}  // namespace

}  // namespace plitvane::test
