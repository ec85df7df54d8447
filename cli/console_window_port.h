#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/run_options.h"
#include "core/run/window_port.h"
#include "platform/terminal.h"

namespace plitvane::cli {

/// The window port of the command line: the choices come from the options, the list from the
/// folder's listing, questions go to the terminal or are answered by the options, and the
/// progress is a line on stderr.
class ConsoleWindowPort final : public WindowPort {
  public:
    ConsoleWindowPort(const RunOptions& options, std::vector<std::string> listedNames,
                      Terminal& terminal);

    /// Whether the start question went unasked for want of a terminal.
    bool refusedWithoutTerminal() const { return m_refusedWithoutTerminal; }

    ActionMode GetActionMode() override { return m_options.mode; }
    bool GetTranslitOption() override { return m_options.translit; }
    TranslitChoice GetTranslitChoice() override { return m_options.translitChoice; }
    NumberingChoice GetNumberingChoice() override { return m_options.numberingChoice; }
    bool GetNumbersOption() override { return m_options.numbers; }
    bool GetWhereOption() override { return m_options.destination.has_value(); }
    std::string GetSourceDir() override { return m_options.folder; }
    std::string GetWhereDir() override { return m_options.destination.value_or(std::string()); }
    std::int32_t GetListCount() override;
    const std::string& GetListItem(std::int32_t i) override {
        return m_names[static_cast<std::size_t>(i)];
    }
    void SetStartEnabled(bool enabled) override;
    void SetStartCaption(const std::string& caption) override;
    DialogAnswer ShowMessageDialog(const std::string& text, DialogKind kind,
                                   DialogButtons buttons) override;
    void RefreshFileList() override {}

  private:
    DialogAnswer askToStart(std::string_view question);
    DialogAnswer askToOverwrite(const std::string& text);

    const RunOptions& m_options;
    std::vector<std::string> m_names;
    Terminal& m_terminal;
    bool m_started = false;
    bool m_running = false;
    bool m_refusedWithoutTerminal = false;
    std::string m_caption;  // the progress caption last set
};

}  // namespace plitvane::cli
