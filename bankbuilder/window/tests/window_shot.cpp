// SPDX-License-Identifier: MIT
// Saves pictures of the window for looking at: the main window idle and mid-build, the VAG and
// general panels, the warnings window and the help window. Usage: wc_window_shot <folder>.
#include "platform/help_option.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bankbuilder/app.h"
#include "bankbuilder/command_line.h"
#include "bankbuilder/window/help_window.h"
#include "bankbuilder/window/main_window.h"
#include "bankbuilder/window/warnings_window.h"

namespace {
// Saves pictures of the builder's windows as PNG files in the folder named on the command line. It
// drives one MainWindow through its own methods instead of through input. In order, it fills the
// paths and saves the idle window. It then adds files, sets the build state and saves with the
// memory bar under and over budget, then switches to Cross-platform. Last come the warnings
// window, the help window and the usage box. SilentDialogs swallows messages so that no modal box
// stops the run.
class SilentDialogs : public QtUserDialogs {
  public:
    void message(QWidget*, MessageIcon, const QString&, const QString&) override {}
};

void save(QWidget* widget, const QString& path) {
    // Pending events are served first so that layout and repaint requests land before the grab.
    QCoreApplication::processEvents();
    if (!widget->grab().save(path)) std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
}

void all_platforms() {
    encoder_libraries.vag_loaded = true;
    encoder_libraries.dsp_loaded = true;
}
} // namespace

int main(int argc, char** argv) {
    if (help_asked(argc, argv,
                   "usage: wc_window_shot <folder>\nSaves pictures of the builder's windows into "
                   "the folder.\n"))
        return 0;
    if (argc < 2) {
        std::fprintf(stderr, "usage: wc_window_shot <folder>\n");
        // Status 2 means the folder argument is missing.
        return 2;
    }
    QString folder = QString::fromLocal8Bit(argv[1]);
    // Qt is given only the program name, so the folder argument is never read as a Qt option.
    int app_argc = 1;
    QApplication app(app_argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    SilentDialogs dialogs;
    // all_platforms marks the VAG and DSP libraries loaded without loading real ones.
    start_libraries(all_platforms);
    MainWindow window(window_host(EncoderTable{}), dialogs);
    window.start(QString());
    window.findChild<QLineEdit*>(window_object_name(ID_SOURCE))->setText("/home/audio/game/sounds");
    window.findChild<QLineEdit*>(window_object_name(ID_DEST))
        ->setText("/home/audio/game/banks/sfx.wvc");
    save(&window, folder + "/window_idle.png");

    // Mid-build: the list filled, one entry selected, the memory bar part full, Cancel.
    for (int i = 0; i < 14; ++i)
        window.add_file(QString("/home/audio/game/sounds/effect_%1.wav").arg(i, 2, 10, QChar('0')));
    window.select_file(5);
    window.set_building(true);
    window.set_build_button_text("Cancel");
    window.set_busy_state(130, 40);
    window.busy_tick();
    window.set_memory_bar(1500000, false);
    window.set_current_size_text("    1464 kb");
    save(&window, folder + "/window_building.png");
    // The same bar drawn with the flag set gives the over-budget picture.
    window.set_memory_bar(1900000, true);
    save(&window, folder + "/window_over_budget.png");
    window.set_building(false);

    auto* platform = window.findChild<QComboBox*>(window_object_name(ID_PLATFORM));
    platform->setCurrentIndex(platform->findData(PLATFORM_CROSS));
    // activated is emitted by hand because setCurrentIndex alone does not send it.
    emit platform->activated(platform->currentIndex());
    save(&window, folder + "/window_cross.png");

    window.begin_warnings();
    window.add_warning("/home/audio/game/sounds/zap.wav - ERROR! - cannot mix 8 and 16bit files "
                       "in an WVC file");
    window.add_warning("/home/audio/game/sounds/Boom.wav - file not found");
    window.add_warning("/home/audio/game/sounds/alarm.wav - ERROR! - cannot mix stereo and mono "
                       "files in an WVC file");
    window.show_warnings();
    save(window.warnings_window(), folder + "/warnings.png");
    window.warnings_window()->hide();

    HelpWindow help(nullptr);
    // resolve_help_file falls back to the file beside the program or to the installed one when
    // help_path is missing.
    help.load_topic(resolve_help_file(window.help_path()), 105);
    help.show();
    save(&help, folder + "/help.png");
    std::unique_ptr<QMessageBox> usage(make_message_box(nullptr, ICON_INFORMATION,
                                                        QString::fromLatin1(USAGE_CAPTION),
                                                        QString::fromLatin1(USAGE_TEXT)));
    usage->show();
    save(usage.get(), folder + "/usage.png");
    // The exit command closes the window through its own path before main returns.
    window.command(ID_MENU_EXIT);
    return 0;
}
