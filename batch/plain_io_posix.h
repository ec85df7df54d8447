#pragma once

#include <string>
#include <string_view>

namespace plitvane {

/// The folder that holds `path` ("/" for "/" and for a name at the top).
std::string parentOf(const std::string& path);

/// Makes every missing folder of `path` with mode 0700 (the user's own state and data); 0 or
/// errno.
int makePrivateFolders(const std::string& path);

/// Writes all of `text` to `fd`, going on after interruptions; 0 or errno.
int writeAll(int fd, std::string_view text);

}  // namespace plitvane
