#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "names/compose_new_name.h"

namespace plitvane {

/// The method: which of the three method buttons is on.
enum class ActionMode { None, Rename, Copy };

enum class DialogKind { Information, Confirmation };

/// The buttons a message dialog can show, in the order in which it shows them.
enum class DialogButton : std::uint8_t { Yes, No, OK, Cancel, NoToAll, YesToAll };

/// A set of dialog buttons.
class DialogButtons {
  public:
    constexpr DialogButtons() = default;
    constexpr DialogButtons(std::initializer_list<DialogButton> buttons) {
        for (const DialogButton button : buttons) {
            m_bits |= bit(button);
        }
    }
    constexpr bool contains(DialogButton button) const { return (m_bits & bit(button)) != 0; }
    constexpr bool operator==(const DialogButtons&) const = default;

  private:
    static constexpr unsigned bit(DialogButton button) {
        return 1u << static_cast<unsigned>(button);
    }
    unsigned m_bits = 0;
};

inline constexpr DialogButtons kOkButtons{DialogButton::OK};
inline constexpr DialogButtons kOkCancelButtons{DialogButton::OK, DialogButton::Cancel};
inline constexpr DialogButtons kOverwriteButtons{DialogButton::Yes, DialogButton::No,
                                                 DialogButton::NoToAll, DialogButton::YesToAll};

/// How a dialog was closed: by a button, or NoAnswer where none was given yet. Closing a dialog
/// by its close box answers Cancel.
enum class DialogAnswer { NoAnswer, OK, Cancel, Yes, No, NoToAll, YesToAll };

/// What a run needs of the window, and all that it touches of it. Every call comes from the
/// program's one thread. Texts are UTF-8; directory paths and listed names are the file
/// system's bytes.
class WindowPort {
  public:
    virtual ~WindowPort() = default;

    virtual ActionMode GetActionMode() = 0;
    virtual bool GetTranslitOption() = 0;
    /// The scheme and style that transliteration writes in.
    virtual TranslitChoice GetTranslitChoice() = 0;
    /// How numbering counts; the list stands in its order already.
    virtual NumberingChoice GetNumberingChoice() = 0;
    virtual bool GetNumbersOption() = 0;
    /// Whether the results go to the destination folder instead of the source folder.
    virtual bool GetWhereOption() = 0;
    virtual std::string GetSourceDir() = 0;
    virtual std::string GetWhereDir() = 0;
    virtual std::int32_t GetListCount() = 0;
    /// The listed name at position i (from 0): a bare file name. It stays valid while the
    /// list is not read again, which no run does before its end.
    virtual const std::string& GetListItem(std::int32_t i) = 0;
    virtual void SetStartEnabled(bool enabled) = 0;
    /// Sets the start button's caption; the button shows it at once.
    virtual void SetStartCaption(const std::string& caption) = 0;
    /// Shows a modal message and returns how it was closed. A carriage return in the text
    /// starts a new line.
    virtual DialogAnswer ShowMessageDialog(const std::string& text, DialogKind kind,
                                           DialogButtons buttons) = 0;
    /// Has the source folder's views read it afresh, so that the list shows the run's result.
    virtual void RefreshFileList() = 0;
};

/// What shapes the new names, as `port` shows it now.
inline NameOptions nameOptionsOf(WindowPort& port) {
    return {.numbering = port.GetNumbersOption(),
            .transliteration = port.GetTranslitOption(),
            .translit = port.GetTranslitChoice(),
            .numbers = port.GetNumberingChoice()};
}

}  // namespace plitvane
