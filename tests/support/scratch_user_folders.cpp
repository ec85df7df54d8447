/*
 * Points XDG_STATE_HOME and XDG_DATA_HOME into a scratch folder and puts the old values back at
 * the end.
 */
#include "scratch_user_folders.h"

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
        // A variable that was unset is unset again, not left empty.
        unsetenv(name);
    }
}

}  // namespace

// The old values are saved before the body overwrites them; the strings are declared ahead of the
// flags, so they exist by then.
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
