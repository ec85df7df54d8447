#include "scratch_user_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace plitvane::test {

namespace {

bool saveVariable(const char* name, std::string& value) {
    const char* old = std::getenv(name);
    value = old != nullptr ? old : "";
    return old != nullptr;
}

void restoreVariable(const char* name, bool had, const std::string& value) {
    if (had) {
        setenv(name, value.c_str(), 1);
    } else {
        unsetenv(name);
    }
}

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

ScratchUserFolders::ScratchUserFolders()
    : m_hadState(saveVariable("XDG_STATE_HOME", m_oldState)),
      m_hadData(saveVariable("XDG_DATA_HOME", m_oldData)) {
    setenv("XDG_STATE_HOME", (m_folder.path() + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_folder.path() + "/data").c_str(), 1);
}

ScratchUserFolders::~ScratchUserFolders() {
    restoreVariable("XDG_STATE_HOME", m_hadState, m_oldState);
    restoreVariable("XDG_DATA_HOME", m_hadData, m_oldData);
}

}  // namespace plitvane::test
