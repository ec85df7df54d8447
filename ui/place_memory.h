#pragma once

#include <QByteArray>
#include <QString>
#include <string>

#include "names/compose_new_name.h"

class QSettings;

namespace plitvane::ui {

/// Where the window was left: its folders (the file system's bytes), its filter's masks, its
/// frame and the choices of its actions.
struct Places {
    std::string source = {};
    std::string destination = {};
    QString masks = {};
    QByteArray geometry = {};
    TranslitChoice translit = {};
    NumberingChoice numbering = {};
};

/// Keeps the window's places between starts in the desktop's usual place for settings.
class PlaceMemory {
  public:
    /// `settings` must outlive the memory.
    explicit PlaceMemory(QSettings& settings) : m_settings(settings) {}

    /// What was saved last; empty fields where nothing was.
    Places load() const;
    void save(const Places& places);

  private:
    QSettings& m_settings;
};

/// The folder the window opens at: the one given on its command line wins, then the one it was
/// left at, then the folder it was started from.
std::string startFolderOf(const std::string& given, const Places& remembered,
                          const std::string& current);

}  // namespace plitvane::ui
