#include "core/file_layer.h"

#include <cstring>
#include <memory>

#include "core/plan/temporary_name.h"

namespace plitvane {

namespace {

// Reads exactly `size` bytes unless the file ends first; gives how many it read.
Result<std::size_t> readFully(FileReader& file, char* bytes, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const Result<std::size_t> read = file.read(bytes + got, size - got);
        if (!read) {
            return read.error();
        }
        if (*read == 0) {
            break;
        }
        got += *read;
    }
    return got;
}

}  // namespace

int FileLayer::removeStaleTemporaries(const std::vector<std::string>& names) {
    int removed = 0;
    for (const std::string& name : names) {
        const std::uint64_t owner = temporaryNameOwner(name);
        if (owner > 0 && processGone(owner) && removeTemporary(name)) {
            ++removed;
        }
    }
    return removed;
}

Transferred FileLayer::transfer(Transfer how, const std::string& listed, const std::string& newName,
                                const BeforeNaming& beforeNaming) {
    if (how == Transfer::Copy) {
        return copyToNewName(listed, newName, beforeNaming);
    }
    const std::error_code error = rename(listed, newName, Naming::WithoutReplacing);
    // Tested only on failure: comparing an error_code to a condition asks its category.
    return error && error == std::errc::cross_device_link
               ? moveAcross(listed, newName, beforeNaming)
               : Transferred{error};
}

// The copy stands whole under its new name; its source goes at the next settling.
Transferred FileLayer::moveAcross(const std::string& listed, const std::string& newName,
                                  const BeforeNaming& beforeNaming) {
    const Result<std::unique_ptr<UnnamedCopy>> copy = writeCopy(listed, CopyFor::Move);
    if (!copy) {
        return {copy.error()};
    }
    UnnamedCopy& made = **copy;
    if (const std::error_code error =
            nameNewFile(made, newName, Naming::WithoutReplacing, beforeNaming)) {
        return {error};
    }
    m_unsettled.push_back({.listed = listed,
                           .newName = newName,
                           .error = {},
                           .source = made.source,
                           .made = made.made});
    m_unsettledBytes += made.source.size;
    return {.error = {}, .made = made.made, .sourceWaits = true};
}

Transferred FileLayer::copyToNewName(const std::string& listed, const std::string& newName,
                                     const BeforeNaming& beforeNaming) {
    const Result<std::unique_ptr<UnnamedCopy>> copy = writeCopy(listed, CopyFor::NewName);
    if (!copy) {
        return {copy.error()};
    }
    if (const std::error_code error =
            nameNewFile(**copy, newName, Naming::WithoutReplacing, beforeNaming)) {
        return {error};
    }
    return {.error = {}, .made = (*copy)->made};
}

// Whoever asked hears of the new file before it takes its name.
std::error_code FileLayer::nameNewFile(UnnamedCopy& copy, const std::string& newName, Naming naming,
                                       const BeforeNaming& beforeNaming) {
    if (const std::error_code error = tellBeforeNaming(beforeNaming, copy.made)) {
        return error;
    }
    return nameCopy(copy, newName, naming);
}

// A source is removed only while its name holds the very file that was copied: a name that
// another file took meanwhile (a file that this run moved there, one that someone wrote) is
// never removed. A source that is gone already leaves nothing to remove.
std::error_code FileLayer::removeSource(const std::string& listed, const FileIdentity& source) {
    const std::error_code error =
        removeIfStill(FolderSide::Source, listed, source, Sameness::WholeIdentity);
    if (!error || error == std::errc::no_such_file_or_directory) {
        return {};
    }
    return error == FileError::NotTheSameFile ? make_error_code(FileError::ChangedWhileCopied)
                                              : error;
}

bool FileLayer::settleDue() const {
    constexpr std::size_t kMovesPerFlush = 256;
    constexpr std::uint64_t kBytesPerFlush = std::uint64_t{512} << 20;
    return m_unsettled.size() >= kMovesPerFlush || m_unsettledBytes >= kBytesPerFlush;
}

// The copies stand under their new names: once they and their folder entries are on stable
// storage (one flush for them all), the sources go. Where either fails, the copy goes
// instead, and the source stays.
std::vector<UnsettledMove> FileLayer::settleMoves(
    const std::function<std::error_code()>& securing) {
    std::vector<UnsettledMove> failed;
    if (m_unsettled.empty()) {
        return failed;
    }
    std::error_code flushError = flushTargetFileSystem();
    if (!flushError && securing) {
        flushError = securing();
    }
    for (UnsettledMove& move : m_unsettled) {
        const std::error_code error =
            flushError ? flushError : removeSource(move.listed, move.source);
        if (error) {
            removeIfStill(FolderSide::Target, move.newName, move.made, Sameness::Inode);
            move.error = error;
            failed.push_back(std::move(move));
        }
    }
    m_unsettled.clear();
    m_unsettledBytes = 0;
    return failed;
}

Transferred FileLayer::replace(Transfer how, const std::string& listed, const std::string& newName,
                               const TrashedFile* kept, const BeforeNaming& beforeNaming) {
    return kept != nullptr ? replaceKeepingOld(how, listed, newName, *kept, beforeNaming)
                           : replaceForGood(how, listed, newName, beforeNaming);
}

// The old file steps aside into the trash (exactly the file at the name), and the new one takes
// the name by a call that never replaces: a file written at the name in between is neither
// lost nor put in the trash unasked. A copy is made ready first, so that the name stands empty
// only for a moment; should the new file not get the name, the old one comes back where its
// name is still free.
Transferred FileLayer::replaceKeepingOld(Transfer how, const std::string& listed,
                                         const std::string& newName, const TrashedFile& kept,
                                         const BeforeNaming& beforeNaming) {
    TrashedFile went = kept;
    if (how == Transfer::Move && renamesJoinFolders()) {
        if (const std::error_code error = keepAside(newName, went)) {
            return {error};
        }
        const std::error_code error = rename(listed, newName, Naming::WithoutReplacing);
        if (!error) {
            return {.error = {}, .made = {}, .trashed = went.identity, .trashedAt = went.file};
        }
        putBack(went, newName);
        if (error != std::errc::cross_device_link) {
            return {error};
        }
        went = kept;  // two file systems after all (one mounted inside the other): by copy
    }
    const Result<std::unique_ptr<UnnamedCopy>> written =
        writeCopy(listed, how == Transfer::Move ? CopyFor::MoveOver : CopyFor::Replace);
    if (!written) {
        return {written.error()};
    }
    UnnamedCopy& copy = **written;
    if (const std::error_code error = keepAside(newName, went)) {
        return {error};
    }
    std::error_code error = nameNewFile(copy, newName, Naming::WithoutReplacing, beforeNaming);
    if (!error && how == Transfer::Move) {
        // The copy and its name reach the disk before the source goes.
        error = flushTargetEntries();
        if (!error) {
            error = removeSource(listed, copy.source);
        }
        if (error) {
            removeIfStill(FolderSide::Target, newName, copy.made, Sameness::Inode);
        }
    }
    if (error) {
        putBack(went, newName);
        return {error};
    }
    return {.error = {}, .made = copy.made, .trashed = went.identity, .trashedAt = went.file};
}

// Where no trash can keep the old file: a rename over it within one file system, which
// replaces it in one step; else a copy put over it.
Transferred FileLayer::replaceForGood(Transfer how, const std::string& listed,
                                      const std::string& newName,
                                      const BeforeNaming& beforeNaming) {
    if (how == Transfer::Move && renamesJoinFolders()) {
        const std::error_code error = rename(listed, newName, Naming::Replacing);
        if (!error || error != std::errc::cross_device_link) {
            return {error};
        }
    }
    return replaceByCopy(how, listed, newName, beforeNaming);
}

// A complete, flushed copy is put over the target, which replaces it in one step. A move then
// removes its source; should that fail, the old target, kept meanwhile under a second name, is
// put back. Limit: where the target's file system has no second names, a source that cannot
// be removed at that last step leaves the copy in the old target's place beside the source.
Transferred FileLayer::replaceByCopy(Transfer how, const std::string& listed,
                                     const std::string& newName, const BeforeNaming& beforeNaming) {
    const Result<std::unique_ptr<UnnamedCopy>> written =
        writeCopy(listed, how == Transfer::Move ? CopyFor::MoveOver : CopyFor::Replace);
    if (!written) {
        return {written.error()};
    }
    UnnamedCopy& copy = **written;
    std::string second;
    if (how == Transfer::Move) {
        const Result<std::string> kept = keepSecondName(newName);
        if (!kept) {
            return {kept.error()};
        }
        second = *kept;
    }
    const auto dropSecond = [&] {
        if (!second.empty()) {
            removeTemporary(second);
        }
    };
    if (const std::error_code error = nameNewFile(copy, newName, Naming::Replacing, beforeNaming)) {
        dropSecond();
        return {error};
    }
    if (how == Transfer::Move) {
        std::error_code error = flushTargetEntries();
        if (!error) {
            error = removeSource(listed, copy.source);
        }
        if (error) {
            if (!second.empty()) {
                restoreSecondName(second, newName);
            }
            return {error};
        }
    }
    dropSecond();
    return {.error = {}, .made = copy.made};
}

std::error_code FileLayer::sameContent(const std::string& inSource, const std::string& inTarget) {
    const Result<std::unique_ptr<FileReader>> first = openToRead(FolderSide::Source, inSource);
    if (!first) {
        return first.error();
    }
    const Result<std::unique_ptr<FileReader>> second = openToRead(FolderSide::Target, inTarget);
    if (!second) {
        return second.error();
    }
    FileReader& one = **first;
    FileReader& other = **second;
    if (!one.regular || !other.regular || one.size != other.size) {
        return FileError::NotTheSameFile;
    }
    constexpr std::size_t kPiece = std::size_t{64} * 1024;
    const auto oneBytes = std::make_unique_for_overwrite<char[]>(kPiece);
    const auto otherBytes = std::make_unique_for_overwrite<char[]>(kPiece);
    for (;;) {
        const Result<std::size_t> got = readFully(one, oneBytes.get(), kPiece);
        if (!got) {
            return got.error();
        }
        // One byte more than the first gave tells whether the second goes on past it.
        const std::size_t wanted = *got < kPiece ? *got + 1 : kPiece;
        const Result<std::size_t> read = readFully(other, otherBytes.get(), wanted);
        if (!read) {
            return read.error();
        }
        if (*read != *got || std::memcmp(oneBytes.get(), otherBytes.get(), *got) != 0) {
            return FileError::NotTheSameFile;
        }
        if (*got < kPiece) {
            return {};
        }
    }
}

}  // namespace plitvane
