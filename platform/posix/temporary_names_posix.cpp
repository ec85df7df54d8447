#include "platform/posix/temporary_names_posix.h"

#include <charconv>

#include "core/plan/target_folder.h"

namespace plitvane {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

}  // namespace

std::string TemporaryNames::next() {
    return std::string(kTemporaryPrefix) + std::to_string(m_calls.processId()) + "-" +
           std::to_string(++m_count) + std::string(kTemporarySuffix);
}

pid_t TemporaryNames::ownerOf(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
        return 0;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    return error == std::errc() && end < name.data() + name.size() && *end == '-' ? pid : 0;
}

}  // namespace plitvane
