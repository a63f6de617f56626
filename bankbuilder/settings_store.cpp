// SPDX-License-Identifier: MIT
#include "bankbuilder/settings_store.h"

#include <QSettings>
#include <QString>

namespace {
// Has to match the organization folder name that saved_settings_may_exist looks for.
constexpr const char* ORGANIZATION = "Zelvo Sample Bank Builder";
constexpr const char* APPLICATION = "wavecrate";
constexpr const char* GROUP = "Settings";

// Qt takes a relative XDG_CONFIG_HOME from the working folder: the user's folder is given to it
// as the settings find it. False when there is none.
bool settle_user_folder() {
    const std::string folder = user_settings_folder();
    if (folder.empty()) return false;
    // Points Qt's user scope at the same folder that saved_settings_may_exist checks, so reading,
    // saving and the pre-check all agree. Both load and save do nothing when this fails.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(folder));
    return true;
}

int32_t read_int(QSettings& s, const char* key, int32_t fallback) {
    // isValid is false for a missing key, and ok is false when the stored text is not a number;
    // either case returns the fallback.
    QVariant v = s.value(key);
    bool ok = false;
    int value = v.toInt(&ok);
    return v.isValid() && ok ? value : fallback;
}
} // namespace

void load_settings(BuildSettings& settings) {
    if (!settle_user_folder()) return;
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, ORGANIZATION, APPLICATION);
    // Without the group nothing was ever saved, so every setting is left untouched.
    if (!s.childGroups().contains(GROUP)) return;
    s.beginGroup(GROUP);
    if (s.contains("srcdir")) settings.source_path = s.value("srcdir").toString().toStdString();
    if (s.contains("destname")) settings.dest_path = s.value("destname").toString().toStdString();
    // A mode outside the three known ones would leave no menu item checked.
    int32_t mode = read_int(s, "buildmode", settings.build_mode);
    if (mode >= BUILD_SINGLE && mode <= BUILD_INTERLEAVED) settings.build_mode = mode;
    // Only a nonzero value changes these two settings, so zero or a missing key leaves a setting
    // that is already true as it was.
    if (read_int(s, "builddir", 0) != 0) settings.rebuild_tree = true;
    if (read_int(s, "openfilelist", 0) != 0) settings.use_file_list = true;
    // Unlike the mode, platform and format are not range-checked, and they fall back to 0 instead
    // of the current value; select_platform_and_format can bring them back into the lists.
    settings.platform = read_int(s, "platform", 0);
    settings.format = read_int(s, "format", 0);
    settings.basic_headers = read_int(s, "basicheaders", 0) != 0;
    const int32_t limit_mib = read_int(s, "cachelimit", 0);
    // Converts MiB to bytes: a saved 1024 becomes 1024 << 20, which is 1 GiB. Zero, negative or
    // missing values keep the current limit.
    if (limit_mib > 0) settings.cache_limit = uint64_t(limit_mib) << 20;
    s.endGroup();
}

void save_settings(const BuildSettings& settings) {
    if (!settle_user_folder()) return;
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, ORGANIZATION, APPLICATION);
    s.beginGroup(GROUP);
    s.setValue("srcdir", QString::fromStdString(settings.source_path));
    s.setValue("destname", QString::fromStdString(settings.dest_path));
    s.setValue("buildmode", settings.build_mode);
    s.setValue("builddir", settings.rebuild_tree ? 1 : 0);
    s.setValue("openfilelist", settings.use_file_list ? 1 : 0);
    s.setValue("platform", settings.platform);
    s.setValue("format", settings.format);
    s.setValue("basicheaders", settings.basic_headers ? 1 : 0);
    // Saved in MiB, so any part of the limit below 1 MiB is dropped.
    s.setValue("cachelimit", int(settings.cache_limit >> 20));
    s.endGroup();
    // Forces the values to storage now rather than waiting for the destructor.
    s.sync();
}
