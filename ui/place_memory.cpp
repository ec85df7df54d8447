#include "ui/place_memory.h"

#include <QSettings>

#include "core/run/run_actions.h"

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

constexpr const char* kOrderKey = "numbering/order";
constexpr const char* kReverseKey = "numbering/reverse";
constexpr const char* kStartKey = "numbering/start";
constexpr const char* kStepKey = "numbering/step";
constexpr const char* kWidthKey = "numbering/width";

// A number out of its range (a settings file edited by hand) reads as the default.
std::int64_t numberFrom(const QSettings& settings, const char* key, std::int64_t least,
                        std::int64_t most, std::int64_t otherwise) {
    bool ok = false;
    const qlonglong value = settings.value(key).toLongLong(&ok);
    return ok && value >= least && value <= most ? value : otherwise;
}

NumberingChoice numberingChoiceFrom(const QSettings& settings) {
    const NumberingChoice defaults;
    constexpr std::int64_t kLargest = 999'999'999;
    return {
        .start = numberFrom(settings, kStartKey, 0, kLargest, defaults.start),
        .step = numberFrom(settings, kStepKey, 1, kLargest, defaults.step),
        .width = static_cast<int>(numberFrom(settings, kWidthKey, 0, kMaxNumberWidth, 0)),
        .order =
            orderByKey(settings.value(kOrderKey).toString().toStdString()).value_or(defaults.order),
        .reverse = settings.value(kReverseKey).toBool()};
}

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
            .translit = translitChoiceFrom(m_settings),
            .numbering = numberingChoiceFrom(m_settings)};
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
    m_settings.setValue(kOrderKey, QString::fromUtf8(orderKey(places.numbering.order)));
    m_settings.setValue(kReverseKey, places.numbering.reverse);
    m_settings.setValue(kStartKey, static_cast<qlonglong>(places.numbering.start));
    m_settings.setValue(kStepKey, static_cast<qlonglong>(places.numbering.step));
    m_settings.setValue(kWidthKey, places.numbering.width);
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
