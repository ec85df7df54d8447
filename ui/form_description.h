#pragma once

#include <span>

namespace plitvane::ui {

// The main window's stored layout: every control with its kind, container, placement, design
// size, text, style and initial state, as one readable table that the window walks to build
// itself. Sizes are pixels at 96 dots per inch, where the window font's text is 13 pixels high.

enum class ControlKind {
    Panel,
    Label,
    Splitter,
    PushButton,
    CheckBox,
    RadioButton,
    DriveSelector,
    DirectoryTree,
    FileList,
    FilterSelector,
};

/// How a control takes its place in its container: along an edge of what is left of it, all
/// that is left, or at a fixed position and size.
enum class Placement { Top, Bottom, Left, Right, Fill, Fixed };

enum class TextStyle {
    Window,   // the window font
    Title,    // Arial 24 px
    Heading,  // Arial 19 px, gray
    Caption,  // the window font in gray
    Link,     // the window font, underlined, blue, with the hand pointer
};

struct ControlDescription {
    const char* name = "";
    ControlKind kind = ControlKind::Panel;
    const char* container = "";  // "" for the window's client area
    Placement placement = Placement::Fixed;
    int x = 0, y = 0, width = 0, height = 0;  // Fixed: all; Top/Bottom: height; Left/Right: width
    const char* text = "";
    TextStyle style = TextStyle::Window;
    int borderWidth = 0;
    bool sizedToText = false;  // a label whose size follows its text
    bool visible = true;       // hidden controls start disabled as well
    bool checked = false;
    bool wordWrap = false;
    const char* toolTip = "";

    // Modifiers that read as the rows of the table.
    constexpr ControlDescription withText(const char* t, TextStyle s = TextStyle::Window) const {
        ControlDescription d = *this;
        d.text = t;
        d.style = s;
        return d;
    }
    constexpr ControlDescription withBorder(int pixels) const {
        ControlDescription d = *this;
        d.borderWidth = pixels;
        return d;
    }
    constexpr ControlDescription sizedByText() const {
        ControlDescription d = *this;
        d.sizedToText = true;
        return d;
    }
    constexpr ControlDescription hiddenAtStart() const {
        ControlDescription d = *this;
        d.visible = false;
        return d;
    }
    constexpr ControlDescription checkedAtStart() const {
        ControlDescription d = *this;
        d.checked = true;
        return d;
    }
    constexpr ControlDescription wrapped() const {
        ControlDescription d = *this;
        d.wordWrap = true;
        return d;
    }
    constexpr ControlDescription withToolTip(const char* tip) const {
        ControlDescription d = *this;
        d.toolTip = tip;
        return d;
    }
};

/// A control with its kind, container, placement and design geometry.
constexpr ControlDescription control(const char* name, ControlKind kind, const char* container,
                                     Placement placement, int x, int y, int width, int height) {
    ControlDescription d;
    d.name = name;
    d.kind = kind;
    d.container = container;
    d.placement = placement;
    d.x = x;
    d.y = y;
    d.width = width;
    d.height = height;
    return d;
}

/// Every control of the main window, each container before its children, and children of one
/// placement in the order in which the layout takes them.
std::span<const ControlDescription> mainFormDescription();

/// The window's title, the application's, and the client size at the design resolution.
inline constexpr const char* kWindowTitle = "Ombrisk Plitvane";
inline constexpr const char* kApplicationTitle = "Plitvane";
inline constexpr int kDesignClientWidth = 971;
inline constexpr int kDesignClientHeight = 529;
inline constexpr int kDesignTextHeight = 13;

}  // namespace plitvane::ui
