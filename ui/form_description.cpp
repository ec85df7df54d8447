/*
 * Holds the main window's layout as one constant table and hands it out as a span. Each row starts
 * from control(), which fills in name, kind, container and geometry; chained modifiers such as
 * withText() then each return a changed copy, so a row is finished at compile time. Rows refer to
 * their container by name, and every container stands above the rows that use it, so one walk from
 * top to bottom can build the form. Order also decides geometry: rows docked to the same edge
 * stack inward from it, and a Fill row takes what is left.
 */
#include "ui/form_description.h"

#include "ui/footer_settings.h"

namespace plitvane::ui {

namespace {

using K = ControlKind;
using P = Placement;
using S = TextStyle;

// clang-format off
constexpr ControlDescription kMainForm[] = {
    //      name                     kind              container  placement  x    y    w    h
    control("Panel9",                K::Panel,         "",        P::Top,     0,   0,   0,   65),
    control("Panel8",                K::Panel,         "",        P::Bottom,  0,   0,   0,   50)
        .withBorder(8),
    control("Panel7",                K::Panel,         "",        P::Fill,    0,   0,   0,   0),

    // Header band.
    control("Label7",                K::Label,         "Panel9",  P::Fixed,   8,   20,  0,   0)
        .withText("Вельмирант файлов", S::Title).sizedByText(),

    // Work area: the source column, the splitter, the options column, the file column.
    control("Panel1",                K::Panel,         "Panel7",  P::Left,    0,   0,   300, 0)
        .withBorder(5),
    control("Splitter1",             K::Splitter,      "Panel7",  P::Left,    0,   0,   3,   0),
    control("Panel10",               K::Panel,         "Panel7",  P::Right,   0,   0,   270, 0)
        .withBorder(5),
    control("Panel2",                K::Panel,         "Panel7",  P::Fill,    0,   0,   0,   0)
        .withBorder(5),

    // Source column "Откуда?".
    control("Panel3",                K::Panel,         "Panel1",  P::Top,     0,   0,   0,   40),
    control("Label1",                K::Label,         "Panel3",  P::Fill,    0,   0,   0,   0)
        .withText("Откуда?", S::Heading),
    control("Panel5",                K::Panel,         "Panel1",  P::Bottom,  0,   0,   0,   30),
    control("DriveComboBox",         K::DriveSelector, "Panel5",  P::Fixed,   0,   6,   145, 19),
    control("DirectoryListBox",      K::DirectoryTree, "Panel1",  P::Fill,    0,   0,   0,   0),

    // File column "Что?".
    control("Panel4",                K::Panel,         "Panel2",  P::Top,     0,   0,   0,   40),
    control("Label2",                K::Label,         "Panel4",  P::Fill,    0,   0,   0,   0)
        .withText("Что?", S::Heading),
    control("Panel6",                K::Panel,         "Panel2",  P::Bottom,  0,   0,   0,   30),
    control("FilterComboBox",        K::FilterSelector,"Panel6",  P::Fixed,   0,   4,   409, 21),
    control("FileListBox",           K::FileList,      "Panel2",  P::Fill,    0,   0,   0,   0),

    // Options column "Как?".
    control("Panel11",               K::Panel,         "Panel10", P::Top,     0,   0,   0,   40),
    control("Label3",                K::Label,         "Panel11", P::Fill,    0,   0,   0,   0)
        .withText("Как?", S::Heading),
    control("Panel12",               K::Panel,         "Panel10", P::Top,     0,   0,   0,   116),
    control("Panel15",               K::Panel,         "Panel10", P::Bottom,  0,   0,   0,   49),
    control("StartButton",           K::PushButton,    "Panel15", P::Fixed,   0,   8,   257, 41)
        .withText("Поехали!", S::Heading)
        .withToolTip("Esc — остановить · Ctrl+Z — отменить последнюю обработку"),
    // Above the start button, at its right edge (placed in code, by its text's width).
    control("Panel16",               K::Panel,         "Panel10", P::Bottom,  0,   0,   0,   18),
    control("HistoryLink",           K::Label,         "Panel16", P::Fixed,   0,   2,   0,   0)
        .withText("История", S::Link).sizedByText().withToolTip("Ctrl+H"),
    control("WhereDirectoryListBox", K::DirectoryTree, "Panel10", P::Fill,    0,   0,   0,   0)
        .hiddenAtStart(),

    // Options block.
    control("Panel13",               K::Panel,         "Panel12", P::Fixed,   0,   0,   129, 73),
    control("Label5",                K::Label,         "Panel13", P::Fixed,   8,   0,   0,   0)
        .withText("Способ").sizedByText(),
    control("NoactionRadioButton",   K::RadioButton,   "Panel13", P::Fixed,   8,   16,  113, 17)
        .withText("ничего не делать").checkedAtStart(),
    control("RenamingRadioButton",   K::RadioButton,   "Panel13", P::Fixed,   8,   32,  105, 17)
        .withText("переименовать"),
    control("CopyRadioButton",       K::RadioButton,   "Panel13", P::Fixed,   8,   48,  89,  17)
        .withText("копировать"),
    control("Label6",                K::Label,         "Panel12", P::Fixed,   136, 0,   0,   0)
        .withText("Действия").sizedByText(),
    control("TranslitCheckBox",      K::CheckBox,      "Panel12", P::Fixed,   136, 16,  105, 17)
        .withText("транслитирация").withToolTip("Красивая картинка.jpg > krasivaya-kartinka.jpg"),
    control("NumbersCheckBox",       K::CheckBox,      "Panel12", P::Fixed,   136, 32,  97,  17)
        .withText("нумерация"),
    control("Label4",                K::Label,         "Panel12", P::Fixed,   0,   72,  57,  40)
        .withText("Куда?", S::Heading),
    control("WhereCheckBox",         K::CheckBox,      "Panel12", P::Fixed,   56,  85,  25,  17),
    control("WhereDriveComboBox",    K::DriveSelector, "Panel12", P::Fixed,   112, 88,  145, 19)
        .hiddenAtStart(),

    // Footer band.
    control("Label11",               K::Label,         "Panel8",  P::Left,    0,   0,   153, 0)
        .withText("Немножко саморекламы :)", S::Caption),
    control("Panel14",               K::Panel,         "Panel8",  P::Right,   0,   0,   251, 0),
    control("Label12",               K::Label,         "Panel8",  P::Fill,    0,   0,   0,   0)
        .withText(kPromoCaption).wrapped(),
    control("Label9",                K::Label,         "Panel14", P::Fixed,   0,   0,   0,   0)
        .withText(kCreditCaption).sizedByText(),
    control("Label8",                K::Label,         "Panel14", P::Fixed,   0,   16,  0,   0)
        .withText(kSiteCaption, S::Link).sizedByText(),
    control("Label10",               K::Label,         "Panel14", P::Fixed,   64,  16,  0,   0)
        .withText(kMailCaption, S::Link).sizedByText(),
};
// clang-format on

}  // namespace

// The span views the table itself, which has static storage, so it stays valid for the whole run
// and a caller has nothing to copy or free. Names are the keys under which BuiltForm keeps the
// controls, so each row needs a name of its own; "" is taken by the content area. A zero width or
// height in a docked row is a size that the layout supplies. A Fixed row has no such source, so
// those with 0 x 0, such as Label7 at (8, 20), are all marked sizedByText().
std::span<const ControlDescription> mainFormDescription() {
    // At the design client size of 971 x 529, Panel9 takes 65 pixels at the top and Panel8 50 at
    // the bottom, which leaves Panel7 414 high. Across Panel7, Panel1 and Splitter1 take 300 and 3
    // from the left and Panel10 takes 270 from the right, so Panel2 gets 398. In Panel10, Panel15
    // precedes Panel16 and both dock at the bottom, so the history link lies above the start
    // button; swapping the rows would turn that round. The array converts to a span with its own
    // length, so a new row needs no count.
    return kMainForm;
}

}  // namespace plitvane::ui
