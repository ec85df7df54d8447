#pragma once

#include <map>
#include <string>

namespace plitvane::test {

/// A temporary folder for one test under the system's temporary folder, removed with everything
/// in it at the end. Names are UTF-8 (WTF-8), as the program keeps them.
class WindowsScratch {
  public:
    WindowsScratch();
    ~WindowsScratch();
    WindowsScratch(const WindowsScratch&) = delete;
    WindowsScratch& operator=(const WindowsScratch&) = delete;

    /// The folder, as people write it ("C:\users\…\Temp\plitvane-…").
    const std::string& path() const { return m_path; }
    std::string pathOf(const std::string& name) const { return m_path + "\\" + name; }

    void write(const std::string& name, const std::string& content) const;
    void makeFolder(const std::string& name) const;

    /// Every entry by name: a file's content, "<folder>" for a folder (and its entries as
    /// "folder/name"), with " [hidden]" after an entry that has the hidden attribute. Checking this
    /// whole map shows a lost, swapped or stray file.
    std::map<std::string, std::string> contents() const;

  private:
    std::string m_path;
};

/// Reads a whole file; throws when it cannot.
std::string readFile(const std::string& path);

/// Writes a whole file; throws when it cannot.
void writeFile(const std::string& path, const std::string& content);

/// Every entry of a folder by name, as WindowsScratch::contents gives them.
std::map<std::string, std::string> contentsOf(const std::string& folder);

/// The same entries with the folders where replaced files are kept (".plitvane-kept-PID-N",
/// whose process id and count differ from run to run) named "<kept>", and what they hold
/// "<kept>/NAME": compared by their kind only.
std::map<std::string, std::string> keptByKind(const std::map<std::string, std::string>& files);

}  // namespace plitvane::test
