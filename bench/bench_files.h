#pragma once

#include <string>
#include <vector>

namespace plitvane::bench {

/// A new empty folder inside `parent`.
std::string makeTempFolder(const std::string& parent);

/// Removes a folder with everything in it.
void removeTree(const std::string& path);

/// Distinct realistic names: generated Russian names with a serial number in front.
std::vector<std::string> distinctFileNames(std::size_t count);

/// Makes the files in the folder, each of `size` bytes, and flushes them to the disk.
void makeFiles(const std::string& folder, const std::vector<std::string>& names, std::size_t size);

struct ProcessRun {
    double seconds = 0;
    long peakKiB = 0;
};

/// Runs a program to its end, its standard output thrown away; throws when it fails (ends other
/// than with `expectedStatus`). The peak
/// memory is that of the program only if this process was small when it forked: a forked
/// child's peak includes the pages it shared with its parent before exec. Spawner avoids that.
ProcessRun runProcess(const std::vector<std::string>& args, int expectedStatus = 0);

/// Starts programs from a helper process forked while the caller is still small, so that their
/// peak memory is their own.
class Spawner {
  public:
    /// Forks the helper now: make it before the process grows, and after setting the
    /// environment that the programs are to have.
    Spawner();
    ~Spawner();
    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;

    /// As runProcess, from the helper.
    ProcessRun run(const std::vector<std::string>& args, int expectedStatus = 0);

  private:
    int m_toHelper = -1;
    int m_fromHelper = -1;
    int m_helper = -1;
};

/// The median of the values.
double median(std::vector<double> values);

}  // namespace plitvane::bench
