/*
 * Builds a temporary's name from a process id and a count, and reads the id back from such a name.
 */
#include "core/plan/temporary_name.h"

#include <charconv>

#include "core/plan/target_folder.h"

namespace plitvane {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

}  // namespace

std::string temporaryName(std::uint64_t pid, unsigned count) {
    return std::string(kTemporaryPrefix) + std::to_string(pid) + "-" + std::to_string(count) +
           std::string(kTemporarySuffix);
}

std::uint64_t temporaryNameOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
        return 0;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    std::uint64_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The digits must end at a dash: ".plitvane-42-7.tmp" gives 42, but ".plitvane-42.tmp" gives
    // 0, as does an id too large for 64 bits.
    return error == std::errc() && end < name.data() + name.size() && *end == '-' ? pid : 0;
}

}  // namespace plitvane
