// SPDX-License-Identifier: MIT
#include "bankbuilder/window/tooltips.h"

#include <QWidget>

// Sets and clears the tooltips of controls found under a parent by their numeric object name; a
// null parent or an unknown id does nothing.
QWidget* control(QWidget* parent, int id) {
    return parent ? parent->findChild<QWidget*>(QString::number(id)) : nullptr;
}

void add_tooltip(QWidget* parent, int id, const QString& text) {
    if (QWidget* widget = control(parent, id)) widget->setToolTip(text);
}

void remove_tooltip(QWidget* parent, int id) {
    if (QWidget* widget = control(parent, id)) widget->setToolTip(QString());
}
