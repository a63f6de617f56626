// SPDX-License-Identifier: MIT
// The main window's controls and menu, made from the layout table.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "bankbuilder/window/artwork.h"
#include "bankbuilder/window/dialog_units.h"
#include "bankbuilder/window/main_window.h"

namespace {
// The widget kinds the layout table uses. make_widget turns picture, label and text rows into
// QLabel, and a place row into a bare QWidget that the options panel is later laid over.
enum class Kind {
    picture,
    group,
    line_edit,
    button,
    check_box,
    list,
    label,
    combo,
    place,
    text,
    bar
};

// One control: its id (0 for those the program never addresses, named by name instead), kind,
// text and place in dialog units. A drop-down list's height is that of its open list.
struct Control {
    // Non-zero ids become the object name in decimal, so find_controls and menu_item can reach the
    // control by number. For example, ID_BUILD gives "1000".
    int id;
    // Read only when id is 0, as the object name the rest of the code looks the control up by,
    // such as "banner".
    const char* name;
    Kind kind;
    // A null text gives the widget empty text. Line edits, lists, drop-down lists, bars and places
    // ignore it.
    const char* text;
    // These are in dialog units, not pixels. DialogUnits, built from the window's font, converts
    // them, so the layout scales with the font.
    int x, y, width, height;
};

// In the order of creation: frames first, so that the controls they frame lie above them; the
// rest in the order the Tab key visits them.
const Control LAYOUT[] = {
    {0, "banner", Kind::picture, nullptr, 7, 7, 376, 52},
    {ID_SOURCE_BOX, nullptr, Kind::group, "Source Data Directory", 7, 64, 315, 43},
    {ID_DEST_BOX, nullptr, Kind::group, "Destination File", 7, 112, 315, 43},
    {ID_OPTIONS_BOX, nullptr, Kind::group, "Options", 107, 301, 276, 55},
    {0, "memory_box", Kind::group, "Memory Usage for sample banks (Ignore for streams)", 7, 359,
     376, 28},
    {ID_SOURCE, nullptr, Kind::line_edit, nullptr, 14, 75, 273, 14},
    {ID_SOURCE_BROWSE, nullptr, Kind::button, "...", 293, 74, 23, 16},
    {ID_USE_FILE_LIST, nullptr, Kind::check_box, "Open file list", 16, 91, 53, 14},
    {ID_DEST, nullptr, Kind::line_edit, nullptr, 14, 123, 273, 14},
    {ID_DEST_BROWSE, nullptr, Kind::button, "...", 293, 123, 23, 16},
    {ID_REBUILD, nullptr, Kind::check_box, "Rebuild source directory tree to destination", 16, 139,
     148, 14},
    {ID_BUILD, nullptr, Kind::button, "Build", 332, 68, 50, 70},
    {ID_BUSY_BAR, nullptr, Kind::bar, nullptr, 332, 144, 50, 11},
    {ID_FILE_LIST, nullptr, Kind::list, nullptr, 7, 161, 376, 136},
    {0, "platform_label", Kind::label, "Platform :", 7, 303, 50, 8},
    {ID_PLATFORM, nullptr, Kind::combo, nullptr, 7, 312, 93, 110},
    {0, "format_label", Kind::label, "Format :", 7, 328, 49, 8},
    {ID_FORMAT, nullptr, Kind::combo, nullptr, 7, 337, 93, 110},
    {ID_OPTIONS_PLACE, nullptr, Kind::place, nullptr, 109, 311, 271, 43},
    {ID_CURRENT_SIZE, nullptr, Kind::text, "0 kb", 13, 369, 64, 12},
    {ID_MEMORY_BAR, nullptr, Kind::bar, nullptr, 81, 369, 222, 12},
    {ID_BUDGET, nullptr, Kind::text, nullptr, 307, 369, 64, 12},
};

// Builds the bare widget of a kind as a child of parent, which owns it from then on.
QWidget* make_widget(QWidget* parent, Kind kind, const QString& text) {
    switch (kind) {
    case Kind::picture:
    case Kind::label:
    case Kind::text:
        return new QLabel(text, parent);
    case Kind::group:
        return new QGroupBox(text, parent);
    case Kind::line_edit:
        return new QLineEdit(parent);
    case Kind::button:
        return new QPushButton(text, parent);
    case Kind::check_box:
        return new QCheckBox(text, parent);
    case Kind::list:
        return new QListWidget(parent);
    case Kind::combo:
        return new QComboBox(parent);
    case Kind::bar:
        return new QProgressBar(parent);
    case Kind::place:
        // A place has no Qt class of its own and falls through to the plain QWidget below.
        break;
    }
    return new QWidget(parent);
}

// The control of a table row, placed, with what its kind always has.
QWidget* make_control(QWidget* parent, const DialogUnits& du, const Control& c) {
    // The text is read as Latin-1, the same way every other label in the window is read.
    QWidget* w = make_widget(parent, c.kind, QString::fromLatin1(c.text ? c.text : ""));
    // The naming rule that find_controls depends on: a row with an id is named by that number, and
    // a row without one by its name.
    w->setObjectName(c.id ? window_object_name(c.id) : QString::fromLatin1(c.name));
    // Row 7, 312, 93, 110 of the platform list becomes a box 93 dialog units wide. Its height is
    // replaced by du.y(13), so the 110 plays no part in the widget's size.
    const QRect place = du.rect(c.x, c.y, c.width, c.height);
    // A drop-down list is placed as its closed box.
    w->setGeometry(c.kind == Kind::combo ? QRect(place.x(), place.y(), place.width(), du.y(13))
                                         : place);
    // Picture and text rows get a sunken panel frame, and label rows get none. Only the banner is
    // centred, while numbers read from the left.
    if (c.kind == Kind::picture || c.kind == Kind::text) {
        auto* label = static_cast<QLabel*>(w);
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        label->setAlignment(c.kind == Kind::picture ? Qt::AlignCenter
                                                    : Qt::AlignLeft | Qt::AlignVCenter);
    } else if (c.kind == Kind::bar) {
        // make_widget returned a QProgressBar for this kind, so the cast matches the object.
        auto* bar = static_cast<QProgressBar*>(w);
        bar->setTextVisible(false);
        // Bars start at 0 of 100 with no percentage text. The reporter's calls change the range
        // and position later.
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    // create_controls discards the returned pointer. Controls are reached through their object
    // names instead.
    return w;
}

} // namespace

// Changes only the Highlight role of a copy of the bar's own palette, then sets that copy back.
// The bar's other colours stay as they were.
void set_bar_colour(QProgressBar* bar, const QColor& colour) {
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Highlight, colour);
    bar->setPalette(palette);
}

// The layout, the menu and find_controls all use this same naming. Two objects may share a number,
// like the memory bar and the panel's small-headers box (1013). findChild filters by type as well,
// so looking up a QProgressBar named "1013" cannot return the check box.
QString window_object_name(int id) {
    return QString::number(id);
}

// The steps have to run in this order. create_menu sets the action members that bind_controls and
// set_mode_controls use. find_controls must fill the widget members before finish_controls and
// bind_controls dereference them.
void MainWindow::create_controls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // With a fixed-size constraint, the dialog takes the layout's size hint and cannot be resized.
    // The menu bar sits above the client area through setMenuBar.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menu"));
    layout->setMenuBar(bar);
    create_menu(bar);

    // The client area is 390 by 394 dialog units, large enough to hold every row of the table. The
    // memory box, for example, ends at 359 + 28 = 387.
    DialogUnits du(font());
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(du.x(390), du.y(394));
    layout->addWidget(client);
    // Rows are created in table order, which fixes both which widget lies above which and the Tab
    // order.
    for (const Control& c : LAYOUT)
        make_control(client, du, c);
    find_controls(client);
    finish_controls(client);
    bind_controls();
}

// The members that stand for the table's controls.
void MainWindow::find_controls(QWidget* client) {
    // The second argument matters only for its type, since the member passed in is still null
    // here. findChild searches the whole client tree by name and type. A row missing from the
    // table leaves its member null.
    const auto find = [client](int id, auto* kind) {
        return client->findChild<std::remove_pointer_t<decltype(kind)>*>(window_object_name(id));
    };
    source_box_ = find(ID_SOURCE_BOX, source_box_);
    dest_box_ = find(ID_DEST_BOX, dest_box_);
    source_ = find(ID_SOURCE, source_);
    source_browse_ = find(ID_SOURCE_BROWSE, source_browse_);
    use_file_list_ = find(ID_USE_FILE_LIST, use_file_list_);
    dest_ = find(ID_DEST, dest_);
    dest_browse_ = find(ID_DEST_BROWSE, dest_browse_);
    rebuild_ = find(ID_REBUILD, rebuild_);
    build_ = find(ID_BUILD, build_);
    busy_bar_ = find(ID_BUSY_BAR, busy_bar_);
    file_list_ = find(ID_FILE_LIST, file_list_);
    platform_ = find(ID_PLATFORM, platform_);
    format_ = find(ID_FORMAT, format_);
    options_place_ = find(ID_OPTIONS_PLACE, options_place_);
    current_size_ = find(ID_CURRENT_SIZE, current_size_);
    memory_bar_ = find(ID_MEMORY_BAR, memory_bar_);
    budget_ = find(ID_BUDGET, budget_);
}

// What single controls have beyond their row: the banner's picture, the default button, the
// bars' colours, the list's scroll bars, the fixed-pitch numbers.
void MainWindow::finish_controls(QWidget* client) {
    // The banner has no id, so it is found by name. Its picture is drawn at the size inside its
    // frame.
    auto* banner = client->findChild<QLabel*>(QStringLiteral("banner"));
    banner->setPixmap(make_banner(banner->contentsRect().size()));
    // As the default button, Build is triggered by Enter.
    build_->setDefault(true);
    // busy_level_ starts at 0, so the busy bar's fill starts black. busy_tick raises the red level
    // from there.
    set_bar_colour(busy_bar_, QColor(busy_level_, 0, 0));
    file_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    file_list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    file_list_->setUniformItemSizes(true);
    // Until a budget is reported, the budget box shows the host's text for 0 kb.
    budget_->setText(QString::fromStdString(host_.kb_text(0)));

    // Text boxes show their numbers in the fixed-width "%8d" layout; a fixed-pitch face keeps
    // the digits right-aligned as the format means them.
    QFont digits(QStringLiteral("Monospace"));
    digits.setStyleHint(QFont::TypeWriter);
    // The fixed-pitch face takes the window font's point size, so the numbers match the
    // surrounding text in size.
    digits.setPointSize(font().pointSize());
    current_size_->setFont(digits);
    budget_->setFont(digits);
}

void MainWindow::create_menu(QMenuBar* bar) {
    // Each menu item is named by its id and triggers command(id). Menu choices therefore take the
    // same path as the buttons.
    auto item = [this](QMenu* menu, int id, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setObjectName(window_object_name(id));
        connect(action, &QAction::triggered, this, [this, id] { command(id); });
        return action;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    exit_ = item(file, ID_MENU_EXIT, QStringLiteral("E&xit"));
    QMenu* mode = bar->addMenu(QStringLiteral("&Build mode"));
    single_ = item(mode, ID_MENU_SINGLE, QStringLiteral("Generate &Single WVC File"));
    multiple_ = item(mode, ID_MENU_MULTIPLE, QStringLiteral("Generate &Multiple WVC Files"));
    interleaved_ =
        item(mode, ID_MENU_INTERLEAVED, QStringLiteral("Generate Single &Interleaved WVC File"));
    // These three items are not grouped, and Qt flips an item's mark itself when it is triggered.
    // command then calls set_mode_controls, which sets all three marks again, so clicking the
    // checked item leaves it checked.
    for (QAction* action : {single_, multiple_, interleaved_})
        action->setCheckable(true);
    single_->setChecked(true);
    // Interleaved stays disabled until update_interleaved_mode finds that the host allows it for
    // the chosen platform and format.
    interleaved_->setEnabled(false);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    usage_ = item(help, ID_MENU_USAGE, QStringLiteral("Command line options..."));
    about_ = item(help, ID_MENU_ABOUT, QStringLiteral("&About..."));
}

// Returns the stored action for a menu id, or nullptr for any id that has no menu item, such as
// ID_BUILD.
QAction* MainWindow::menu_item(int id) const {
    switch (id) {
    case ID_MENU_EXIT:
        return exit_;
    case ID_MENU_SINGLE:
        return single_;
    case ID_MENU_MULTIPLE:
        return multiple_;
    case ID_MENU_INTERLEAVED:
        return interleaved_;
    case ID_MENU_USAGE:
        return usage_;
    case ID_MENU_ABOUT:
        return about_;
    default:
        return nullptr;
    }
}
