#include "platform/windows/recycle_bin.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "core/errors.h"
#include "platform/windows/system_library.h"
#include "platform/windows/windows_error.h"

namespace plitvane {

namespace {

constexpr DWORD kRecycleIfPossible = 0x80;  // TSF_DELETE_RECYCLE_IF_POSSIBLE

// A COM pointer that releases itself.
template <typename Interface>
class Held {
  public:
    Held() = default;
    ~Held() {
        if (m_pointer != nullptr) {
            m_pointer->Release();
        }
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Interface* operator->() const { return m_pointer; }
    Interface* get() const { return m_pointer; }
    Interface** out() { return &m_pointer; }

  private:
    Interface* m_pointer = nullptr;
};

// Hears where the shell put the item, and stops any deletion that would not keep it.
class RecycleWatch final : public IFileOperationProgressSink {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IFileOperationProgressSink) {
            *object = static_cast<IFileOperationProgressSink*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of one call: counting references is not needed.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
        return (flags & kRecycleIfPossible) != 0 ? S_OK : E_ABORT;
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT result,
                                             IShellItem* recycled) override {
        m_result = result;
        m_deletedForGood = SUCCEEDED(result) && recycled == nullptr;
        wchar_t* path = nullptr;
        if (recycled != nullptr && SUCCEEDED(recycled->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
            m_where = path;
            freeComMemory(path);
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT,
                                             IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT,
                                          IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

    HRESULT result() const { return m_result; }
    bool deletedForGood() const { return m_deletedForGood; }
    const std::wstring& where() const { return m_where; }

  private:
    HRESULT m_result = E_FAIL;
    bool m_deletedForGood = false;
    std::wstring m_where;
};

// The COM and shell functions that recycling calls, loaded at its first use.
struct ShellCalls {
    decltype(CoInitializeEx)* initialize =
        systemFunction<decltype(CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    decltype(CoUninitialize)* uninitialize =
        systemFunction<decltype(CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    decltype(CoCreateInstance)* createInstance =
        systemFunction<decltype(CoCreateInstance)>(L"ole32.dll", "CoCreateInstance");
    decltype(SHCreateItemFromParsingName)* itemFromPath =
        systemFunction<decltype(SHCreateItemFromParsingName)>(L"shell32.dll",
                                                              "SHCreateItemFromParsingName");

    bool found() const {
        return initialize != nullptr && uninitialize != nullptr && createInstance != nullptr &&
               itemFromPath != nullptr;
    }
};

const ShellCalls& shellCalls() {
    static const ShellCalls calls;
    return calls;
}

// COM for this thread while it lives, where no one set it up otherwise.
class ComForThisThread {
  public:
    explicit ComForThisThread(const ShellCalls& calls)
        : m_calls(calls),
          m_result(calls.initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComForThisThread() {
        if (SUCCEEDED(m_result)) {
            m_calls.uninitialize();
        }
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

  private:
    const ShellCalls& m_calls;
    HRESULT m_result;
};

std::error_code errorOf(HRESULT result) {
    return windowsError(HRESULT_FACILITY(result) == FACILITY_WIN32
                            ? static_cast<unsigned long>(HRESULT_CODE(result))
                            : static_cast<unsigned long>(ERROR_NOT_SUPPORTED));
}

}  // namespace

Result<std::wstring> ShellRecycleBin::recycle(const std::wstring& path) {
    const ShellCalls& calls = shellCalls();
    if (!calls.found()) {
        return windowsError(ERROR_PROC_NOT_FOUND);
    }
    const ComForThisThread com(calls);
    Held<IFileOperation> operation;
    HRESULT result =
        calls.createInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                             reinterpret_cast<void**>(operation.out()));
    if (FAILED(result)) {
        return errorOf(result);
    }
    // No window, no question: what cannot be recycled is not deleted.
    result = operation->SetOperationFlags(FOF_ALLOWUNDO | FOF_NO_UI | FOFX_RECYCLEONDELETE |
                                          FOFX_EARLYFAILURE);
    Held<IShellItem> item;
    if (SUCCEEDED(result)) {
        result = calls.itemFromPath(path.c_str(), nullptr, IID_IShellItem,
                                    reinterpret_cast<void**>(item.out()));
    }
    RecycleWatch watch;
    if (SUCCEEDED(result)) {
        result = operation->DeleteItem(item.get(), &watch);
    }
    if (SUCCEEDED(result)) {
        result = operation->PerformOperations();
    }
    if (watch.deletedForGood()) {
        return make_error_code(FileError::NotTheSameFile);
    }
    if (FAILED(result) || FAILED(watch.result()) || watch.where().empty()) {
        return errorOf(FAILED(result) ? result : watch.result());
    }
    return watch.where();
}

}  // namespace plitvane
