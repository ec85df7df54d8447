#include "core/plan/target_folder.h"

#include "names/name_case.h"
#include "names/windows_names.h"

namespace plitvane {

std::string_view NameComparison::key(std::string_view name, std::string& storage) const {
    if (!m_ignoresCase) {
        return name;
    }
    storage.clear();
    appendCaseFolded(storage, name);
    return storage;
}

void NameComparison::appendKey(std::string& out, std::string_view name) const {
    if (m_ignoresCase) {
        appendCaseFolded(out, name);
    } else {
        out += name;
    }
}

bool TargetTraits::tooLong(std::string_view name) const {
    return (system == NameSystem::Windows ? utf16Length(name) : name.size()) > nameMax;
}

bool TargetTraits::refuses(std::string_view name) const {
    return (system == NameSystem::Windows || windowsNames) && isRefusedByWindows(name);
}

bool TargetTraits::hides(std::string_view name) const {
    return system == NameSystem::Posix && name.starts_with('.');
}

void TargetFolder::add(std::string_view name, EntryKind kind) {
    if (name.starts_with(kTemporaryPrefix)) {
        m_temporaries.emplace_back(name);
    }
    m_traits.comparison.appendKey(m_keys, name);
    m_ends.push_back(static_cast<std::uint32_t>(m_keys.size()));
    m_kinds.push_back(kind);
}

void TargetFolder::seal() {
    m_index.emplace(m_kinds.size());
    const auto keyAtPosition = [this](std::int32_t position) { return keyAt(position); };
    for (std::size_t i = 0; i < m_kinds.size(); ++i) {
        const auto position = static_cast<std::int32_t>(i);
        const std::int32_t held = m_index->insert(keyAt(position), position, keyAtPosition);
        // Two names under one key (possible in a case-folding folder made case-sensitive
        // later): a folder among them decides, since nothing can be put there.
        if (held != position && m_kinds[i] == EntryKind::Folder) {
            m_kinds[static_cast<std::size_t>(held)] = EntryKind::Folder;
        }
    }
}

std::optional<EntryKind> TargetFolder::find(std::string_view key) const {
    if (!m_index) {
        return std::nullopt;
    }
    const std::int32_t position = m_index->find(key, [this](std::int32_t at) { return keyAt(at); });
    if (position == NameIndex::kAbsent) {
        return std::nullopt;
    }
    return m_kinds[static_cast<std::size_t>(position)];
}

std::string_view TargetFolder::keyAt(std::int32_t position) const {
    const auto at = static_cast<std::size_t>(position);
    const std::size_t begin = at == 0 ? 0 : m_ends[at - 1];
    return std::string_view(m_keys).substr(begin, m_ends[at] - begin);
}

}  // namespace plitvane
