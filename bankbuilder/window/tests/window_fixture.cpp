// SPDX-License-Identifier: MIT
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QStyleFactory>
#include <QThread>
#include <chrono>
#include <thread>

#include "bankbuilder/app.h"

namespace wc_test {

// Sets up what every window test shares. There is one QApplication on the offscreen platform, with
// its config and cache under a temporary folder. Each test also gets cleared settings and reset
// encoder libraries, and wait_until polls while keeping Qt events flowing. SetUp must run before
// start_window, which restarts the libraries with every platform marked loaded and then builds and
// starts a MainWindow. TearDown destroys the window, drains the events, then stops the libraries.
void ensure_application() {
    static QApplication* app = nullptr;
    if (app) return;
    // Removed when the test program ends (the application itself is never torn down).
    static TempDir config;
    // These are set before the QApplication exists, so the platform and the settings paths are
    // taken from them.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    setenv("XDG_CACHE_HOME", (config.path() + "/cache").c_str(), 1);
    setenv("ZELVO_OUTPUT", "null", 1);
    // Static because QApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "wc_window_tests";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
}

void clear_saved_settings() {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope,
                QStringLiteral("Zelvo Sample Bank Builder"), QStringLiteral("wavecrate"));
    s.clear();
    // sync writes the cleared store out at once, so a window built next reads no old values.
    s.sync();
}

bool wait_until(const std::function<bool()>& done, int milliseconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
        // Each round serves events for up to 20 ms and then sleeps 2 ms, so a wait ends about 22
        // ms at most after done() turns true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // done() is asked once more, so a condition met right at the deadline still counts.
    return done();
}

void load_all_platforms() {
    encoder_libraries.vag_loaded = true;
    encoder_libraries.dsp_loaded = true;
    encoder_libraries.xdk_set = true;
}

void WindowTest::SetUp() {
    ensure_application();
    clear_saved_settings();
    // Reset for every test, so libraries one test loaded do not carry into the next.
    encoder_libraries = EncoderLibraries{};
    encoders_.pcm = encode_pcm;
    encoders_.source = copy_source;
}

void WindowTest::TearDown() {
    // The window goes first and the events its destruction posted are served before the libraries
    // stop.
    window_.reset();
    QCoreApplication::processEvents();
    stop_libraries();
}

int WindowTest::start_window(const QString& command_line) {
    // A second window in one test starts the libraries afresh, as a second run of the program.
    stop_libraries();
    start_libraries(load_all_platforms);
    window_ = std::make_unique<MainWindow>(window_host(encoders_), dialogs_);
    window_->on_quit([this](int code) { quit_code_ = code; });
    return window_->start(command_line);
}

void WindowTest::choose(int list_id, int value) {
    auto* list = get<QComboBox>(list_id);
    int index = list->findData(value);
    ASSERT_GE(index, 0) << "value " << value << " not in list " << list_id;
    list->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
    // emitted here by hand.
    emit list->activated(index);
}

QWidget* WindowTest::widget(int id) const {
    // Controls are named by their id number; findChild returns the first descendant with that
    // name.
    return window_->findChild<QWidget*>(QString::number(id));
}

} // namespace wc_test
