#include "scratch_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace plitvane::test {

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    return 0;
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& parent) {
    std::string pattern = parent + "/plitvane-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed in " + parent);
    }
    m_path = buffer.data();
}

ScratchFolder::~ScratchFolder() {
    // Make everything writable first, so that a test's read-only folder goes too.
    nftw(
        m_path.c_str(),
        [](const char* p, const struct stat* st, int type, struct FTW*) {
            if (type == FTW_D || type == FTW_DNR) {
                chmod(p, st->st_mode | S_IRWXU);
            }
            return 0;
        },
        16, FTW_PHYS);
    nftw(m_path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void ScratchFolder::write(const std::string& name, const std::string& content) const {
    writeFile(pathOf(name), content);
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        throw std::runtime_error("could not write " + path);
    }
}

void fillUp(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("could not make " + path);
    }
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const int error = errno;
    close(fd);
    if (error != ENOSPC) {
        throw std::runtime_error("could not fill up " + path);
    }
}

void ScratchFolder::makeFolder(const std::string& name) const {
    if (mkdir(pathOf(name).c_str(), 0755) != 0) {
        throw std::runtime_error("could not make folder " + name);
    }
}

void ScratchFolder::makeLink(const std::string& name, const std::string& target) const {
    if (symlink(target.c_str(), pathOf(name).c_str()) != 0) {
        throw std::runtime_error("could not make link " + name);
    }
}

std::map<std::string, std::string> ScratchFolder::contents() const {
    return contentsOf(m_path);
}

std::map<std::string, std::string> contentsOf(const std::string& folder) {
    std::map<std::string, std::string> entries;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        if (errno == ENOENT) {
            return entries;
        }
        throw std::runtime_error("could not read " + folder);
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = folder + "/" + name;
        struct stat st;
        lstat(path.c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            entries[name] = "<folder>";
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t length = readlink(path.c_str(), target, sizeof target);
            entries[name] = "-> " + std::string(target, length > 0 ? length : 0);
        } else {
            entries[name] = readFile(path);
        }
    }
    closedir(dir);
    return entries;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("could not read " + path);
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool onDifferentFileSystems(const char* a, const char* b) {
    struct stat first;
    struct stat second;
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev != second.st_dev;
}

}  // namespace plitvane::test
