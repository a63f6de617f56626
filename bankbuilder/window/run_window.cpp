// SPDX-License-Identifier: MIT
#include "bankbuilder/window/run_window.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QStyleFactory>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {
// Ctrl+C in the terminal, a kill or the terminal closing end the window the way File > Exit
// does, the settings saved. A handler can only write to a pipe, which the event loop reads; a
// second signal ends the program at once.
int signal_pipe[2] = {-1, -1};
std::atomic<bool> signalled{false};

void on_signal(int signal) {
    if (signalled.exchange(true)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signal_pipe[1], &byte, 1);
}
} // namespace

int run_window(int argc, char** argv, const WindowHost& host) {
    // The text after the program name, taken before the toolkit removes its own switches.
    QString command_line = QString::fromStdString(host.join_command_line(argc, argv));

    // Only the program's own arguments reach the toolkit's parser, so that paths on the command
    // line are never taken for toolkit switches.
    int toolkit_argc = 1;
    char* toolkit_argv[] = {argv[0], nullptr};
    QApplication app(toolkit_argc, toolkit_argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The warnings window may be the only window of a hidden run; closing it must not end the
    // program.
    QApplication::setQuitOnLastWindowClosed(false);

    QtUserDialogs dialogs;
    int code = 0;
    {
        MainWindow window(host, dialogs);
        window.on_quit([](int exit_code) { QCoreApplication::exit(exit_code); });
        std::unique_ptr<QSocketNotifier> signal_reader;
        if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
            signal_reader =
                std::make_unique<QSocketNotifier>(signal_pipe[0], QSocketNotifier::Read);
            QObject::connect(signal_reader.get(), &QSocketNotifier::activated, [&window] {
                char byte;
                while (::read(signal_pipe[0], &byte, 1) > 0) {
                }
                window.end_now();
            });
            for (int s : {SIGINT, SIGTERM, SIGHUP})
                std::signal(s, on_signal);
        }
        code = window.start(command_line);
        if (code < 0) code = app.exec();
    }
    return code;
}
