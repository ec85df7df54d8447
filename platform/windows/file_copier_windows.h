#pragma once

#include <atomic>
#include <string>
#include <system_error>

#include "core/file_layer.h"
#include "platform/windows/windows_calls.h"

namespace plitvane {

/// A complete copy not yet under its name: a hidden temporary of the target, open for deletion,
/// removed on every way out unless it was named.
class PendingCopy final : public UnnamedCopy {
  public:
    explicit PendingCopy(WindowsCalls& calls) : file(calls, INVALID_HANDLE_VALUE), m_calls(calls) {}
    ~PendingCopy() override;
    PendingCopy(const PendingCopy&) = delete;
    PendingCopy& operator=(const PendingCopy&) = delete;

    WindowsHandle file;
    DWORD attributes = 0;  // the source's
    bool named = false;

  private:
    WindowsCalls& m_calls;
};

/// Copies a file of the source folder into the target folder: its data (runs of zeros left as
/// holes where its source is sparse), its times and attributes. The copy is flushed before it
/// takes a name, and takes one only when it is complete.
class FileCopier {
  public:
    /// Every system call goes through `calls`, which must outlive this object.
    explicit FileCopier(WindowsCalls& calls) : m_calls(calls) {}

    /// Copies go from `source` to `target` (long paths) from now on.
    void useFolders(const std::wstring& source, const std::wstring& target);
    void watchStop(const std::atomic<bool>* stop) { m_stop = stop; }

    /// The listed file's content and metadata into a new hidden file that was made with
    /// CREATE_NEW. ChangedWhileCopied where the source changed meanwhile.
    std::error_code write(const std::string& listed, PendingCopy& copy);
    /// Gives the finished copy `newName` in the target (replacing what stands there only when
    /// asked), then shows it: the source's attributes replace the hidden one.
    std::error_code name(PendingCopy& copy, const std::string& newName, Naming naming);
    /// A hidden name that this copier has not given before, for a file of the target.
    std::string nextTemporaryName();

  private:
    std::error_code openCopy(PendingCopy& copy);
    std::error_code copyBytes(HANDLE from, HANDLE to, bool sparse);
    std::error_code writeData(HANDLE to, const unsigned char* bytes, DWORD length,
                              ULONGLONG offset);

    WindowsCalls& m_calls;
    const std::atomic<bool>* m_stop = nullptr;
    std::wstring m_source;
    std::wstring m_target;
    unsigned m_temporaries = 0;
};

}  // namespace plitvane
