/*
 * Turns a table of control descriptions into widgets, in the order of its rows. build() creates
 * each widget, styles it, files it under its name and hands it to its container's AlignedLayout;
 * the content widget and each panel get such a layout, so they alone can hold controls. Design
 * pixels pass through scaled(), whose factor designScaleOn can derive from the screen. The order
 * of rows matters: a container must come before its contents, and a splitter after the control it
 * resizes.
 */
#include "ui/form_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

#include "core/plan/name_collation.h"
#include "ui/aligned_layout.h"
#include "ui/clickable_label.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/file_list_box.h"
#include "ui/splitter_bar.h"
#include "ui/tool_tip_timing.h"

namespace plitvane::ui {

namespace {

// These are design pixels, scaled where they are used: at a scale of 16/13 a title of 24 becomes
// 30 pixels.
constexpr int kTitleFontPixels = 24;
constexpr int kHeadingFontPixels = 19;
const QColor kGray(128, 128, 128);
const QColor kLinkBlue(0, 0, 255);
// The least that a list or tree keeps when the window is made small: a few rows of a name.
constexpr int kListMinimumWidth = 60;
constexpr int kListMinimumHeight = 48;
constexpr int kToolTipDelayMs = 500;
constexpr int kToolTipShowMs = 2500;

}  // namespace

// `container` must be the content widget or a panel of this form: the search result is used
// without a test for a miss.
AlignedLayout* BuiltForm::layoutOf(const QWidget* container) const {
    const auto found = std::find_if(layouts.begin(), layouts.end(),
                                    [&](const auto& entry) { return entry.first == container; });
    return found->second;
}

void BuiltForm::layOutAll() const {
    // Layouts stand in order of creation, so an outer container is laid out before the panels in
    // it, and each panel's rect() is already its new one when its turn comes.
    for (const auto& [container, layout] : layouts) {
        layout->setGeometry(container->rect());
    }
}

QFont designFont(const QString& designFamily, int pixels) {
    // A family that the system lacks is asked of the font configuration as an alias at every
    // font's first use, which costs the first paint most of its time: only families at hand
    // are named.
    // (hasFamily() would ask it as an alias too; the list of families does not.)
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString& family :
         {designFamily, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
        if (installed.contains(family)) {
            families << family;
        }
    }
    // The generic family closes the list, so the font has a family to ask for even when none of
    // the three is installed.
    families << QStringLiteral("sans-serif");
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    return font;
}

// The design's window font is Windows' old dialog font: on Windows the system's own GUI font
// takes its place, as every other dialog there has; elsewhere the nearest sans-serif at hand.
QFont windowFont(int pixels) {
#ifdef Q_OS_WIN
    return designFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), pixels);
#else
    return designFont("MS Sans Serif", pixels);
#endif
}

double designScaleOn(const QScreen* screen) {
    // Without a screen the design's own 96 dots per inch apply, which gives a scale of exactly 1.
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    // The design's window font is 13 pixels high at 96 dots per inch.
    return qRound(kDesignTextHeight * dpi / 96.0) / static_cast<double>(kDesignTextHeight);
}

FormBuilder::FormBuilder(double scale, QFont windowFont, const NameCollation& collation)
    : m_scale(scale), m_windowFont(std::move(windowFont)), m_collation(collation) {}

int FormBuilder::scaled(int designPixels) const {
    // Each length is rounded by itself, so scaled parts may differ by a pixel from their scaled
    // sum: at 16/13, 10 gives 12 twice, but 20 gives 25.
    return qRound(designPixels * m_scale);
}

BuiltForm FormBuilder::build(QWidget* content,
                             std::span<const ControlDescription> description) const {
    BuiltForm form;
    // The empty name stands for the content widget, so rows with an empty container go straight
    // into it.
    form.controls[""] = content;
    form.layouts.emplace_back(content, new AlignedLayout(content, 0));
    for (const ControlDescription& row : description) {
        // at() throws for a container that no earlier row has created.
        QWidget* container = form.controls.at(row.container);
        QWidget* widget = createControl(row, container, form);
        widget->setObjectName(row.name);
        form.controls[row.name] = widget;
        if (row.kind == ControlKind::Panel) {
            form.layouts.emplace_back(widget, new AlignedLayout(widget, scaled(row.borderWidth)));
        }
        // Controls at the top or bottom hand the layout their height as extent, all others their
        // width: a Top row of height 40 gives 49 at a scale of 16/13.
        const bool vertical = row.placement == Placement::Top || row.placement == Placement::Bottom;
        QRect fixed(scaled(row.x), scaled(row.y), scaled(row.width), scaled(row.height));
        if (row.sizedToText) {
            // createControl has already set the text and font, so the hint measures the final
            // look. Only the size in `fixed` changes; the position and the extent passed below
            // still come from the row.
            fixed.setSize(widget->sizeHint());
        }
        form.layoutOf(container)->addControl(
            widget, row.placement, vertical ? scaled(row.height) : scaled(row.width), fixed);
        if (!row.visible) {
            // Hiding a widget explicitly keeps it hidden when its parent is shown later.
            widget->setVisible(false);
            widget->setEnabled(false);
        }
    }
    return form;
}

// The form as built so far is needed only for a splitter, which must find its neighbour in the
// container's layout.
QWidget* FormBuilder::createControl(const ControlDescription& description, QWidget* container,
                                    const BuiltForm& form) const {
    const QString text = QString::fromUtf8(description.text);
    QWidget* widget = nullptr;
    switch (description.kind) {
        case ControlKind::Panel:
            widget = new QWidget(container);
            break;
        case ControlKind::Label: {
            auto* label = new ClickableLabel(text, container);
            label->setWordWrap(description.wordWrap);
            const bool heading = description.style == TextStyle::Heading;
            label->setAlignment(heading ? Qt::AlignLeft | Qt::AlignVCenter
                                        : Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case ControlKind::Splitter: {
            // It resizes the control that touches it on its left.
            AlignedLayout* layout = form.layoutOf(container);
            // lastChild gives the left-aligned control added latest, so the splitter's row must
            // directly follow its neighbour's among the container's left-aligned rows.
            widget = new SplitterBar(container, layout->lastChild(Placement::Left), layout);
            break;
        }
        case ControlKind::PushButton:
            widget = new QPushButton(text, container);
            break;
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(text, container);
            box->setChecked(description.checked);
            widget = box;
            break;
        }
        case ControlKind::RadioButton: {
            auto* button = new QRadioButton(text, container);
            // Qt makes radio buttons of one parent exclusive, so the container decides which
            // buttons form a group; checking one clears the others in it.
            button->setChecked(description.checked);
            widget = button;
            break;
        }
        case ControlKind::DriveSelector:
            widget = new DriveComboBox(container);
            break;
        case ControlKind::FilterSelector:
            widget = new QComboBox(container);
            break;
        case ControlKind::DirectoryTree:
            widget = new DirectoryListBox(container, m_collation);
            // The minimum is scaled like the rest, so that the same few rows stay visible with
            // larger text.
            widget->setMinimumSize(scaled(kListMinimumWidth), scaled(kListMinimumHeight));
            break;
        case ControlKind::FileList:
            widget = new FileListBox(container, m_collation);
            widget->setMinimumSize(scaled(kListMinimumWidth), scaled(kListMinimumHeight));
            break;
    }
    applyTextStyle(widget, description.style);
    // An empty string means no tooltip; the pointer itself must not be null, as its first
    // character is read.
    if (*description.toolTip != '\0') {
        widget->setToolTip(QString::fromUtf8(description.toolTip));
        new ToolTipTiming(widget, kToolTipDelayMs, kToolTipShowMs);
    }
    return widget;
}

void FormBuilder::applyTextStyle(QWidget* widget, TextStyle style) const {
    QPalette palette = widget->palette();
    QFont font = m_windowFont;
    switch (style) {
        case TextStyle::Window:
            // Leaves before setFont and setPalette, so the widget goes on inheriting both from its
            // parent. m_windowFont therefore serves only Caption and Link here.
            return;
        case TextStyle::Title:
            font = designFont("Arial", scaled(kTitleFontPixels));
            break;
        case TextStyle::Heading:
            font = designFont("Arial", scaled(kHeadingFontPixels));
            palette.setColor(QPalette::WindowText, kGray);
            // Buttons draw their text with ButtonText and labels with WindowText, so setting both
            // makes a heading grey on either kind of control.
            palette.setColor(QPalette::ButtonText, kGray);
            break;
        case TextStyle::Caption:
            palette.setColor(QPalette::WindowText, kGray);
            break;
        case TextStyle::Link:
            font.setUnderline(true);
            palette.setColor(QPalette::WindowText, kLinkBlue);
            widget->setCursor(Qt::PointingHandCursor);
            break;
    }
    widget->setFont(font);
    widget->setPalette(palette);
}

}  // namespace plitvane::ui
