// SPDX-License-Identifier: MIT
// The window as laid out: every control's id, kind, text and place, the menu, the tooltips.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

#include "bankbuilder/window/dialog_units.h"
#include "bankbuilder/window/options_panel.h"
#include "window_fixture.h"

namespace wc_test {
namespace {

// A control by its id, or by its object name where it has no id.
struct Place {
    // Compares the main window's controls with a table of expected places. Each entry is found by
    // its object name, its Qt class and text are compared, and its rectangle is converted from
    // dialog units with the dialog font through DialogUnits. Every test starts a window through
    // WindowTest, whose SetUp clears the saved settings. The same table check runs on the options
    // panel, whose controls are looked up inside the panel. The remaining tests cover tooltips,
    // the menu actions found by their numeric ids, and the platform and format lists, which change
    // with the encoder libraries marked loaded.
    int id;
    // Used only when id is 0; otherwise the name comes from window_object_name(id).
    const char* name;
    // Compared with the exact meta-object class name, so a subclass would not match.
    const char* kind;
    // Null skips the text check; an empty string requires the text to be empty.
    const char* text;
    // In dialog units; a negative height converts as 0 and leaves the height unchecked.
    int x, y, width, height;
};

// The controls with their dialog-unit places. Drop-down lists are checked for their left, top
// and width; their height is the closed box's.
const Place MAIN_CONTROLS[] = {
    {0, "banner", "QLabel", nullptr, 7, 7, 376, 52},
    {ID_SOURCE_BOX, nullptr, "QGroupBox", "Source Data Directory", 7, 64, 315, 43},
    {ID_SOURCE, nullptr, "QLineEdit", "", 14, 75, 273, 14},
    {ID_SOURCE_BROWSE, nullptr, "QPushButton", "...", 293, 74, 23, 16},
    {ID_USE_FILE_LIST, nullptr, "QCheckBox", "Open file list", 16, 91, 53, 14},
    {ID_DEST_BOX, nullptr, "QGroupBox", "Destination File", 7, 112, 315, 43},
    {ID_DEST, nullptr, "QLineEdit", "", 14, 123, 273, 14},
    {ID_DEST_BROWSE, nullptr, "QPushButton", "...", 293, 123, 23, 16},
    {ID_REBUILD, nullptr, "QCheckBox", "Rebuild source directory tree to destination", 16, 139, 148,
     14},
    {ID_BUILD, nullptr, "QPushButton", "Build", 332, 68, 50, 70},
    {ID_BUSY_BAR, nullptr, "QProgressBar", nullptr, 332, 144, 50, 11},
    {ID_FILE_LIST, nullptr, "QListWidget", nullptr, 7, 161, 376, 136},
    {0, "platform_label", "QLabel", "Platform :", 7, 303, 50, 8},
    {ID_PLATFORM, nullptr, "QComboBox", nullptr, 7, 312, 93, -1},
    {0, "format_label", "QLabel", "Format :", 7, 328, 49, 8},
    {ID_FORMAT, nullptr, "QComboBox", nullptr, 7, 337, 93, -1},
    {ID_OPTIONS_BOX, nullptr, "QGroupBox", "Options", 107, 301, 276, 55},
    {ID_OPTIONS_PLACE, nullptr, "QWidget", nullptr, 109, 311, 271, 43},
    {0, "memory_box", "QGroupBox", "Memory Usage for sample banks (Ignore for streams)", 7, 359,
     376, 28},
    {ID_CURRENT_SIZE, nullptr, "QLabel", nullptr, 13, 369, 64, 12},
    {ID_MEMORY_BAR, nullptr, "QProgressBar", nullptr, 81, 369, 222, 12},
    {ID_BUDGET, nullptr, "QLabel", nullptr, 307, 369, 64, 12},
};

// Reads the caption that each kind of widget shows: the text of buttons and check boxes, the title
// of group boxes, the text of labels and line edits. Any other kind returns an empty string, so a
// table entry with text for such a widget can never match.
QString text_of(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    return {};
}

// Checks count entries under parent, with pixel values derived from the current dialog font rather
// than fixed. A failed lookup stops at ASSERT_NE, which returns from this helper, so later entries
// go unchecked.
void expect_places(QWidget* parent, const Place* places, size_t count) {
    DialogUnits du(dialog_font());
    for (size_t i = 0; i < count; ++i) {
        const Place& p = places[i];
        // An id of 0 means the entry carries its own object name.
        const QString name = p.id ? window_object_name(p.id) : QString::fromLatin1(p.name);
        SCOPED_TRACE(name.toStdString());
        QWidget* w = parent->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), p.kind);
        if (p.text) {
            EXPECT_EQ(text_of(w), QString::fromLatin1(p.text));
        }
        // A negative height is converted as 0 so that x, y and width still come out right; the
        // height is then skipped because the closed drop-down box sets it.
        QRect want = du.rect(p.x, p.y, p.width, p.height < 0 ? 0 : p.height);
        EXPECT_EQ(w->x(), want.x());
        EXPECT_EQ(w->y(), want.y());
        EXPECT_EQ(w->width(), want.width());
        if (p.height >= 0) {
            EXPECT_EQ(w->height(), want.height());
        }
    }
}

TEST(DialogUnitsTest, ConvertsWithTheFontsAverageWidthAndHeight) {
    ensure_application();
    DialogUnits du(dialog_font());
    QFontMetrics metrics(dialog_font());
    EXPECT_EQ(du.base_y(), metrics.height());
    // Four horizontal units are one average character, eight vertical ones the font's height.
    EXPECT_EQ(du.x(4), du.base_x());
    EXPECT_EQ(du.y(8), du.base_y());
    // The base width only has to be within 3 pixels of the width of 'x', not equal to it.
    EXPECT_NEAR(du.base_x(), metrics.horizontalAdvance(QStringLiteral("x")) + 0.0, 3.0);
    // Places convert their corners, so neighbouring controls share edges exactly.
    QRect a = du.rect(7, 7, 376, 52), b = du.rect(383, 59, 10, 10);
    // a ends at 7 + 376 = 383 across and 7 + 52 = 59 down, exactly where b starts, so the pixel
    // edges must touch with no gap or overlap.
    EXPECT_EQ(a.right() + 1, b.left());
    EXPECT_EQ(a.bottom() + 1, b.top());
}

TEST_F(WindowTest, ControlsHaveTheirIdsKindsTextsAndPlaces) {
    // -1 is the result every test here expects from a start with no command line.
    ASSERT_EQ(start_window(), -1);
    expect_places(window_.get(), MAIN_CONTROLS, std::size(MAIN_CONTROLS));
    DialogUnits du(dialog_font());
    QWidget* client = window_->findChild<QWidget*>(QStringLiteral("client"));
    // 390 by 394 units covers the banner's right edge at 7 + 376 = 383 and the memory box's bottom
    // at 359 + 28 = 387.
    EXPECT_EQ(client->size(), QSize(du.x(390), du.y(394)));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Zelvo Sample Bank Generator 1.15"));
    EXPECT_TRUE(get<QPushButton>(ID_BUILD)->isDefault());
    // Sizes are right-aligned in eight characters followed by ' kb'.
    EXPECT_EQ(get<QLabel>(ID_CURRENT_SIZE)->text(), QStringLiteral("       0 kb"));
    // With nothing saved the window starts on PlayStation 2 VAG, both reverb cores on.
    EXPECT_EQ(get<QLabel>(ID_BUDGET)->text(), QStringLiteral("    1790 kb"));
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(WindowTest, PanelsHaveTheirControlsAndTooltips) {
    ASSERT_EQ(start_window(), -1);
    DialogUnits du(dialog_font());
    const Place VAG[] = {
        {ID_SMALL_HEADERS, nullptr, "QCheckBox", "Small sample headers", 6, 3, 257, 10},
        {ID_REVERB_CORE0, nullptr, "QCheckBox", "Reverb core 0", 6, 15, 61, 10},
        {ID_REVERB_CORE1, nullptr, "QCheckBox", "Reverb core 1", 6, 27, 61, 10},
        {ID_PANEL_HELP, nullptr, "QPushButton", "?", 255, 27, 14, 14},
    };
    ASSERT_EQ(window_->options_panel()->kind(), PANEL_VAG);
    expect_places(window_->options_panel(), VAG, std::size(VAG));
    // The panel's geometry is relative to its parent, so it sits at 0,0 with the size of the
    // ID_OPTIONS_PLACE place.
    EXPECT_EQ(window_->options_panel()->geometry(),
              QRect(QPoint(0, 0), du.rect(109, 311, 271, 43).size()));

    struct Tip {
        QWidget* parent;
        int id;
        const char* text;
    };
    OptionsPanel* panel = window_->options_panel();
    const Tip tips[] = {
        {window_.get(), ID_CURRENT_SIZE, "Memory usage for current WVC"},
        {window_.get(), ID_BUDGET, "Maximum available memory"},
        {panel, ID_PANEL_HELP, TIP_MORE_INFO},
        {panel, ID_SMALL_HEADERS, TIP_SMALL_HEADERS},
        {panel, ID_REVERB_CORE0, TIP_REVERB_CORE0},
        {panel, ID_REVERB_CORE1, TIP_REVERB_CORE1},
    };
    for (const Tip& t : tips) {
        SCOPED_TRACE(t.id);
        // The memory bar and the panel's box share a number; look inside the panel for the latter.
        QWidget* w = t.parent == panel ? panel->findChild<QWidget*>(QString::number(t.id))
                                       : t.parent->findChild<QWidget*>(QString::number(t.id));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(t.text));
    }
    // This attribute makes tooltips show even while the window is inactive.
    EXPECT_TRUE(window_->testAttribute(Qt::WA_AlwaysShowToolTips));

    // Choosing Cross-platform swaps in the general panel, so the panel pointer is fetched again.
    choose(ID_PLATFORM, PLATFORM_CROSS);
    ASSERT_EQ(window_->options_panel()->kind(), PANEL_GENERAL);
    panel = window_->options_panel();
    EXPECT_EQ(panel->findChild<QWidget*>(window_object_name(ID_REVERB_CORE0)), nullptr);
    // Only the first VAG entry (small headers) and the fourth (the help button) must keep their
    // places in the general panel.
    expect_places(panel, VAG, 1);
    expect_places(panel, VAG + 3, 1);
    EXPECT_EQ(panel->findChild<QWidget*>(window_object_name(ID_SMALL_HEADERS))->toolTip(),
              QString::fromLatin1(TIP_SMALL_HEADERS));
}

TEST_F(WindowTest, MenuHasItsIdsTextsAndStartStates) {
    ASSERT_EQ(start_window(), -1);
    struct Item {
        int id;
        const char* text;
        bool checked, enabled;
    } items[] = {
        {ID_MENU_EXIT, "E&xit", false, true},
        {ID_MENU_SINGLE, "Generate &Single WVC File", true, true},
        {ID_MENU_MULTIPLE, "Generate &Multiple WVC Files", false, true},
        // PlayStation 2 VAG may be interleaved.
        {ID_MENU_INTERLEAVED, "Generate Single &Interleaved WVC File", false, true},
        {ID_MENU_USAGE, "Command line options...", false, true},
        {ID_MENU_ABOUT, "&About...", false, true},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.id);
        // Menu actions carry their id as their object name.
        QAction* action = window_->findChild<QAction*>(QString::number(item.id));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromLatin1(item.text));
        // Only the single-file build mode starts checked.
        EXPECT_EQ(action->isChecked(), item.checked);
        EXPECT_EQ(action->isEnabled(), item.enabled);
    }
    QStringList menus;
    for (QAction* a : window_->findChild<QMenuBar*>()->actions())
        menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Build mode", "&Help"}));
}

TEST_F(WindowTest, PlatformAndFormatListsHoldTheAvailableEntries) {
    ASSERT_EQ(start_window(), -1);
    auto* platforms = get<QComboBox>(ID_PLATFORM);
    // With every library marked loaded there are four platforms, PlayStation 2 first and
    // Cross-platform last.
    ASSERT_EQ(platforms->count(), 4);
    EXPECT_EQ(platforms->itemText(0), QStringLiteral("PlayStation 2"));
    EXPECT_EQ(platforms->itemText(3), QStringLiteral("Cross-platform"));
    auto* formats = get<QComboBox>(ID_FORMAT);
    // PlayStation 2 offers two formats; the second is PCM.
    ASSERT_EQ(formats->count(), 2);
    EXPECT_EQ(formats->itemText(1), QStringLiteral("PCM (IOP) (1:1)"));
    choose(ID_PLATFORM, PLATFORM_CROSS);
    QStringList names;
    for (int i = 0; i < formats->count(); ++i)
        names << formats->itemText(i);
    EXPECT_EQ(names, (QStringList{"PCM (1:1)", "IMA ADPCM (3.5:1)", "Retain original format"}));
}

TEST_F(WindowTest, WithoutLibrariesOnlyCrossPlatformIsOffered) {
    // Unlike start_window, this skips start_libraries, so encoder_libraries keeps the value SetUp
    // reset it to.
    window_ = std::make_unique<MainWindow>(window_host(encoders_), dialogs_);
    ASSERT_EQ(window_->start(QString()), -1);
    auto* platforms = get<QComboBox>(ID_PLATFORM);
    ASSERT_EQ(platforms->count(), 1);
    EXPECT_EQ(platforms->currentData().toInt(), int(PLATFORM_CROSS));
    // With no platform library available, the window falls back to Cross-platform PCM, and the
    // budget shows 0 kb.
    EXPECT_EQ(window_->settings().platform, PLATFORM_CROSS);
    EXPECT_EQ(window_->settings().format, FORMAT_PCM);
    EXPECT_EQ(get<QLabel>(ID_BUDGET)->text(), QStringLiteral("       0 kb"));
}

} // namespace
} // namespace wc_test
