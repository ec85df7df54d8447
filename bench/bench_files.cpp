#include "bench_files.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "russian_names.h"

namespace plitvane::bench {

std::string makeTempFolder(const std::string& parent) {
    std::string pattern = parent + "/plitvane-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed in " + parent);
    }
    return pattern;
}

void removeTree(const std::string& path) {
    nftw(
        path.c_str(),
        [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 64,
        FTW_DEPTH | FTW_PHYS);
}

std::vector<std::string> distinctFileNames(std::size_t count) {
    std::vector<std::string> names = makeRussianFileNames(count, 7);
    for (std::size_t i = 0; i < names.size(); ++i) {
        names[i] = std::to_string(i) + " " + names[i];
    }
    return names;
}

void makeFiles(const std::string& folder, const std::vector<std::string>& names, std::size_t size) {
    const std::string content(size, 'x');
    for (const std::string& name : names) {
        const int fd = open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || write(fd, content.data(), size) != static_cast<ssize_t>(size)) {
            throw std::runtime_error("could not make " + name);
        }
        close(fd);
    }
    sync();
}

ProcessRun runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(args.front() + " failed");
    }
    return {seconds, usage.ru_maxrss};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace plitvane::bench
