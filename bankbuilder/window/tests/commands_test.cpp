// SPDX-License-Identifier: MIT
// The window's commands while idle: Build checks, build modes, platform and format changes,
// the options panel, the busy bar, browsing, the boxes and the settings kept on close.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "bankbuilder/command_line.h"
#include "bankbuilder/settings_store.h"
#include "bankbuilder/window/user_dialogs.h"
#include "window_fixture.h"

namespace wc_test {
namespace {

// Each case fills the window as a user would and presses Build once. Exactly one warning box must
// come back and no worker may start, so the checks stop at the first that fails; the "nothing"
// case shows that the source is checked before the destination.
TEST_F(WindowTest, BuildChecksRefuseInOrderWithTheirMessages) {
    TempDir dir;
    struct Case {
        const char* what;
        const char* source;
        const char* dest;
        int mode_command;
        int platform;
        int format;
        bool file_list, rebuild;
        const char* message;
    } cases[] = {
        {"no source", "", "out.wvc", ID_MENU_SINGLE, PLATFORM_CROSS, FORMAT_PCM, false, false,
         "Source directory is invalid"},
        {"no destination", "src", "", ID_MENU_SINGLE, PLATFORM_CROSS, FORMAT_PCM, false, false,
         "destination file/directory is invalid"},
        // Both empty: the first check speaks.
        {"nothing", "", "", ID_MENU_SINGLE, PLATFORM_CROSS, FORMAT_PCM, false, false,
         "Source directory is invalid"},
        {"list with rebuild", "list.txt", "out", ID_MENU_MULTIPLE, PLATFORM_CROSS, FORMAT_PCM, true,
         true, "Can't rebuild directory tree when using a file list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calling SetUp inside the loop gives every case a fresh window and an empty dialog
        // record, so a mode, format or check mark left by the previous case cannot change which
        // check speaks. TearDown at the end of the body closes that window before the next SetUp.
        SetUp();
        ASSERT_EQ(start_window(), -1);
        choose(ID_PLATFORM, c.platform);
        choose(ID_FORMAT, c.format);
        window_->command(c.mode_command);
        get<QLineEdit>(ID_SOURCE)->setText(QString::fromLatin1(c.source));
        get<QLineEdit>(ID_DEST)->setText(QString::fromLatin1(c.dest));
        // The mark is set directly and the command is then sent, so the window reacts to the box
        // as it does after a click.
        get<QCheckBox>(ID_USE_FILE_LIST)->setChecked(c.file_list);
        window_->command(ID_USE_FILE_LIST);
        get<QCheckBox>(ID_REBUILD)->setChecked(c.rebuild);
        window_->command(ID_BUILD);
        // A refused build shows its warning once. The Build button must keep its label because no
        // worker was started.
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0].caption, QStringLiteral("Wavecrate - ERROR"));
        EXPECT_EQ(dialogs_.messages[0].icon, ICON_WARNING);
        EXPECT_EQ(dialogs_.messages[0].text, QString::fromLatin1(c.message));
        EXPECT_FALSE(window_->worker_running());
        EXPECT_EQ(get<QPushButton>(ID_BUILD)->text(), QStringLiteral("Build"));
        dialogs_.messages.clear();
        TearDown();
    }
}

// The rebuild check reads the box's mark even when single mode has grayed the box, so a mark left
// from multiple mode still refuses a file-list build.
TEST_F(WindowTest, RebuildBoxCheckedInMultipleModeStillRefusesInSingleMode) {
    ASSERT_EQ(start_window(), -1);
    get<QLineEdit>(ID_SOURCE)->setText("list.txt");
    get<QLineEdit>(ID_DEST)->setText("out.wvc");
    window_->command(ID_MENU_MULTIPLE);
    get<QCheckBox>(ID_REBUILD)->setChecked(true);
    // Leaving multiple mode grays the rebuild box without clearing its mark.
    window_->command(ID_MENU_SINGLE);
    // The disabled box keeps its check mark.
    EXPECT_FALSE(get<QCheckBox>(ID_REBUILD)->isEnabled());
    EXPECT_TRUE(get<QCheckBox>(ID_REBUILD)->isChecked());
    get<QCheckBox>(ID_USE_FILE_LIST)->setChecked(true);
    window_->command(ID_USE_FILE_LIST);
    window_->command(ID_BUILD);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text,
              QStringLiteral("Can't rebuild directory tree when using a file list"));
}

// Two separate refusals, in order: first a mode whose menu item is grayed, then a platform whose
// encoder library is no longer loaded. The window starts on PlayStation 2 VAG, which is why
// clearing vag_loaded makes the platform unavailable.
TEST_F(WindowTest, UnavailablePlatformAndGrayedModeAreRefused) {
    ASSERT_EQ(start_window(), -1);
    get<QLineEdit>(ID_SOURCE)->setText("src");
    get<QLineEdit>(ID_DEST)->setText("out.wvc");
    // Interleaved chosen on PlayStation 2 VAG, then the item grays: a registry or a command line
    // can leave the mode set although its item is grayed.
    window_->command(ID_MENU_INTERLEAVED);
    window_->menu_item(ID_MENU_INTERLEAVED)->setEnabled(false);
    window_->command(ID_BUILD);
    // The platform goes away after the list was filled (its library was unloaded).
    window_->settings().build_mode = BUILD_SINGLE;
    encoder_libraries.vag_loaded = false;
    // Setting build_mode straight back to single removes the first refusal's cause, so this Build
    // can only be refused for the platform.
    window_->command(ID_BUILD);
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[0].text,
              QStringLiteral("You are trying to build with an invalid build mode"));
    EXPECT_EQ(dialogs_.messages[1].text, QStringLiteral("You cannot build with this platform"));
}

// The three mode commands act as one group. Each checks its own item and unchecks the other two,
// and only multiple mode names a destination directory and enables the rebuild box.
TEST_F(WindowTest, BuildModeCommandsSetMarksLabelAndRebuildBox) {
    ASSERT_EQ(start_window(), -1);
    struct Case {
        int command;
        int mode;
        const char* label;
        bool rebuild_enabled;
    } cases[] = {
        {ID_MENU_MULTIPLE, BUILD_MULTIPLE, "Destination Directory", true},
        {ID_MENU_INTERLEAVED, BUILD_INTERLEAVED, "Destination File", false},
        {ID_MENU_SINGLE, BUILD_SINGLE, "Destination File", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        window_->command(c.command);
        EXPECT_EQ(window_->settings().build_mode, c.mode);
        for (int id : {ID_MENU_SINGLE, ID_MENU_MULTIPLE, ID_MENU_INTERLEAVED})
            EXPECT_EQ(window_->menu_item(id)->isChecked(), id == c.command) << id;
        EXPECT_EQ(get<QGroupBox>(ID_DEST_BOX)->title(), QString::fromLatin1(c.label));
        EXPECT_EQ(get<QCheckBox>(ID_REBUILD)->isEnabled(), c.rebuild_enabled);
    }
}

TEST_F(WindowTest, BrowsingFollowsModeAndCancellingKeepsTheField) {
    ASSERT_EQ(start_window(), -1);
    get<QLineEdit>(ID_SOURCE)->setText("/data/sounds");
    get<QLineEdit>(ID_DEST)->setText("/out/bank.wvc");

    // With no next path the fake dialogs answer as if cancelled, so both fields must keep their
    // text.
    dialogs_.next_path.reset();
    window_->command(ID_SOURCE_BROWSE);
    window_->command(ID_DEST_BROWSE);
    EXPECT_EQ(get<QLineEdit>(ID_SOURCE)->text(), QStringLiteral("/data/sounds"));
    EXPECT_EQ(get<QLineEdit>(ID_DEST)->text(), QStringLiteral("/out/bank.wvc"));

    // From here every dialog returns "/chosen". The file-list box turns the source browse into a
    // file dialog, and multiple mode turns the destination browse into a folder dialog.
    dialogs_.next_path = QStringLiteral("/chosen");
    get<QCheckBox>(ID_USE_FILE_LIST)->setChecked(true);
    window_->command(ID_USE_FILE_LIST);
    window_->command(ID_SOURCE_BROWSE);
    window_->command(ID_MENU_MULTIPLE);
    window_->command(ID_DEST_BROWSE);
    EXPECT_EQ(get<QLineEdit>(ID_SOURCE)->text(), QStringLiteral("/chosen"));
    EXPECT_EQ(get<QLineEdit>(ID_DEST)->text(), QStringLiteral("/chosen"));
    // The chosen source reaches the settings at once, not only the field.
    EXPECT_EQ(window_->settings().source_path, "/chosen");
    // Each call records the dialog kind and the path it starts from. The first two come from
    // single mode without a list, and the third opens the list from the source field's earlier
    // text. The multiple-mode folder dialog for the destination starts from an empty path.
    EXPECT_EQ(dialogs_.calls,
              (std::vector<QString>{"choose_folder:/data/sounds", "save_bank:/out/bank.wvc",
                                    "open_file_list:/data/sounds", "choose_folder:"}));
    EXPECT_EQ(get<QGroupBox>(ID_SOURCE_BOX)->title(), QStringLiteral("Source File List"));
}

// The three dialog builders are checked on their own, with no window; ensure_application provides
// the application object the widgets need.
TEST(BrowseDialogsTest, DialogsHaveTheirTitlesFiltersAndModes) {
    ensure_application();
    TempDir dir;
    write_text(dir / "list.txt", "a.wav\n");
    std::filesystem::create_directories(dir / "sub");

    std::unique_ptr<QFileDialog> list(
        make_file_list_dialog(nullptr, QString::fromStdString(dir / "list.txt")));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Select File List"));
    EXPECT_EQ(list->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(list->nameFilters(), QStringList{"All files (*)"});
    // Comparing canonical paths lets the check pass where the temporary directory is reached
    // through a symbolic link.
    EXPECT_EQ(QDir(list->directory()).canonicalPath(),
              QDir(QString::fromStdString(dir.path())).canonicalPath());

    std::unique_ptr<QFileDialog> folder(
        make_folder_dialog(nullptr, QString::fromStdString(dir / "sub")));
    EXPECT_EQ(folder->windowTitle(), QStringLiteral("Select root folder of data"));
    EXPECT_EQ(folder->fileMode(), QFileDialog::Directory);
    // The folder dialog carries a child label named "status". It shows the folder first given,
    // then follows the folder the dialog moves to.
    auto* status = folder->findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QString::fromStdString(dir / "sub"));
    // Emitting currentChanged by hand does what the dialog does when the user moves to another
    // folder, so the label must follow it.
    emit folder->currentChanged(QString::fromStdString(dir.path()));
    EXPECT_EQ(status->text(), QString::fromStdString(dir.path()));

    std::unique_ptr<QFileDialog> save(
        make_save_bank_dialog(nullptr, QString::fromStdString(dir / "bank.wvc")));
    EXPECT_EQ(save->windowTitle(), QStringLiteral("Save As"));
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    ASSERT_EQ(save->nameFilters().size(), 2);
    EXPECT_TRUE(save->nameFilters()[0].startsWith("Zelvo Sample Bank Format"));
    // The first of the two filters is selected and no default suffix is set, so a name typed
    // without an extension is kept as typed.
    EXPECT_EQ(save->selectedNameFilter(), save->nameFilters()[0]);
    EXPECT_TRUE(save->defaultSuffix().isEmpty());
}

// Choosing a format that cannot be interleaved while interleaved mode is set moves the mode to
// single. The destination label and the rebuild box then follow, as they do after ID_MENU_SINGLE.
TEST_F(WindowTest, CrossImaAdpcmWhileInterleavedFallsBackToSingle) {
    ASSERT_EQ(start_window(), -1);
    choose(ID_PLATFORM, PLATFORM_CROSS);
    EXPECT_TRUE(window_->menu_item(ID_MENU_INTERLEAVED)->isEnabled());
    window_->command(ID_MENU_INTERLEAVED);
    choose(ID_FORMAT, FORMAT_IMA_ADPCM);
    EXPECT_FALSE(window_->menu_item(ID_MENU_INTERLEAVED)->isEnabled());
    EXPECT_TRUE(window_->menu_item(ID_MENU_SINGLE)->isChecked());
    EXPECT_FALSE(window_->menu_item(ID_MENU_INTERLEAVED)->isChecked());
    EXPECT_EQ(get<QGroupBox>(ID_DEST_BOX)->title(), QStringLiteral("Destination File"));
    EXPECT_FALSE(get<QCheckBox>(ID_REBUILD)->isEnabled());
    EXPECT_EQ(window_->settings().build_mode, BUILD_SINGLE);
}

// Only Cross-platform with IMA ADPCM or source data grays the interleaved item; every other pair
// listed allows it. Since the settings take both values, choosing the platform first and then the
// format also shows that each format is offered on its platform.
TEST_F(WindowTest, InterleavedItemFollowsEveryCombination) {
    ASSERT_EQ(start_window(), -1);
    struct Case {
        int platform, format;
        bool allowed;
    } cases[] = {
        {PLATFORM_PS2, FORMAT_VAG, true},          {PLATFORM_PS2, FORMAT_PCM, true},
        {PLATFORM_GAMECUBE, FORMAT_GCADPCM, true}, {PLATFORM_GAMECUBE, FORMAT_PCM, true},
        {PLATFORM_XBOX, FORMAT_XADPCM, true},      {PLATFORM_XBOX, FORMAT_PCM, true},
        {PLATFORM_CROSS, FORMAT_PCM, true},        {PLATFORM_CROSS, FORMAT_IMA_ADPCM, false},
        {PLATFORM_CROSS, FORMAT_SOURCE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.platform) + "/" + std::to_string(c.format));
        choose(ID_PLATFORM, c.platform);
        choose(ID_FORMAT, c.format);
        EXPECT_EQ(window_->menu_item(ID_MENU_INTERLEAVED)->isEnabled(), c.allowed);
        EXPECT_EQ(window_->settings().platform, c.platform);
        EXPECT_EQ(window_->settings().format, c.format);
    }
}

// A new platform keeps the current format when it offers it: PCM stays on GameCube, but GameCube
// ADPCM is not kept on Cross-platform, which takes PCM. The budget label right-aligns its number
// in eight characters before " kb": 0 on Cross-platform and 8192 on Xbox.
TEST_F(WindowTest, PlatformChangeKeepsFormatWhenOfferedElseTakesFirst) {
    ASSERT_EQ(start_window(), -1);
    choose(ID_FORMAT, FORMAT_PCM);
    choose(ID_PLATFORM, PLATFORM_GAMECUBE);
    EXPECT_EQ(window_->settings().format, FORMAT_PCM);
    EXPECT_EQ(get<QComboBox>(ID_FORMAT)->currentText(), QStringLiteral("PCM (1:1)"));
    choose(ID_FORMAT, FORMAT_GCADPCM);
    choose(ID_PLATFORM, PLATFORM_CROSS);
    EXPECT_EQ(window_->settings().format, FORMAT_PCM);
    EXPECT_EQ(get<QLabel>(ID_BUDGET)->text(), QStringLiteral("       0 kb"));
    choose(ID_PLATFORM, PLATFORM_XBOX);
    EXPECT_EQ(get<QLabel>(ID_BUDGET)->text(), QStringLiteral("    8192 kb"));
}

TEST_F(WindowTest, ReverbCoreBoxesChangeTheBudgetAtOnce) {
    ASSERT_EQ(start_window(), -1);
    // The window starts with the VAG panel, whose reverb core 0 box is checked.
    ASSERT_EQ(window_->options_panel()->kind(), PANEL_VAG);
    auto* core0 =
        window_->options_panel()->findChild<QCheckBox*>(window_object_name(ID_REVERB_CORE0));
    auto* core1 =
        window_->options_panel()->findChild<QCheckBox*>(window_object_name(ID_REVERB_CORE1));
    ASSERT_TRUE(core0 && core1);
    EXPECT_TRUE(core0->isChecked());
    EXPECT_EQ(get<QLabel>(ID_BUDGET)->text(), QStringLiteral("    1790 kb"));
    // Each click here raises the budget by 128 kb, from 1790 to 1918 and then to 2046.
    core0->click();
    EXPECT_FALSE(window_->settings().reverb_core0);
    EXPECT_EQ(get<QLabel>(ID_BUDGET)->text(), QStringLiteral("    1918 kb"));
    core1->click();
    EXPECT_EQ(get<QLabel>(ID_BUDGET)->text(), QStringLiteral("    2046 kb"));
    // A new panel takes its boxes from the settings: nothing is lost on a format change.
    choose(ID_FORMAT, FORMAT_PCM);
    choose(ID_FORMAT, FORMAT_VAG);
    core0 = window_->options_panel()->findChild<QCheckBox*>(window_object_name(ID_REVERB_CORE0));
    EXPECT_FALSE(core0->isChecked());
    auto* small =
        window_->options_panel()->findChild<QCheckBox*>(window_object_name(ID_SMALL_HEADERS));
    small->click();
    EXPECT_TRUE(window_->settings().basic_headers);
    // The small-headers mark is held in basic_headers, so the Cross-platform panel shows it
    // checked as well.
    choose(ID_PLATFORM, PLATFORM_CROSS);
    EXPECT_TRUE(window_->options_panel()
                    ->findChild<QCheckBox*>(window_object_name(ID_SMALL_HEADERS))
                    ->isChecked());
}

// The panel's help button opens the file given to set_help_path at a topic chosen by the platform
// and format shown. GameCube gives 101, and Cross-platform IMA ADPCM gives 105.
TEST_F(WindowTest, HelpButtonOpensTheFormatsTopic) {
    ASSERT_EQ(start_window(), -1);
    window_->set_help_path(QStringLiteral("/somewhere/wavecrate.hlp"));
    choose(ID_PLATFORM, PLATFORM_GAMECUBE);
    window_->options_panel()->findChild<QPushButton*>(window_object_name(ID_PANEL_HELP))->click();
    choose(ID_PLATFORM, PLATFORM_CROSS);
    choose(ID_FORMAT, FORMAT_IMA_ADPCM);
    window_->options_panel()->findChild<QPushButton*>(window_object_name(ID_PANEL_HELP))->click();
    EXPECT_EQ(dialogs_.calls, (std::vector<QString>{"help:/somewhere/wavecrate.hlp:101",
                                                    "help:/somewhere/wavecrate.hlp:105"}));
}

// While building, the fields, the platform and format lists and every listed menu item are grayed,
// and so are the options panel's boxes. Build stays enabled to act as Cancel, and the file list
// and the panel's help button stay usable.
TEST_F(WindowTest, SetBuildingGraysMenuAndControlsButNotBuildAndList) {
    ASSERT_EQ(start_window(), -1);
    window_->command(ID_MENU_MULTIPLE);
    const int controls[] = {ID_SOURCE,      ID_SOURCE_BROWSE, ID_USE_FILE_LIST, ID_DEST,
                            ID_DEST_BROWSE, ID_REBUILD,       ID_PLATFORM,      ID_FORMAT};
    const int items[] = {ID_MENU_EXIT,        ID_MENU_SINGLE, ID_MENU_MULTIPLE,
                         ID_MENU_INTERLEAVED, ID_MENU_USAGE,  ID_MENU_ABOUT};
    auto panel_box = [&] {
        return window_->options_panel()->findChild<QCheckBox*>(
            window_object_name(ID_SMALL_HEADERS));
    };
    window_->set_building(true);
    for (int id : controls)
        EXPECT_FALSE(widget(id)->isEnabled()) << id;
    for (int id : items)
        EXPECT_FALSE(window_->menu_item(id)->isEnabled()) << id;
    EXPECT_TRUE(widget(ID_BUILD)->isEnabled());
    EXPECT_TRUE(widget(ID_FILE_LIST)->isEnabled());
    EXPECT_FALSE(panel_box()->isEnabled());
    EXPECT_TRUE(window_->options_panel()
                    ->findChild<QWidget*>(window_object_name(ID_PANEL_HELP))
                    ->isEnabled());

    // Ending the build enables everything again, including the rebuild box, because multiple mode
    // is set.
    window_->set_building(false);
    for (int id : controls)
        EXPECT_TRUE(widget(id)->isEnabled()) << id;
    for (int id : items)
        EXPECT_TRUE(window_->menu_item(id)->isEnabled()) << id;
    EXPECT_TRUE(panel_box()->isEnabled());

    // Outside multiple mode the rebuild box stays as it was.
    window_->command(ID_MENU_SINGLE);
    // In single mode the rebuild box was gray before the build and must stay gray after it.
    window_->set_building(true);
    window_->set_building(false);
    EXPECT_FALSE(widget(ID_REBUILD)->isEnabled());
}

// set_busy_state sets the pulse's level and step. Each busy_tick then moves the level, and
// busy_colour reads the colour that tick drew.
TEST_F(WindowTest, BusyBarPulsesWhileBuildingAndRestsWhenIdle) {
    ASSERT_EQ(start_window(), -1);
    // While idle, the first tick still shows the level 0 just set; after that the bar rests at 50.
    window_->set_busy_state(0, 40);
    window_->busy_tick();
    EXPECT_EQ(window_->busy_colour(), 0);
    std::vector<int> idle;
    for (int i = 0; i < 3; ++i) {
        window_->busy_tick();
        idle.push_back(window_->busy_colour());
    }
    EXPECT_EQ(idle, (std::vector<int>{50, 50, 50}));

    window_->set_building(true);
    std::vector<int> seen;
    for (int i = 0; i < 15; ++i) {
        window_->busy_tick();
        seen.push_back(window_->busy_colour());
    }
    // While building, the level climbs by 40 from 50. Since 250 + 40 would be 290, it is held at
    // 255 and the step turns to -40. On the way down 55 - 40 would be 15, so it is held at 50 and
    // turns again.
    EXPECT_EQ(seen, (std::vector<int>{50, 90, 130, 170, 210, 250, 255, 215, 175, 135, 95, 55, 50,
                                      90, 130}));

    // A build that ends on a falling step: the next build's first tick turns round at 50.
    window_->set_busy_state(50, -40);
    // From level 50 with step -40 the tick would fall to 10. Instead the level stays 50 and the
    // step becomes +40, so the ticks after it show 50 and then 90.
    window_->busy_tick();
    EXPECT_EQ(window_->busy_level(), 50);
    EXPECT_EQ(window_->busy_step(), 40);
    window_->busy_tick();
    EXPECT_EQ(window_->busy_colour(), 50);
    window_->busy_tick();
    EXPECT_EQ(window_->busy_colour(), 90);
    window_->set_building(false);
}

// About uses the question icon and puts the program name and version in its caption. Usage shows
// USAGE_TEXT unchanged under the command-line caption.
TEST_F(WindowTest, AboutAndUsageBoxes) {
    ASSERT_EQ(start_window(), -1);
    window_->command(ID_MENU_ABOUT);
    window_->command(ID_MENU_USAGE);
    ASSERT_EQ(dialogs_.messages.size(), 2u);
    EXPECT_EQ(dialogs_.messages[0].icon, ICON_QUESTION);
    EXPECT_EQ(dialogs_.messages[0].caption, QStringLiteral("Zelvo Sample Bank Generator 1.15"));
    EXPECT_FALSE(dialogs_.messages[0].text.isEmpty());
    EXPECT_EQ(dialogs_.messages[1].icon, ICON_INFORMATION);
    EXPECT_EQ(dialogs_.messages[1].caption, QStringLiteral("Wavecrate - Command line options"));
    EXPECT_EQ(dialogs_.messages[1].text, QString::fromLatin1(USAGE_TEXT));
}

// The close box saves the paths, mode, rebuild mark, platform, format and panel boxes, and a
// second window loads them all back.
TEST_F(WindowTest, EveryWayOutSavesTheSettings) {
    TempDir dir;
    ASSERT_EQ(start_window(), -1);
    get<QLineEdit>(ID_SOURCE)->setText(QString::fromStdString(dir / "src"));
    get<QLineEdit>(ID_DEST)->setText(QString::fromStdString(dir / "out"));
    window_->command(ID_MENU_MULTIPLE);
    get<QCheckBox>(ID_REBUILD)->setChecked(true);
    choose(ID_PLATFORM, PLATFORM_GAMECUBE);
    choose(ID_FORMAT, FORMAT_PCM);
    window_->options_panel()->findChild<QCheckBox*>(window_object_name(ID_SMALL_HEADERS))->click();
    window_->close();
    ASSERT_EQ(quit_code_, 0);

    // A new window shows everything that was saved.
    quit_code_.reset();
    // quit_code_ was cleared just before, so the next exit's code is read afresh.
    ASSERT_EQ(start_window(), -1);
    EXPECT_EQ(get<QLineEdit>(ID_SOURCE)->text(), QString::fromStdString(dir / "src"));
    EXPECT_EQ(get<QLineEdit>(ID_DEST)->text(), QString::fromStdString(dir / "out"));
    EXPECT_TRUE(window_->menu_item(ID_MENU_MULTIPLE)->isChecked());
    EXPECT_EQ(get<QGroupBox>(ID_DEST_BOX)->title(), QStringLiteral("Destination Directory"));
    EXPECT_TRUE(get<QCheckBox>(ID_REBUILD)->isChecked());
    EXPECT_TRUE(get<QCheckBox>(ID_REBUILD)->isEnabled());
    EXPECT_EQ(get<QComboBox>(ID_PLATFORM)->currentText(), QStringLiteral("GameCube"));
    EXPECT_EQ(get<QComboBox>(ID_FORMAT)->currentText(), QStringLiteral("PCM (1:1)"));
    EXPECT_TRUE(window_->options_panel()
                    ->findChild<QCheckBox*>(window_object_name(ID_SMALL_HEADERS))
                    ->isChecked());

    // File > Exit and Escape end at once and save what the fields hold, as the close box does.
    for (const int command : {static_cast<int>(ID_MENU_EXIT), static_cast<int>(ID_CANCEL)}) {
        // Each pass types a source path that differs by command. The saved value therefore shows
        // that this command stored the field's current text, with no Build in between.
        const std::string source = dir / ("elsewhere" + std::to_string(command));
        get<QLineEdit>(ID_SOURCE)->setText(QString::fromStdString(source));
        window_->command(command);
        EXPECT_EQ(quit_code_, 0);
        EXPECT_FALSE(window_->isVisible());
        BuildSettings saved;
        load_settings(saved);
        EXPECT_EQ(saved.source_path, source) << command;
        quit_code_.reset();
        // Starting again must show the path saved by the exit just made.
        ASSERT_EQ(start_window(), -1);
        EXPECT_EQ(get<QLineEdit>(ID_SOURCE)->text(), QString::fromStdString(source));
    }
}

// begin_warnings fills the warnings window without showing it. Lines are sorted without regard to
// case, and here b.wav, added before B.wav, stays ahead of it.
TEST_F(WindowTest, WarningsWindowSortsWithoutCaseAndOkHidesIt) {
    ASSERT_EQ(start_window(), -1);
    window_->begin_warnings();
    for (const char* line : {"b.wav - file not found", "C.wav - file not found",
                             "a.wav - file not found", "B.wav - file not found"})
        window_->add_warning(QString::fromLatin1(line));
    WarningsWindow* warnings = window_->warnings_window();
    ASSERT_NE(warnings, nullptr);
    EXPECT_FALSE(warnings->isVisible());
    EXPECT_EQ(warnings->windowTitle(), QStringLiteral("Warnings during sound compilation"));
    EXPECT_EQ(warnings->lines(), (QStringList{"a.wav - file not found", "b.wav - file not found",
                                              "B.wav - file not found", "C.wav - file not found"}));
    // The list is found by the object name made from its control id.
    const auto* list = warnings->findChild<QListWidget*>(QString::number(ID_WARNINGS_LIST));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("B.wav - file not found"));
    // Only show_warnings makes the window visible; OK both hides it and clears warnings_open.
    window_->show_warnings();
    EXPECT_TRUE(warnings->isVisible());
    EXPECT_TRUE(window_->warnings_open());
    warnings->findChild<QPushButton*>(QString::number(ID_WARNINGS_OK))->click();
    EXPECT_FALSE(warnings->isVisible());
    EXPECT_FALSE(window_->warnings_open());
}

} // namespace
} // namespace wc_test

namespace wc_test {
namespace {

// tabbed_text_html turns the usage text into HTML in which each switch and its description share a
// row of a two-column table. The test finds that table in the parsed document and reads its cells.
TEST(MessageBoxTextTest, TabbedUsageTextBecomesTwoColumns) {
    ensure_application();
    QTextDocument document;
    document.setHtml(tabbed_text_html(QString::fromLatin1(USAGE_TEXT)));
    QTextTable* table = nullptr;
    // The first child frame that casts to a table is taken, and any other frame is skipped.
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(frame))) break;
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columns(), 2);
    // A cell's text is the document's plain text between the cell's first and last positions.
    auto cell = [&](int row, int column) {
        QTextTableCell c = table->cellAt(row, column);
        return document.toPlainText().mid(c.firstPosition(), c.lastPosition() - c.firstPosition());
    };
    // The switches, one per row, with their descriptions beside them; the usage line above.
    EXPECT_EQ(table->rows(), 12);
    // There are twelve rows, one per switch. The usage line stands before the table, and no tab
    // survives in the plain text.
    EXPECT_EQ(cell(0, 0).trimmed(), QStringLiteral("-o dest"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Destination WVC file/directory"));
    EXPECT_EQ(cell(5, 1).trimmed(), QStringLiteral("s = Single WVC (default)"));
    EXPECT_EQ(cell(11, 0).trimmed(), QStringLiteral("-?"));
    EXPECT_TRUE(document.toPlainText().startsWith(QStringLiteral("Usage: wavecrate <-o dest>")));
    EXPECT_FALSE(document.toPlainText().contains(QLatin1Char('\t')));
    // Markup in the text is shown, not obeyed.
    EXPECT_TRUE(tabbed_text_html(QStringLiteral("<b>\tx")).contains(QStringLiteral("&lt;b&gt;")));
}

} // namespace
} // namespace wc_test
