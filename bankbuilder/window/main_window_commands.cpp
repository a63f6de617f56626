// SPDX-License-Identifier: MIT
// The main window's commands: the controls' and menu items' actions, the build's start and
// cancel.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "bankbuilder/command_line.h"
#include "bankbuilder/window/main_window.h"
#include "bankbuilder/window/window_reporter.h"

namespace {
constexpr const char* ABOUT_TEXT =
    "Wavecrate builds sample banks for games.\n\n"
    "It collects .wav, .mp3, .ogg and .aiff files from a folder tree or a list file, encodes "
    "them for PlayStation 2 (VAG), GameCube (DSP ADPCM), Xbox (Xbox ADPCM) or any platform "
    "(PCM, IMA ADPCM or the source files as they are) and writes WVC banks with a C header "
    "that names every sample.\n\n"
    "Run \"wavecrate -?\" or use Help > Command line options... to build from a script.";
} // namespace

void MainWindow::command(int id) {
    switch (id) {
    case ID_BUILD:
        // Until the worker has marked the build as running, the button already reads Cancel.
        if (building() || runner_.running())
            cancel_build();
        else
            start_build();
        break;
    case ID_SOURCE_BROWSE:
        browse_source();
        break;
    case ID_DEST_BROWSE:
        browse_dest();
        break;
    case ID_USE_FILE_LIST:
        settings_.use_file_list = use_file_list_->isChecked();
        source_box_->setTitle(QString::fromLatin1(host_.source_box_label(settings_.use_file_list)));
        break;
    case ID_PLATFORM:
        if (platform_->currentIndex() < 0) break;
        settings_.platform = platform_->currentData().toInt();
        fill_format_list();
        selection_changed();
        break;
    case ID_FORMAT:
        if (format_->currentIndex() < 0) break;
        settings_.format = format_->currentData().toInt();
        selection_changed();
        break;
    case ID_MENU_SINGLE:
        set_mode_controls(BUILD_SINGLE);
        break;
    case ID_MENU_MULTIPLE:
        set_mode_controls(BUILD_MULTIPLE);
        break;
    case ID_MENU_INTERLEAVED:
        set_mode_controls(BUILD_INTERLEAVED);
        break;
    case ID_MENU_EXIT:
    case ID_CANCEL:
        exit_window();
        break;
    case ID_MENU_ABOUT:
        dialogs_.message(this, ICON_QUESTION, window_title(), QString::fromLatin1(ABOUT_TEXT));
        break;
    case ID_MENU_USAGE:
        dialogs_.message(this, ICON_INFORMATION, QString::fromLatin1(USAGE_CAPTION),
                         QString::fromLatin1(host_.usage_text));
        break;
    default:
        break;
    }
}

void MainWindow::selection_changed() {
    show_options_panel();
    update_interleaved_mode();
    set_building(false);
    show_budget();
}

void MainWindow::start_build() {
    if (!host_.build_checks(settings_, *reporter_, interleaved_->isEnabled())) {
        // A command line that the checks refuse builds nothing: the program ends as it would
        // after a failed build (the runner's result until a build returns), instead of waiting
        // invisibly for a user.
        if (command_line_mode()) close();
        return;
    }
    runner_.start(host_, settings_, *reporter_);
    build_->setText(QStringLiteral("Cancel"));
}

// Cancels the build and serves the window's events until the worker has ended, so that its
// calls into the window are answered meanwhile.
void MainWindow::stop_worker() {
    runner_.cancel_and_wait([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
}

void MainWindow::cancel_build() {
    stop_worker();
}

void MainWindow::browse_source() {
    std::optional<QString> chosen = use_file_list_->isChecked()
                                        ? dialogs_.open_file_list(this, source_->text())
                                        : dialogs_.choose_folder(this, source_->text());
    if (chosen) source_->setText(*chosen);
}

void MainWindow::browse_dest() {
    std::optional<QString> chosen = settings_.build_mode == BUILD_MULTIPLE
                                        ? dialogs_.choose_folder(this, QString())
                                        : dialogs_.save_bank(this, dest_->text());
    if (chosen) dest_->setText(*chosen);
}
