// SPDX-License-Identifier: MIT
#include "bankbuilder/window/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("help_window"));
    setWindowTitle(QStringLiteral("Wavecrate Help"));
    auto* layout = new QHBoxLayout(this);
    contents_ = new QListWidget(this);
    contents_->setObjectName(QStringLiteral("contents"));
    contents_->setMaximumWidth(190);
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("topic"));
    // Links are not followed, so clicking one leaves the topic's HTML in place.
    text_->setOpenLinks(false);
    layout->addWidget(contents_);
    // A stretch of 1 gives the text all extra width, while the list is capped at 190 pixels.
    layout->addWidget(text_, 1);
    resize(640, 420);
    // Selecting a row in the list is what shows a topic; load_topic and this handler both go
    // through show_topic.
    connect(contents_, &QListWidget::currentRowChanged, this, [this](int row) { show_topic(row); });
}

bool HelpWindow::load_topic(const QString& help_file, int context) {
    std::vector<HelpTopic> topics;
    if (!load_help_file(help_file.toStdString(), topics)) return false;
    // The old topics are replaced only once the new file has loaded.
    topics_ = std::move(topics);
    // Signals are blocked so clearing and refilling the list do not call show_topic against a
    // half-rebuilt list.
    contents_->blockSignals(true);
    contents_->clear();
    int row = 0;
    for (size_t i = 0; i < topics_.size(); ++i) {
        contents_->addItem(QString::fromStdString(topics_[i].title));
        // Without a match row stays 0, the first topic; with duplicate contexts the last match
        // wins, unlike find_help_topic.
        if (topics_[i].context == context) row = int(i);
    }
    contents_->blockSignals(false);
    // After clear() the current row is -1, so setting it emits currentRowChanged; the direct call
    // below also covers an empty file, where no row is set.
    if (!topics_.empty()) contents_->setCurrentRow(row);
    show_topic(topics_.empty() ? -1 : row);
    return true;
}

int HelpWindow::current_context() const {
    int row = contents_->currentRow();
    return row >= 0 && row < int(topics_.size()) ? topics_[size_t(row)].context : -1;
}

QString HelpWindow::current_text() const {
    return text_->toPlainText();
}

void HelpWindow::show_topic(int index) {
    if (index < 0 || index >= int(topics_.size())) {
        text_->setPlainText(QStringLiteral("This help file holds no topics."));
        return;
    }
    const HelpTopic& topic = topics_[size_t(index)];
    // Title and paragraphs are HTML-escaped, so a "<" or "&" in the help file shows literally
    // instead of becoming markup.
    QString html = QStringLiteral("<h2>") + QString::fromStdString(topic.title).toHtmlEscaped() +
                   QStringLiteral("</h2>");
    for (const std::string& paragraph : topic.paragraphs)
        html += QStringLiteral("<p>") + QString::fromStdString(paragraph).toHtmlEscaped() +
                QStringLiteral("</p>");
    text_->setHtml(html);
}

#ifndef DH_HELP_FROM_BINARY
// The default install path relative to the program's directory; a build can define its own.
#define DH_HELP_FROM_BINARY "../share/wavecrate"
#endif

QString resolve_help_file(const QString& help_path) {
    // A path that names an existing file is used as given.
    if (QFileInfo(help_path).isFile()) return help_path;
    const QString name = QStringLiteral("/") + QFileInfo(help_path).fileName();
    const QString bin = QCoreApplication::applicationDirPath();
    // Adjacent literals join into "/../share/wavecrate": a program in /opt/x/bin looks in
    // /opt/x/bin, then in /opt/x/share/wavecrate after cleaning.
    for (const QString& file : {bin + name, bin + QStringLiteral("/" DH_HELP_FROM_BINARY) + name})
        if (QFileInfo(file).isFile()) return QDir::cleanPath(file);
    // With no candidate found, the original path is returned so the error message names what was
    // asked for.
    return help_path;
}

void show_help_window(QWidget* parent, const QString& help_file, int context) {
    // One help window for the program, reused by every "?" button, as a help viewer is.
    static QPointer<HelpWindow> window;
    QString file = resolve_help_file(help_file);
    // The QPointer becomes null if the window is deleted, so a new one is made then, parented to
    // the caller's top-level window.
    if (!window) window = new HelpWindow(parent ? parent->window() : nullptr);
    // The file is reread on every call, so edits to it show on the next "?" click; on failure the
    // window stays hidden.
    if (!window->load_topic(file, context)) {
        QMessageBox::warning(parent, QStringLiteral("Wavecrate Help"),
                             QStringLiteral("Cannot open the help file \"%1\".").arg(file));
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}
