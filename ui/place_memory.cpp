#include "ui/place_memory.h"

#include <QSettings>

namespace plitvane::ui {

namespace {

// Folders are kept as bytes: a name that is not UTF-8 must come back as it was.
constexpr const char* kSourceKey = "places/source";
constexpr const char* kDestinationKey = "places/destination";
constexpr const char* kMasksKey = "places/masks";
constexpr const char* kGeometryKey = "window/geometry";
// Choices are kept by their keys; one that this version does not know reads as the default.
constexpr const char* kSchemeKey = "translit/scheme";
constexpr const char* kStyleKey = "translit/style";

TranslitChoice translitChoiceFrom(const QSettings& settings) {
    const std::string scheme = settings.value(kSchemeKey).toString().toStdString();
    const std::string style = settings.value(kStyleKey).toString().toStdString();
    return {.scheme = schemeByKey(scheme).value_or(SchemeId::Default),
            .style = styleByKey(style).value_or(TranslitStyle::Slug)};
}

}  // namespace

Places PlaceMemory::load() const {
    return {.source = m_settings.value(kSourceKey).toByteArray().toStdString(),
            .destination = m_settings.value(kDestinationKey).toByteArray().toStdString(),
            .masks = m_settings.value(kMasksKey).toString(),
            .geometry = m_settings.value(kGeometryKey).toByteArray(),
            .translit = translitChoiceFrom(m_settings)};
}

void PlaceMemory::save(const Places& places) {
    m_settings.setValue(kSourceKey, QByteArray::fromStdString(places.source));
    if (!places.destination.empty()) {
        m_settings.setValue(kDestinationKey, QByteArray::fromStdString(places.destination));
    }
    m_settings.setValue(kMasksKey, places.masks);
    m_settings.setValue(kGeometryKey, places.geometry);
    m_settings.setValue(kSchemeKey, QString::fromUtf8(describeScheme(places.translit.scheme).key));
    m_settings.setValue(kStyleKey, QString::fromUtf8(styleKey(places.translit.style)));
    m_settings.sync();
}

std::string startFolderOf(const std::string& given, const Places& remembered,
                          const std::string& current) {
    if (!given.empty()) {
        return given;
    }
    return remembered.source.empty() ? current : remembered.source;
}

}  // namespace plitvane::ui
