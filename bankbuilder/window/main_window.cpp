// SPDX-License-Identifier: MIT
#include "bankbuilder/window/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "bankbuilder/command_line.h"
#include "bankbuilder/settings_store.h"
#include "bankbuilder/window/artwork.h"
#include "bankbuilder/window/dialog_units.h"
#include "bankbuilder/window/options_panel.h"
#include "bankbuilder/window/tooltips.h"
#include "bankbuilder/window/warnings_window.h"
#include "bankbuilder/window/window_reporter.h"

QString window_title() {
    // The version is printed with two decimals, so a version of 1.5 reads "1.50".
    return QString::asprintf("%s %.2f", WINDOW_PROGRAM_NAME, double(WINDOW_VERSION));
}

MainWindow::MainWindow(const WindowHost& host, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), host_(host), dialogs_(dialogs),
      reporter_(std::make_unique<WindowReporter>(this)) {
    setObjectName(QStringLiteral("main_window"));
    setFont(dialog_font());
    // The flags include minimize and close buttons but no maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Tooltips show even while another program is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // The help path is taken from the working directory at construction; resolve_help_file falls
    // back to the program's directory.
    help_path_ = QDir::currentPath() + QStringLiteral("/wavecrate.hlp");

    // Initialisation of the window: title, tooltips, focus (the libraries are started before it).
    setWindowTitle(window_title());
    create_controls();
    add_tooltip(this, ID_CURRENT_SIZE, QStringLiteral("Memory usage for current WVC"));
    add_tooltip(this, ID_BUDGET, QStringLiteral("Maximum available memory"));
    setFocus();
    setWindowIcon(make_window_icon());
}

MainWindow::~MainWindow() {
    // Never leave a worker behind that would call into a window that no longer exists.
    stop_worker();
    // The warnings window is created without a parent, so it is not deleted with this one and must
    // be deleted here.
    delete warnings_;
}

Reporter& MainWindow::reporter() {
    return *reporter_;
}

int MainWindow::start(const QString& command_line) {
    // Stored settings are loaded first, so prepare_command_line changes them on top of the last
    // run's values.
    load_settings(settings_);
    apply_settings_to_controls();
    current_size_->setText(QStringLiteral("0 kb"));
    set_building(false);
    CommandLineStart prepared = host_.prepare_command_line(command_line.toStdString(), settings_);
    // A non-negative exit code ends the run here after the message; start returns -1 when the
    // window is to keep running.
    if (prepared.exit_code >= 0) {
        dialogs_.message(nullptr, prepared.information ? ICON_INFORMATION : ICON_WARNING,
                         QString::fromStdString(prepared.caption),
                         QString::fromStdString(prepared.text));
        return prepared.exit_code;
    }
    // The command line may have changed settings_, so the controls are filled again from them.
    if (settings_.command_line_mode) apply_settings_to_controls();
    // A hidden run builds without ever showing the window.
    if (!settings_.hidden) show();

    fill_platform_list();
    fill_format_list();
    if (settings_.command_line_mode) {
        // The interleaved item is judged by the platform and format this run builds with, not
        // by those of the last interactive run.
        interleaved_->setEnabled(host_.interleave_allowed(settings_.platform, settings_.format));
    }
    show_options_panel();
    show_budget();
    current_size_->setText(QString::fromStdString(host_.kb_text(0)));

    // The 50 ms timer drives the busy bar; startTimer returns 0 when no timer is available.
    timer_ = startTimer(50);
    if (timer_ == 0) {
        dialogs_.message(nullptr, ICON_ERROR, QString::fromLatin1(ERROR_CAPTION),
                         QStringLiteral("Too many timers in use"));
        return EXIT_BUILD_FAILED;
    }
    // A zero-delay single shot queues the build to begin after start returns and the event loop
    // runs.
    if (settings_.command_line_mode) QTimer::singleShot(0, this, [this] { command(ID_BUILD); });
    return -1;
}

void MainWindow::set_building(bool on) {
    building_ = on;
    // Disabling is done wholesale; enabling is done item by item below, because interleaved and
    // rebuild follow rules of their own.
    for (QAction* action : {exit_, single_, multiple_, interleaved_, usage_, about_})
        if (on) action->setEnabled(false);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{source_, source_browse_, use_file_list_, dest_,
                                         dest_browse_, rebuild_, platform_, format_})
        if (on) widget->setEnabled(false);
    if (!on) {
        exit_->setEnabled(true);
        single_->setEnabled(true);
        multiple_->setEnabled(true);
        update_interleaved_mode();
        usage_->setEnabled(true);
        about_->setEnabled(true);
        for (QWidget* widget : {source_, dest_})
            widget->setEnabled(true);
        for (QWidget* widget :
             std::initializer_list<QWidget*>{source_browse_, use_file_list_, dest_browse_})
            widget->setEnabled(true);
        // Rebuild is enabled only in multiple-build mode.
        if (settings_.build_mode == BUILD_MULTIPLE) rebuild_->setEnabled(true);
        platform_->setEnabled(true);
        format_->setEnabled(true);
    }
    if (options_panel_) options_panel_->enable(on);
}

void MainWindow::busy_tick() {
    // The colour is applied before stepping, so the bar shows the level reached on the previous
    // tick.
    set_bar_colour(busy_bar_, QColor(busy_level_, 0, 0));
    busy_bar_->update();
    if (building()) {
        busy_level_ += busy_step_;
        // The level bounces between 50 and 255: with a step of 20, 250 goes to 270, is clamped to
        // 255, and the step becomes -20.
        if (busy_level_ > 255 || busy_level_ < 50) {
            busy_step_ = -busy_step_;
            busy_level_ = busy_level_ > 255 ? 255 : 50;
        }
    } else {
        // When idle the level rests at 50, so the next build starts its pulse from the bottom.
        busy_level_ = 50;
    }
}

int MainWindow::busy_colour() const {
    return busy_bar_->palette().color(QPalette::Highlight).red();
}

void MainWindow::timerEvent(QTimerEvent* event) {
    // Only this window's own timer drives the busy bar; any other timer goes to the base class.
    if (event->timerId() == timer_)
        busy_tick();
    else
        QDialog::timerEvent(event);
}

void MainWindow::clear_file_list() {
    file_list_->clear();
}

void MainWindow::add_file(const QString& path) {
    file_list_->addItem(path);
    // repaint() paints the list at once rather than queuing an update.
    file_list_->repaint();
}

void MainWindow::select_file(int index) {
    // Indexes outside the list are ignored.
    if (index < 0 || index >= file_list_->count()) return;
    file_list_->setCurrentRow(index);
    file_list_->scrollToItem(file_list_->item(index));
}

void MainWindow::set_current_size_text(const QString& text) {
    current_size_->setText(text);
}

void MainWindow::set_budget_text(const QString& text) {
    budget_->setText(text);
}

void MainWindow::set_memory_bar_range(int maximum) {
    // No budget: an empty bar that never moves (a range of 0..0 would make it a busy indicator).
    memory_bar_->setRange(0, maximum > 0 ? maximum : 1);
}

void MainWindow::set_memory_bar(int position, bool over_budget) {
    // The position is clamped to 0..maximum: with a maximum of 100, a position of 130 shows as
    // 100.
    memory_bar_->setValue(std::min(std::max(position, 0), memory_bar_->maximum()));
    if (over_budget)
        set_bar_colour(memory_bar_, QColor(200, 0, 0));
    else
        memory_bar_->setPalette(QPalette());
    memory_bar_->repaint();
}

void MainWindow::set_busy_bar(int maximum, int position) {
    // A maximum of 0 makes Qt show this bar as a busy indicator.
    busy_bar_->setRange(0, maximum);
    busy_bar_->setValue(position);
}

void MainWindow::set_build_button_text(const QString& text) {
    build_->setText(text);
}

void MainWindow::message(MessageIcon icon, const QString& caption, const QString& text) {
    dialogs_.message(this, icon, caption, text);
}

void MainWindow::begin_warnings() {
    // Each call replaces the previous warnings window with a fresh, empty one.
    delete warnings_;
    warnings_open_ = false;
    warnings_ = new WarningsWindow(nullptr);
    // Hiding the window by hand clears the open flag.
    warnings_->on_hidden([this] { warnings_open_ = false; });
}

void MainWindow::add_warning(const QString& text) {
    // Warnings arriving before begin_warnings are dropped.
    if (warnings_) warnings_->add_line(text);
}

void MainWindow::show_warnings() {
    if (!warnings_) return;
    warnings_open_ = true;
    warnings_->show();
    warnings_->raise();
}

void MainWindow::build_ended() {
    // The close is queued so it runs after the current call returns to the event loop.
    if (command_line_mode()) QTimer::singleShot(0, this, [this] { close(); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Once quit has set ended_, any later close is accepted without asking or saving again.
    if (ended_) {
        event->accept();
        return;
    }
    // The question is asked only during a build; answering no ignores the close and keeps the
    // window.
    if (building() &&
        !dialogs_.ask_yes_no(
            this, QStringLiteral("Building in progress"),
            QStringLiteral("You are still building, are you sure you want to quit?"))) {
        event->ignore();
        return;
    }
    stop_worker();
    if (!command_line_mode()) save_settings(settings_);
    if (warnings_) warnings_->hide();
    event->accept();
    // In command-line mode the program's exit code is the build's result; an interactive run
    // always ends with EXIT_BUILT.
    quit(command_line_mode() ? runner_.result() : EXIT_BUILT);
}

void MainWindow::reject() {
    // Escape is the dialog's cancel command; while a build runs it must not pull the window
    // away from under the worker, so it waits for the idle state like File > Exit does.
    if (building() || runner_.running()) return;
    // When idle, Escape goes through the same cancel command as the dialog's own.
    command(ID_CANCEL);
}

void MainWindow::exit_window() {
    // The worker is stopped before settings are saved and the window goes away.
    stop_worker();
    // File > Exit and Escape keep what was typed as the close box does: a user who leaves by
    // the menu expects the next start to show the same fields.
    if (!command_line_mode()) save_settings(settings_);
    if (warnings_) warnings_->hide();
    quit(command_line_mode() ? runner_.result() : EXIT_BUILT);
}

void MainWindow::quit(int code) {
    // ended_ is set first, so a close event arriving after this is accepted at once.
    ended_ = true;
    exit_code_ = code;
    // The timer is killed only if one exists and then zeroed, so a second quit does not kill it
    // again.
    if (timer_) killTimer(timer_);
    timer_ = 0;
    hide();
    // The quit callback is optional; without one the window is only hidden.
    if (quit_) quit_(code);
}
