#pragma once

#include <map>
#include <string>

namespace plitvane::test {

/// A temporary folder for one test, removed with everything in it at the end.
class ScratchFolder {
  public:
    /// Made inside `parent` (the disk's /tmp unless told otherwise).
    explicit ScratchFolder(const std::string& parent = "/tmp");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string pathOf(const std::string& name) const { return m_path + "/" + name; }

    void write(const std::string& name, const std::string& content) const;
    void makeFolder(const std::string& name) const;
    void makeLink(const std::string& name, const std::string& target) const;

    /// Every entry by name: a file's content, "<folder>" for a folder, "-> target" for a link.
    /// Checking this whole map shows a lost, swapped or stray file.
    std::map<std::string, std::string> contents() const;

  private:
    std::string m_path;
};

/// Every entry of a folder by name, as ScratchFolder::contents gives them; nothing where the
/// folder does not exist.
std::map<std::string, std::string> contentsOf(const std::string& folder);

/// Whether the two paths lie on different file systems (both existing), as a move from one to
/// the other must copy.
bool onDifferentFileSystems(const char* a, const char* b);

/// Writes a whole file; throws when it cannot.
void writeFile(const std::string& path, const std::string& content);

/// Writes `path` until its file system is full.
void fillUp(const std::string& path);

/// Reads a whole file; throws when it cannot.
std::string readFile(const std::string& path);

}  // namespace plitvane::test
