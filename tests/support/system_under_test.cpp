/*
 * Splits a folder's contents, keyed by relative path, by the name prefixes of the program's own
 * entries.
 */
#include "system_under_test.h"

namespace plitvane::test {

namespace {

constexpr std::string_view kKeptPrefix = ".plitvane-kept-";

}  // namespace

std::map<std::string, std::string> keptBeside(const std::map<std::string, std::string>& folder) {
    std::map<std::string, std::string> kept;
    for (const auto& [name, content] : folder) {
        const std::size_t slash = name.find('/');
        // The kept folder's own entry has no slash and is skipped; ".plitvane-kept-7-1/a.txt"
        // gives "a.txt". Of equal names in two kept folders, the last in map order stays.
        if (name.starts_with(kKeptPrefix) && slash != std::string::npos) {
            kept[name.substr(slash + 1)] = content;
        }
    }
    return kept;
}

std::map<std::string, std::string> withoutKept(std::map<std::string, std::string> folder) {
    std::erase_if(folder, [](const auto& entry) { return entry.first.starts_with(kKeptPrefix); });
    return folder;
}

std::map<std::string, std::string> withoutOwnEntries(std::map<std::string, std::string> folder) {
    std::erase_if(folder, [](const auto& entry) { return entry.first.starts_with(".plitvane-"); });
    return folder;
}

}  // namespace plitvane::test
