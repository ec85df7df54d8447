#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/run/window_port.h"

namespace plitvane::test {

/// A window port with scripted choices and answers that logs every call that shows something.
/// Information dialogs are answered OK; confirmations take the scripted answers in order (OK
/// and then Cancel when none are left).
class FakeWindowPort : public WindowPort {
  public:
    ActionMode mode = ActionMode::Rename;
    bool translit = true;
    TranslitChoice translitChoice = {};
    NumberingChoice numberingChoice = {};
    bool numbers = false;
    bool where = false;
    std::string sourceDir;
    std::string whereDir;
    std::vector<std::string> names;
    std::deque<DialogAnswer> answers;

    /// "enabled:0", "caption:1 из 3", "info:TEXT", "confirm:TEXT", "refresh" in call order.
    std::vector<std::string> log;
    int startQuestions = 0;
    int overwriteQuestions = 0;

    ActionMode GetActionMode() override { return mode; }
    bool GetTranslitOption() override { return translit; }
    TranslitChoice GetTranslitChoice() override { return translitChoice; }
    NumberingChoice GetNumberingChoice() override { return numberingChoice; }
    bool GetNumbersOption() override { return numbers; }
    bool GetWhereOption() override { return where; }
    std::string GetSourceDir() override { return sourceDir; }
    std::string GetWhereDir() override { return whereDir; }
    std::int32_t GetListCount() override { return static_cast<std::int32_t>(names.size()); }
    const std::string& GetListItem(std::int32_t i) override {
        return names.at(static_cast<std::size_t>(i));
    }
    void SetStartEnabled(bool enabled) override {
        log.push_back(std::string("enabled:") + (enabled ? "1" : "0"));
    }
    void SetStartCaption(const std::string& caption) override {
        log.push_back("caption:" + caption);
    }
    DialogAnswer ShowMessageDialog(const std::string& text, DialogKind kind,
                                   DialogButtons buttons) override {
        if (kind == DialogKind::Information) {
            log.push_back("info:" + text);
            return DialogAnswer::OK;
        }
        log.push_back("confirm:" + text);
        (buttons == kOverwriteButtons ? overwriteQuestions : startQuestions) += 1;
        if (answers.empty()) {
            return buttons == kOkCancelButtons ? DialogAnswer::OK : DialogAnswer::Cancel;
        }
        const DialogAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void RefreshFileList() override { log.push_back("refresh"); }
};

}  // namespace plitvane::test
