// plitvane-cli run against plain loops of the system calls it cannot do without, over the
// same files, in one run:
//   rename: 100,000 files in one folder, on tmpfs and on the disk, against a loop that lists
//           and sorts the folder and calls renameat2(RENAME_NOREPLACE) once per file; then
//           `plitvane-cli undo` of that run against the same loop, and the size of the run's
//           journal (kept on the disk, as in a home folder) per file beyond the names;
//   large:  the same rename and undo of 1,000,000 files on tmpfs (or LARGE), with the undo's
//           peak memory a file; then that run against mmv giving every file a new name;
//   dry run: the plan of 100,000 files printed, against `ls -1` of that folder;
//   copy:   10,000 files of 4 KiB into another folder, against a loop of open(O_EXCL),
//           copy_file_range and futimens;
//   move:   10,000 files of 4 KiB from tmpfs to the disk, against mv;
//   sparse: a 1 GiB file holding 4 KiB, copied, against cp --sparse=always;
//   suffix: the dry run of 100,000 names that all become one new name, giving each a suffix,
//           against the same dry run that reports them as collisions;
//   taken:  numbering 10,000 photos of 32 KiB (an EXIF header of 8 KiB) by the date taken,
//           against numbering them by their names: the run, and the dry run.
// The plain loops give the files the same new names as plitvane-cli, made before their clocks
// start. Prints medians, their ratio and the command's peak memory.
//
// Usage: run_bench PLITVANE_CLI [REPETITIONS] [ONLY] [LARGE]
//   ONLY: run the lines whose titles hold it; LARGE: the count of the large rename (1000000).

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <linux/fs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench_files.h"
#include "exif_photos.h"
#include "names/compose_new_name.h"
#include "names/number_prefix.h"

namespace {

using namespace plitvane::bench;
using Clock = std::chrono::steady_clock;

struct Measurement {
    double seconds = 0;
};

std::vector<std::string> listSorted(int dirFd) {
    std::vector<std::string> names;
    DIR* dir = fdopendir(dup(dirFd));
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] != '.') {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The new names that plitvane-cli would give, made before the clock starts, so that the plain
// loops create entries of the same lengths and spend no time on names.
std::vector<std::string> newNamesFor(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    const int width = plitvane::NumberWidth(static_cast<std::int64_t>(names.size()));
    std::vector<std::string> newNames;
    newNames.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        newNames.push_back(plitvane::ComposeNewName(names[i], static_cast<std::int64_t>(i), width,
                                                    {.numbering = true, .transliteration = true}));
    }
    return newNames;
}

Measurement plainRenameLoop(const std::string& folder, const std::vector<std::string>& targets) {
    const auto start = Clock::now();
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const std::vector<std::string> names = listSorted(dir);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& target = targets[i];
        if (renameat2(dir, names[i].c_str(), dir, target.c_str(), RENAME_NOREPLACE) != 0) {
            throw std::runtime_error("rename failed");
        }
    }
    close(dir);
    return {std::chrono::duration<double>(Clock::now() - start).count()};
}

Measurement plainCopyLoop(const std::string& folder, const std::string& destination,
                          const std::vector<std::string>& targets) {
    const auto start = Clock::now();
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    const int to = open(destination.c_str(), O_RDONLY | O_DIRECTORY);
    const std::vector<std::string> names = listSorted(dir);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int in = openat(dir, names[i].c_str(), O_RDONLY);
        const int out = openat(to, targets[i].c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (in < 0 || out < 0) {
            throw std::runtime_error("open failed");
        }
        while (copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0) > 0) {
        }
        struct stat st;
        fstat(in, &st);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(out, times);
        close(in);
        close(out);
    }
    close(dir);
    close(to);
    return {std::chrono::duration<double>(Clock::now() - start).count()};
}

// The newest journal of the folder that XDG_STATE_HOME names.
std::string newestJournal() {
    const std::string runs = std::string(std::getenv("XDG_STATE_HOME")) + "/plitvane/runs";
    const int dir = open(runs.c_str(), O_RDONLY | O_DIRECTORY);
    const std::vector<std::string> names = listSorted(dir);
    close(dir);
    return names.empty() ? std::string() : runs + "/" + names.back();
}

// Bytes of the newest journal per file, beyond the bytes of the names it holds.
double journalBytesPerFile(const std::vector<std::string>& names,
                           const std::vector<std::string>& targets) {
    struct stat st;
    if (stat(newestJournal().c_str(), &st) != 0) {
        return -1;
    }
    double nameBytes = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        nameBytes += static_cast<double>(names[i].size() + targets[i].size());
    }
    return (static_cast<double>(st.st_size) - nameBytes) / static_cast<double>(names.size());
}

// Alternates the two on fresh copies of the same files, so that drift hits both alike.
void compare(Spawner& spawner, const char* title, const std::string& parent, std::size_t count,
             std::size_t size, int repetitions, const std::string& cli, bool copy) {
    const std::vector<std::string> names = distinctFileNames(count);
    const std::vector<std::string> targets = newNamesFor(names);
    std::vector<double> ours;
    std::vector<double> plain;
    std::vector<double> undos;
    double journalBytes = 0;
    long peakKiB = 0;
    long undoPeakKiB = 0;
    for (int r = 0; r < repetitions; ++r) {
        for (const bool ourTurn : {true, false}) {
            const std::string folder = makeTempFolder(parent);
            const std::string destination = makeTempFolder(parent);
            makeFiles(folder, names, size);
            if (ourTurn) {
                std::vector<std::string> args{cli, "run", "--translit", "--number", "--yes"};
                if (copy) {
                    args.insert(args.end(), {"--copy", "--to", destination});
                } else {
                    args.push_back("--rename");
                }
                args.push_back(folder);
                const ProcessRun m = spawner.run(args);
                ours.push_back(m.seconds);
                peakKiB = std::max(peakKiB, m.peakKiB);
                if (!copy) {
                    journalBytes = journalBytesPerFile(names, targets);
                    const ProcessRun undo = spawner.run({cli, "undo", "--yes"});
                    undos.push_back(undo.seconds);
                    undoPeakKiB = std::max(undoPeakKiB, undo.peakKiB);
                }
            } else {
                plain.push_back(copy ? plainCopyLoop(folder, destination, targets).seconds
                                     : plainRenameLoop(folder, targets).seconds);
            }
            removeTree(folder);
            removeTree(destination);
        }
    }
    const double ourMedian = median(ours);
    const double plainMedian = median(plain);
    std::printf("%-34s plitvane-cli %7.3f s   plain loop %7.3f s   ratio %.2f   peak %.1f MiB\n",
                title, ourMedian, plainMedian, ourMedian / plainMedian,
                static_cast<double>(peakKiB) / 1024.0);
    if (!undos.empty()) {
        std::printf(
            "%-34s plitvane-cli %7.3f s   plain loop %7.3f s   ratio %.2f   journal "
            "%.1f B/file beyond names   peak %.1f MiB, %.0f B/file\n",
            "  its undo", median(undos), plainMedian, median(undos) / plainMedian, journalBytes,
            static_cast<double>(undoPeakKiB) / 1024.0,
            static_cast<double>(undoPeakKiB) * 1024.0 / static_cast<double>(count));
    }
    std::fflush(stdout);
}

// The dry run against `ls -1` of the same folder (both sort in the Russian locale), alternating.
void compareDryRun(Spawner& spawner, const char* title, const std::string& parent,
                   std::size_t count, int repetitions, const std::string& cli) {
    const std::string folder = makeTempFolder(parent);
    makeFiles(folder, distinctFileNames(count), 0);
    std::vector<double> ours;
    std::vector<double> ls;
    long peakKiB = 0;
    for (int r = 0; r < repetitions; ++r) {
        const ProcessRun m =
            spawner.run({cli, "run", "--rename", "--translit", "--number", "--dry-run", folder});
        ours.push_back(m.seconds);
        peakKiB = std::max(peakKiB, m.peakKiB);
        ls.push_back(spawner.run({"/bin/ls", "-1", folder}).seconds);
    }
    removeTree(folder);
    const double ourMedian = median(ours);
    const double lsMedian = median(ls);
    std::printf("%-34s plitvane-cli %7.3f s   ls -1      %7.3f s   ratio %.2f   peak %.1f MiB\n",
                title, ourMedian, lsMedian, ourMedian / lsMedian,
                static_cast<double>(peakKiB) / 1024.0);
    std::fflush(stdout);
}

// A move of many small files to another file system against `mv` of the same files into the
// same folder (which flushes nothing), alternating.
void compareMoveAcross(Spawner& spawner, const char* title, std::size_t count, int repetitions,
                       const std::string& cli) {
    const std::vector<std::string> names = distinctFileNames(count);
    std::vector<double> ours;
    std::vector<double> mv;
    for (int r = 0; r < repetitions; ++r) {
        for (const bool ourTurn : {true, false}) {
            const std::string folder = makeTempFolder("/dev/shm");
            const std::string destination = makeTempFolder("/tmp");
            makeFiles(folder, names, 4096);
            if (ourTurn) {
                ours.push_back(spawner
                                   .run({cli, "run", "--rename", "--translit", "--number", "--yes",
                                         "--to", destination, folder})
                                   .seconds);
            } else {
                std::vector<std::string> args{"/bin/mv", "-t", destination, "--"};
                for (const std::string& name : names) {
                    args.push_back(folder + "/" + name);
                }
                mv.push_back(spawner.run(args).seconds);
            }
            removeTree(folder);
            removeTree(destination);
        }
    }
    std::printf("%-34s plitvane-cli %7.3f s   mv         %7.3f s   ratio %.2f\n", title,
                median(ours), median(mv), median(ours) / median(mv));
    std::fflush(stdout);
}

// A sparse file of 1 GiB holding 4 KiB of data, copied, against `cp --sparse=always`; with
// the blocks that each copy takes on the disk.
void compareSparseCopy(Spawner& spawner, const char* title, int repetitions,
                       const std::string& cli) {
    constexpr off_t kSize = off_t{1} << 30;
    const std::string folder = makeTempFolder("/tmp");
    const std::string source = folder + "/Разреженный.bin";
    {
        const int fd = open(source.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const std::string data(4096, 'd');
        if (fd < 0 || pwrite(fd, data.data(), data.size(), kSize / 2) != 4096 ||
            ftruncate(fd, kSize) != 0) {
            throw std::runtime_error("could not make the sparse file");
        }
        close(fd);
    }
    std::vector<double> ours;
    std::vector<double> cp;
    long long ourBlocks = 0;
    long long cpBlocks = 0;
    for (int r = 0; r < repetitions; ++r) {
        const std::string ourTarget = makeTempFolder("/tmp");
        ours.push_back(
            spawner.run({cli, "run", "--copy", "--translit", "--yes", "--to", ourTarget, folder})
                .seconds);
        struct stat st;
        stat((ourTarget + "/razrezhennyj.bin").c_str(), &st);
        ourBlocks = st.st_blocks;
        removeTree(ourTarget);
        const std::string cpTarget = makeTempFolder("/tmp");
        cp.push_back(
            spawner.run({"/bin/cp", "--sparse=always", source, cpTarget + "/copy.bin"}).seconds);
        stat((cpTarget + "/copy.bin").c_str(), &st);
        cpBlocks = st.st_blocks;
        removeTree(cpTarget);
    }
    removeTree(folder);
    std::printf(
        "%-34s plitvane-cli %7.3f s   cp         %7.3f s   ratio %.2f   on disk %lld "
        "against %lld KiB\n",
        title, median(ours), median(cp), median(ours) / median(cp), ourBlocks / 2, cpBlocks / 2);
    std::fflush(stdout);
}

// `count` names that transliterate to one or a few new names: "Кот" and marks, which a new
// name drops, a different run of them for each.
std::vector<std::string> namesOfOneNewName(std::size_t count) {
    constexpr std::string_view kMarks = "!#$%&()+,;=@[]^_{}~";
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = "Кот";
        std::size_t rest = i;
        do {
            name += kMarks[rest % kMarks.size()];
            rest /= kMarks.size();
        } while (rest > 0);
        names.push_back(name + ".txt");
    }
    return names;
}

// The plan with suffixes against the plan that reports the same names as collisions, each
// printed in full, alternating.
void compareSuffixes(Spawner& spawner, const char* title, std::size_t count, int repetitions,
                     const std::string& cli) {
    const std::string folder = makeTempFolder("/dev/shm");
    makeFiles(folder, namesOfOneNewName(count), 0);
    std::vector<double> suffixed;
    std::vector<double> reported;
    for (int r = 0; r < repetitions; ++r) {
        suffixed.push_back(spawner
                               .run({cli, "run", "--rename", "--translit", "--dry-run",
                                     "--on-collision", "suffix", folder})
                               .seconds);
        // The plan holds collisions: its dry run ends with status 1.
        reported.push_back(
            spawner.run({cli, "run", "--rename", "--translit", "--dry-run", folder}, 1).seconds);
    }
    removeTree(folder);
    std::printf("%-34s suffixes     %7.3f s   collisions %7.3f s   ratio %.2f\n", title,
                median(suffixed), median(reported), median(suffixed) / median(reported));
    std::fflush(stdout);
}

struct Medians {
    double first = 0;
    double second = 0;
};

// Times `first` and `second` (each gives the seconds of its command) over fresh folders in
// `parent` that `fill` makes, alternating, so that drift hits both alike; the medians.
Medians alternateOnFreshFolders(const std::string& parent, int repetitions,
                                const std::function<void(const std::string&)>& fill,
                                const std::function<double(const std::string&)>& first,
                                const std::function<double(const std::string&)>& second) {
    std::vector<double> firsts;
    std::vector<double> seconds;
    for (int r = 0; r < repetitions; ++r) {
        for (const bool firstTurn : {true, false}) {
            const std::string folder = makeTempFolder(parent);
            fill(folder);
            (firstTurn ? firsts : seconds).push_back((firstTurn ? first : second)(folder));
            removeTree(folder);
        }
    }
    return {median(firsts), median(seconds)};
}

// The run against mmv renaming the same files in the same folder (each name given a letter in
// front: a rename of every file, planned whole as mmv plans it, without transliteration, journal
// or undo).
void compareMmv(Spawner& spawner, const char* title, const std::string& parent, std::size_t count,
                int repetitions, const std::string& cli) {
    const std::vector<std::string> names = distinctFileNames(count);
    const Medians m = alternateOnFreshFolders(
        parent, repetitions, [&](const std::string& folder) { makeFiles(folder, names, 0); },
        [&](const std::string& folder) {
            return spawner.run({cli, "run", "--rename", "--translit", "--number", "--yes", folder})
                .seconds;
        },
        [&](const std::string& folder) {
            return spawner.run({"/bin/sh", "-c", "cd \"$0\" && exec mmv -r '*' 'x#1'", folder})
                .seconds;
        });
    std::printf("%-34s plitvane-cli %7.3f s   mmv        %7.3f s   ratio %.2f\n", title, m.first,
                m.second, m.first / m.second);
    std::fflush(stdout);
}

// Photos of 32 KiB whose dates taken run against their names' order, so that the order by
// date is a real sort, laid out as a camera writes them: the EXIF segment first, 8 KiB with its
// preview image.
void makePhotos(const std::string& folder, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::size_t minutes = names.size() - i;
        const std::size_t days = minutes / 1440;
        char date[64];
        std::snprintf(date, sizeof date, "2024:%02zu:%02zu %02zu:%02zu:00", 1 + days / 28 % 12,
                      1 + days % 28, minutes / 60 % 24, minutes % 60);
        std::string photo = plitvane::test::jpegTakenAt(date, 0, 8 * 1024);
        photo.resize(32 * 1024, 'd');
        const std::string path = folder + "/" + names[i];
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || write(fd, photo.data(), photo.size()) != static_cast<ssize_t>(photo.size())) {
            throw std::runtime_error("could not make " + path);
        }
        close(fd);
    }
    sync();
}

// Numbering by date taken against numbering by name, the dry run or the run itself.
void compareTakenOrder(Spawner& spawner, const char* title, const std::string& parent,
                       std::size_t count, int repetitions, const std::string& cli, bool dryRun) {
    std::vector<std::string> names = distinctFileNames(count);
    for (std::string& name : names) {
        name += ".jpg";
    }
    const auto numbering = [&](bool byTaken) {
        return [&, byTaken](const std::string& folder) {
            std::vector<std::string> args{cli, "run", "--rename", "--translit", "--number"};
            if (byTaken) {
                args.insert(args.end(), {"--order", "taken"});
            }
            args.push_back(dryRun ? "--dry-run" : "--yes");
            args.push_back(folder);
            return spawner.run(args).seconds;
        };
    };
    const Medians m = alternateOnFreshFolders(
        parent, repetitions, [&](const std::string& folder) { makePhotos(folder, names); },
        numbering(true), numbering(false));
    std::printf("%-34s by taken     %7.3f s   by name    %7.3f s   ratio %.2f\n", title, m.first,
                m.second, m.first / m.second);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: run_bench PLITVANE_CLI [REPETITIONS] [ONLY] [LARGE]\n");
        return 2;
    }
    const std::string cli = argv[1];
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
    // Only the lines whose titles hold this text.
    const std::string_view only = argc > 3 ? argv[3] : "";
    // The count of the large line.
    const std::size_t large = argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1000000;
    const std::string largeTitle = "rename " + std::to_string(large) + " files, tmpfs";
    const std::string largeMmvTitle = "  the same against mmv";
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
    // The runs' journals and trash go to a scratch home on the disk, not the user's.
    const std::string home = makeTempFolder("/tmp");
    setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    std::printf("medians of %d runs each, alternating\n", repetitions);
    try {
        Spawner spawner;
        using Line = std::function<void(const char* title)>;
        const std::pair<const char*, Line> lines[] = {
            {"rename 100000 files, tmpfs",
             [&](const char* t) {
                 compare(spawner, t, "/dev/shm", 100000, 0, repetitions, cli, false);
             }},
            {largeTitle.c_str(),
             [&](const char* t) {
                 compare(spawner, t, "/dev/shm", large, 0, repetitions, cli, false);
             }},
            {largeMmvTitle.c_str(),
             [&](const char* t) { compareMmv(spawner, t, "/dev/shm", large, repetitions, cli); }},
            {"rename 100000 files, disk (/tmp)",
             [&](const char* t) {
                 compare(spawner, t, "/tmp", 100000, 0, repetitions, cli, false);
             }},
            {"dry run 100000 files, tmpfs",
             [&](const char* t) {
                 compareDryRun(spawner, t, "/dev/shm", 100000, repetitions, cli);
             }},
            {"dry run 100000 files, disk (/tmp)",
             [&](const char* t) { compareDryRun(spawner, t, "/tmp", 100000, repetitions, cli); }},
            {"copy 10000 x 4 KiB, tmpfs",
             [&](const char* t) {
                 compare(spawner, t, "/dev/shm", 10000, 4096, repetitions, cli, true);
             }},
            {"copy 10000 x 4 KiB, disk (/tmp)",
             [&](const char* t) {
                 compare(spawner, t, "/tmp", 10000, 4096, repetitions, cli, true);
             }},
            {"move 10000 x 4 KiB, tmpfs -> disk",
             [&](const char* t) { compareMoveAcross(spawner, t, 10000, repetitions, cli); }},
            {"copy of a sparse 1 GiB file, disk",
             [&](const char* t) { compareSparseCopy(spawner, t, repetitions, cli); }},
            {"dry run 100000 of one new name",
             [&](const char* t) { compareSuffixes(spawner, t, 100000, repetitions, cli); }},
            {"number 10000 photos, tmpfs",
             [&](const char* t) {
                 compareTakenOrder(spawner, t, "/dev/shm", 10000, repetitions, cli, false);
             }},
            {"number 10000 photos, disk (/tmp)",
             [&](const char* t) {
                 compareTakenOrder(spawner, t, "/tmp", 10000, repetitions, cli, false);
             }},
            {"dry run 10000 photos, tmpfs",
             [&](const char* t) {
                 compareTakenOrder(spawner, t, "/dev/shm", 10000, repetitions, cli, true);
             }},
        };
        for (const auto& [title, line] : lines) {
            if (std::string_view(title).find(only) != std::string_view::npos) {
                line(title);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "run_bench: %s\n", error.what());
        removeTree(home);
        return 1;
    }
    removeTree(home);
    return 0;
}
