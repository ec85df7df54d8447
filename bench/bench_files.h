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

/// Runs a program to its end, its standard output thrown away; throws when it fails.
ProcessRun runProcess(const std::vector<std::string>& args);

/// The median of the values.
double median(std::vector<double> values);

}  // namespace plitvane::bench
