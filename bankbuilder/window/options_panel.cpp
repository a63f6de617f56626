// SPDX-License-Identifier: MIT
#include "bankbuilder/window/options_panel.h"

#include <QCheckBox>
#include <QPushButton>

#include "bankbuilder/window/dialog_units.h"
#include "bankbuilder/window/tooltips.h"

// These tooltip texts are declared extern in the header so that other code can read them.
const char* const TIP_MORE_INFO = "More info on selected format";
const char* const TIP_SMALL_HEADERS =
    "For streaming banks with many samples, use this option to save with minimal sample "
    "headers.  Only length is stored, so names are not accessible, and sample attributes are "
    "based on first sample (ie default frequency)";
const char* const TIP_REVERB_CORE0 =
    "Disable reverb for channels 0-23, and get 128k SRAM back for sound storage.";
const char* const TIP_REVERB_CORE1 =
    "Disable reverb for channels 24-47, and get 128k SRAM back for sound storage.";

// Only PlayStation 2 with VAG gets the reverb boxes. Every other pair gets the general panel.
PanelKind panel_kind(int platform, int format) {
    return platform == PLATFORM_PS2 && format == FORMAT_VAG ? PANEL_VAG : PANEL_GENERAL;
}

namespace {
// The box is named by its decimal id, matching the numeric naming the main window uses.
QCheckBox* make_box(QWidget* parent, int id, const char* text, const QRect& place) {
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::number(id));
    box->setGeometry(place);
    return box;
}
} // namespace

// The slots keep a reference to settings, so the record has to outlive the panel.
OptionsPanel::OptionsPanel(PanelKind kind, QWidget* placeholder, BuildSettings& settings,
                           Actions actions)
    : QWidget(placeholder), kind_(kind), actions_(std::move(actions)) {
    setObjectName(kind == PANEL_VAG ? QStringLiteral("vag_panel")
                                    : QStringLiteral("general_panel"));
    setFont(dialog_font());
    DialogUnits du(font());
    // The panel covers the placeholder's whole area, at the placeholder's own origin.
    setGeometry(placeholder->rect());

    small_headers_ =
        make_box(this, ID_SMALL_HEADERS, "Small sample headers", du.rect(6, 3, 257, 10));
    small_headers_->setChecked(settings.basic_headers);
    connect(small_headers_, &QCheckBox::clicked, this,
            [&settings](bool on) { settings.basic_headers = on; });
    if (kind == PANEL_VAG) {
        reverb0_ = make_box(this, ID_REVERB_CORE0, "Reverb core 0", du.rect(6, 15, 61, 10));
        reverb1_ = make_box(this, ID_REVERB_CORE1, "Reverb core 1", du.rect(6, 27, 61, 10));
        reverb0_->setChecked(settings.reverb_core0);
        reverb1_->setChecked(settings.reverb_core1);
        // Each reverb box writes its flag and then asks for the budget to be shown again, since
        // turning reverb off frees memory.
        connect(reverb0_, &QCheckBox::clicked, this, [this, &settings](bool on) {
            settings.reverb_core0 = on;
            if (actions_.budget_changed) actions_.budget_changed();
        });
        connect(reverb1_, &QCheckBox::clicked, this, [this, &settings](bool on) {
            settings.reverb_core1 = on;
            if (actions_.budget_changed) actions_.budget_changed();
        });
    }
    help_ = new QPushButton(QStringLiteral("?"), this);
    help_->setObjectName(QString::number(ID_PANEL_HELP));
    help_->setGeometry(du.rect(255, 27, 14, 14));
    // If auto-default were on, the "?" button could become the dialog's default when it has focus.
    // Turning it off keeps Enter going to Build.
    help_->setAutoDefault(false);
    connect(help_, &QPushButton::clicked, this, [this] {
        if (actions_.help) actions_.help();
    });

    add_tooltip(this, ID_PANEL_HELP, QString::fromLatin1(TIP_MORE_INFO));
    if (kind == PANEL_VAG) {
        add_tooltip(this, ID_REVERB_CORE0, QString::fromLatin1(TIP_REVERB_CORE0));
        add_tooltip(this, ID_REVERB_CORE1, QString::fromLatin1(TIP_REVERB_CORE1));
    }
    add_tooltip(this, ID_SMALL_HEADERS, QString::fromLatin1(TIP_SMALL_HEADERS));
}

// Only the check boxes follow the building state. The help button stays usable throughout.
void OptionsPanel::enable(bool building) {
    small_headers_->setEnabled(!building);
    if (reverb0_) reverb0_->setEnabled(!building);
    if (reverb1_) reverb1_->setEnabled(!building);
}

// All four tooltips are removed, including the reverb ones on a general panel that never added
// them. deleteLater defers deletion to the event loop, so a caller still inside one of this
// panel's slots keeps a live object.
void OptionsPanel::close_request() {
    remove_tooltip(this, ID_PANEL_HELP);
    remove_tooltip(this, ID_REVERB_CORE0);
    remove_tooltip(this, ID_REVERB_CORE1);
    remove_tooltip(this, ID_SMALL_HEADERS);
    hide();
    deleteLater();
}
