/*
 * Makes folders of files for benchmarks, times programs run as child processes and takes medians
 * of the results. runProcess forks, execs and waits by itself; Spawner has a helper process,
 * forked in its constructor, call runProcess on its behalf. The two talk over a pair of pipes in
 * raw native bytes, so Spawner::run and serve must write and read the same fields in the same
 * order.
 */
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
    // FTW_DEPTH visits a folder after its contents, so remove finds it empty; FTW_PHYS keeps the
    // walk from following links out of the tree. A failed remove returns nonzero, which ends the
    // walk.
    nftw(
        path.c_str(),
        [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 64,
        FTW_DEPTH | FTW_PHYS);
}

std::vector<std::string> distinctFileNames(std::size_t count) {
    std::vector<std::string> names = makeRussianFileNames(count, 7);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The index and a space keep names distinct even where the generator repeats itself.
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

ProcessRun runProcess(const std::vector<std::string>& args, int expectedStatus) {
    // Borrows the strings of `args`, which must stay unchanged until the exec.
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
        // _exit leaves alone the exit handlers and stdio buffers copied from the parent. The
        // parent sees 127 as a failure unless it expected that status.
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 reports the usage of this one child; RUSAGE_CHILDREN would mix in earlier ones.
    wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != expectedStatus) {
        throw std::runtime_error(args.front() + " failed");
    }
    return {seconds, usage.ru_maxrss};
}

namespace {

void writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n <= 0) {
            throw std::runtime_error("pipe write failed");
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
}

// False on an error or when the pipe ends before `size` bytes, even after a partial read.
bool readAll(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, bytes, size);
        if (n <= 0) {
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The helper's loop: the exit status expected, an argument count, then each argument as length
// and bytes; answers with seconds, peak KiB and success.
[[noreturn]] void serve(int in, int out) {
    for (;;) {
        int expectedStatus = 0;
        std::size_t count = 0;
        // The pipe ends here when ~Spawner closes its side: the helper's normal way out.
        if (!readAll(in, &expectedStatus, sizeof expectedStatus) ||
            !readAll(in, &count, sizeof count)) {
            _exit(0);
        }
        std::vector<std::string> args(count);
        for (std::string& arg : args) {
            std::size_t length = 0;
            readAll(in, &length, sizeof length);
            arg.resize(length);
            readAll(in, arg.data(), length);
        }
        ProcessRun result;
        bool ok = true;
        try {
            result = runProcess(args, expectedStatus);
        } catch (const std::exception&) {
            // A failed run is reported, not fatal, so the helper can serve the next request.
            ok = false;
        }
        writeAll(out, &result.seconds, sizeof result.seconds);
        writeAll(out, &result.peakKiB, sizeof result.peakKiB);
        writeAll(out, &ok, sizeof ok);
    }
}

}  // namespace

Spawner::Spawner() {
    int toHelper[2];
    int fromHelper[2];
    if (pipe(toHelper) != 0 || pipe(fromHelper) != 0) {
        throw std::runtime_error("pipe failed");
    }
    m_helper = fork();
    if (m_helper == 0) {
        // If the helper kept this write end, it would never see its input end, and ~Spawner would
        // wait forever.
        close(toHelper[1]);
        close(fromHelper[0]);
        serve(toHelper[0], fromHelper[1]);
    }
    close(toHelper[0]);
    close(fromHelper[1]);
    m_toHelper = toHelper[1];
    m_fromHelper = fromHelper[0];
}

Spawner::~Spawner() {
    // Must come before waitpid, since this close is what ends the helper's loop.
    close(m_toHelper);
    close(m_fromHelper);
    waitpid(m_helper, nullptr, 0);
}

ProcessRun Spawner::run(const std::vector<std::string>& args, int expectedStatus) {
    writeAll(m_toHelper, &expectedStatus, sizeof expectedStatus);
    const std::size_t count = args.size();
    writeAll(m_toHelper, &count, sizeof count);
    for (const std::string& arg : args) {
        const std::size_t length = arg.size();
        writeAll(m_toHelper, &length, sizeof length);
        writeAll(m_toHelper, arg.data(), length);
    }
    ProcessRun result;
    bool ok = false;
    // `ok` is read last, so a failed run still empties the pipe of its answer and the next one
    // starts in step.
    if (!readAll(m_fromHelper, &result.seconds, sizeof result.seconds) ||
        !readAll(m_fromHelper, &result.peakKiB, sizeof result.peakKiB) ||
        !readAll(m_fromHelper, &ok, sizeof ok) || !ok) {
        throw std::runtime_error(args.front() + " failed");
    }
    return result;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count gives the upper middle value: 1, 2, 3, 4 gives 3. `values` must not be empty.
    return values[values.size() / 2];
}

}  // namespace plitvane::bench
