// SPDX-License-Identifier: MIT
// The main window's controls bound to its settings record: the fields and boxes write it, and
// the lists, marks, labels and options panel follow it.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "bankbuilder/window/main_window.h"
#include "bankbuilder/window/window_reporter.h"

namespace {
// The combo box entry whose value is wanted, else the first.
int entry_of(QComboBox* list, int wanted) {
    // Matches on item data, not on the shown text. Format 7 missing from a new platform's list
    // falls back to index 0. On an empty list, setting index 0 leaves the current index at -1.
    int index = list->findData(wanted);
    return index >= 0 ? index : 0;
}
} // namespace

// Buttons, the file-list box and both lists go through command. The rebuild box and the two fields
// write the settings directly. activated fires only on a user's choice, so the setCurrentIndex
// calls in the fill functions do not re-enter command.
void MainWindow::bind_controls() {
    connect(build_, &QPushButton::clicked, this, [this] { command(ID_BUILD); });
    connect(source_browse_, &QPushButton::clicked, this, [this] { command(ID_SOURCE_BROWSE); });
    connect(dest_browse_, &QPushButton::clicked, this, [this] { command(ID_DEST_BROWSE); });
    connect(use_file_list_, &QCheckBox::clicked, this, [this] { command(ID_USE_FILE_LIST); });
    connect(rebuild_, &QCheckBox::toggled, this, [this](bool on) { settings_.rebuild_tree = on; });
    connect(source_, &QLineEdit::textChanged, this,
            [this](const QString& text) { settings_.source_path = text.toStdString(); });
    connect(dest_, &QLineEdit::textChanged, this,
            [this](const QString& text) { settings_.dest_path = text.toStdString(); });
    connect(platform_, &QComboBox::activated, this, [this] { command(ID_PLATFORM); });
    connect(format_, &QComboBox::activated, this, [this] { command(ID_FORMAT); });
}

// The fields, boxes, labels and menu marks that follow from the settings.
void MainWindow::apply_settings_to_controls() {
    // textChanged also fires for these setText calls, so the bound slots write the same paths back
    // into the settings.
    source_->setText(QString::fromStdString(settings_.source_path));
    dest_->setText(QString::fromStdString(settings_.dest_path));
    use_file_list_->setChecked(settings_.use_file_list);
    source_box_->setTitle(QString::fromLatin1(host_.source_box_label(settings_.use_file_list)));
    rebuild_->setChecked(settings_.rebuild_tree);
    set_mode_controls(settings_.build_mode);
}

// The menu marks, the destination frame's label and the rebuild box of a build mode.
void MainWindow::set_mode_controls(int mode) {
    // The mode is written to the settings last, after the marks, the destination title and the
    // rebuild box have been set from it.
    single_->setChecked(mode == BUILD_SINGLE);
    multiple_->setChecked(mode == BUILD_MULTIPLE);
    interleaved_->setChecked(mode == BUILD_INTERLEAVED);
    dest_box_->setTitle(QString::fromLatin1(host_.dest_box_label(mode)));
    // Rebuilding the tree is offered only when building multiple banks.
    rebuild_->setEnabled(mode == BUILD_MULTIPLE);
    settings_.build_mode = mode;
}

// Rebuilds the list from the host's platforms, then selects the saved platform if it is listed,
// otherwise the first entry.
void MainWindow::fill_platform_list() {
    platform_->clear();
    for (int32_t platform : host_.available_platforms())
        platform_->addItem(QString::fromLatin1(host_.platform_name(platform)), platform);
    platform_->setCurrentIndex(entry_of(platform_, settings_.platform));
    // The choice is read back so that the settings hold the platform shown. With an empty list the
    // index stays -1 and the settings are left unchanged.
    if (platform_->currentIndex() >= 0) settings_.platform = platform_->currentData().toInt();
}

// The format list depends on settings_.platform, so the platform must be set first, as ID_PLATFORM
// does before calling this.
void MainWindow::fill_format_list() {
    format_->clear();
    for (int32_t format : host_.platform_format_list(settings_.platform))
        format_->addItem(QString::fromLatin1(host_.format_name(settings_.platform, format)),
                         format);
    format_->setCurrentIndex(entry_of(format_, settings_.format));
    if (format_->currentIndex() >= 0) settings_.format = format_->currentData().toInt();
}

// If interleaving becomes disallowed while it is the chosen mode, the mode falls back to single,
// so a build never starts in a mode whose menu item is disabled.
void MainWindow::update_interleaved_mode() {
    bool allowed = host_.interleave_allowed(settings_.platform, settings_.format);
    interleaved_->setEnabled(allowed);
    if (!allowed && settings_.build_mode == BUILD_INTERLEAVED) set_mode_controls(BUILD_SINGLE);
}

// The old panel is first asked to close, and that request only schedules its deletion. The new
// panel is a child of the placeholder and is sized to it.
void MainWindow::show_options_panel() {
    if (options_panel_) options_panel_->close_request();
    options_panel_ = nullptr;
    OptionsPanel::Actions actions;
    actions.budget_changed = [this] { show_budget(); };
    // The help topic is 100 plus the format's value, for example 103 for format 3.
    actions.help = [this] { dialogs_.show_help(this, help_path_, 100 + settings_.format); };
    options_panel_ = new OptionsPanel(panel_kind(settings_.platform, settings_.format),
                                      options_place_, settings_, std::move(actions));
    options_panel_->show();
    // A panel created during a build starts with its boxes disabled.
    options_panel_->enable(building());
}

// The host reports the memory budget through the reporter, which carries it to the window's bars
// and labels.
void MainWindow::show_budget() {
    host_.show_memory_budget(*reporter_, settings_);
}
