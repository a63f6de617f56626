// SPDX-License-Identifier: MIT
#include "game/shell/config.h"

#include "files/reading.h"
#include "files/writing.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

// Holds the first word after the GameModeString key of the last configuration line that names that
// key; parse_config_line fills it.
std::string game_mode_string;
// The live comfort settings: parse_config_line writes each valid comfort line into it, in file
// order, so a later line for the same key wins.
ComfortSettings comfort;

namespace {

// A configuration line holds a key and a short value: anything longer is no line of ours, and is
// neither kept whole in memory nor echoed whole.
constexpr size_t MAX_CONFIG_LINE = 1024;
// Bytes of a line kept in messages; longer lines are cut here and given "...".
constexpr size_t SHOWN_LINE = 80;

// A line as it is echoed in a message: its first SHOWN_LINE bytes, and "..." when there is more.
std::string shown(const std::string& line) {
    return line.size() <= SHOWN_LINE ? line : line.substr(0, SHOWN_LINE) + "...";
}

// One comfort key: its name, the range of its value, and where the value goes. Flags take 0 or
// 1, volumes whole percents.
struct ComfortKey {
    // Matched exactly, case included, against the first word of a line.
    const char* name;
    enum Kind { FACTOR, FLAG, PERCENT } kind;
    float low, high;
    // In every table entry exactly one of these three member pointers is set, and it matches kind;
    // set() writes through whichever is not null.
    float ComfortSettings::*real;
    bool ComfortSettings::*flag;
    int ComfortSettings::*percent;
};

// The order of this table is the order of the lines comfort_lines writes, and so the order
// config_with_settings places or appends keys.
const ComfortKey COMFORT_KEYS[] = {
    {"MouseSensitivity", ComfortKey::FACTOR, 0.05f, 20, &ComfortSettings::mouse_sensitivity,
     nullptr, nullptr},
    {"InvertMouse", ComfortKey::FLAG, 0, 1, nullptr, &ComfortSettings::invert_mouse, nullptr},
    {"SteadyMouseLook", ComfortKey::FACTOR, 0, 10, &ComfortSettings::steady_mouse_look, nullptr,
     nullptr},
    {"Crosshair", ComfortKey::FLAG, 0, 1, nullptr, &ComfortSettings::crosshair, nullptr},
    {"MusicVolume", ComfortKey::PERCENT, 0, 100, nullptr, nullptr, &ComfortSettings::music_volume},
    {"EffectsVolume", ComfortKey::PERCENT, 0, 100, nullptr, nullptr,
     &ComfortSettings::effects_volume},
    {"HurtFlash", ComfortKey::FLAG, 0, 1, nullptr, &ComfortSettings::hurt_flash, nullptr},
};

// Splits on space, tab and CR, dropping empty words; the extra space appended to the line flushes
// the last word. For example, "Crosshair\t1\r" gives {"Crosshair", "1"}.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line + ' ') {
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return words;
}

// The value of a comfort line, or false when the text is not a number of the key's kind within
// its range.
bool comfort_value(const ComfortKey& key, const std::string& text, double& value) {
    // FACTOR keys read a real number; FLAG and PERCENT read a base-10 integer, so "1.0" is refused
    // because parsing stops at the '.', leaving *end not at the terminator.
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = key.kind == ComfortKey::FACTOR ? std::strtod(begin, &end)
                                           : static_cast<double>(std::strtol(begin, &end, 10));
    // errno catches overflow, end != begin refuses empty text, and the range check is inclusive.
    // For example, "0.05" passes for MouseSensitivity but "0.04" and "inf" are refused.
    return errno == 0 && end != begin && *end == '\0' && std::isfinite(value) && value >= key.low &&
           value <= key.high;
}

void set(const ComfortKey& key, double value, ComfortSettings& settings) {
    if (key.real) settings.*key.real = static_cast<float>(value);
    if (key.flag) settings.*key.flag = value != 0;
    if (key.percent) settings.*key.percent = static_cast<int>(value);
}

// A comfort key's line: true when the line names one (set, or refused with a message when
// report is on); false for any other line.
bool parse_comfort_line(const std::string& line, const std::string& original,
                        ComfortSettings& settings, bool report, bool& ok) {
    // The first word chooses the key. A named key returns true even when refused, and ok then
    // tells the caller; any other line returns false with ok left true.
    const std::vector<std::string> words = words_of(line);
    ok = true;
    if (words.empty()) return false;
    for (const ComfortKey& key : COMFORT_KEYS) {
        if (words[0] != key.name) continue;
        double value = 0;
        // The value must be the only word after the key, so "Crosshair 1 2" is refused.
        ok = words.size() == 2 && comfort_value(key, words[1], value);
        if (ok) {
            set(key, value, settings);
            if (report) std::fprintf(stderr, "%s: %s\n", key.name, words[1].c_str());
        } else if (report) {
            // FACTOR keys have no fixed wording, so their message prints the table's range with
            // %g.
            const char* wanted = key.kind == ComfortKey::FLAG      ? "0 or 1"
                                 : key.kind == ComfortKey::PERCENT ? "a whole number from 0 to 100"
                                                                   : nullptr;
            if (wanted)
                std::fprintf(stderr, "%s: needs %s, line refused: %s\n", key.name, wanted,
                             shown(original).c_str());
            else
                std::fprintf(stderr, "%s: needs a number from %g to %g, line refused: %s\n",
                             key.name, double(key.low), double(key.high), shown(original).c_str());
        }
        if (report) std::fflush(stderr);
        return true;
    }
    return false;
}

} // namespace

// Writes one "Name value" line for each key. Reals take the fewest significant digits that read
// back to the same float, and nine always do, so the loop never leaves value unset. For example,
// 0.15f: "%.1g" gives "0.1", which differs, so it tries again; "%.2g" gives "0.15", which reads
// back equal, so it stops.
std::string comfort_lines(const ComfortSettings& settings) {
    std::string text;
    char value[64];
    for (const ComfortKey& key : COMFORT_KEYS) {
        if (key.real) {
            // The shortest text that reads back as the same number: 0.15, not 0.150000006.
            const float real = settings.*key.real;
            for (int digits = 1; digits <= 9; ++digits) {
                std::snprintf(value, sizeof value, "%.*g", digits, double(real));
                if (static_cast<float>(std::strtod(value, nullptr)) == real) break;
            }
        } else if (key.flag)
            std::snprintf(value, sizeof value, "%d", settings.*key.flag ? 1 : 0);
        else
            std::snprintf(value, sizeof value, "%d", settings.*key.percent);
        text += std::string(key.name) + " " + value + "\n";
    }
    return text;
}

// All or nothing: lines are parsed into a default-constructed ComfortSettings, and settings is
// replaced only when every line is a valid comfort line. A blank line or an unknown key rejects
// the whole text; a final '\n' does not add a line; empty text succeeds.
bool parse_comfort_lines(const std::string& text, ComfortSettings& settings) {
    ComfortSettings read;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        bool ok = true;
        const std::string line = text.substr(start, end - start);
        if (!parse_comfort_line(line, line, read, false, ok) || !ok) return false;
        start = end + 1;
    }
    settings = read;
    return true;
}

// A file that cannot be opened ends the process with status 1. Otherwise each line, including a
// last one without '\n', goes to parse_config_line.
void read_config_file(const std::string& path) {
    std::string why;
    std::FILE* file = open_outside_stream(path, why);
    if (!file) {
        if (why == "no such file")
            std::fprintf(stderr, "ERROR: cannot open configuration file \"%s\"\n", path.c_str());
        else
            std::fprintf(stderr, "ERROR: cannot open configuration file \"%s\": %s\n", path.c_str(),
                         why.c_str());
        std::fflush(stderr);
        std::exit(1);
    }
    std::string line;
    bool too_long = false;
    // Empties the buffer and clears the flag so the next line starts fresh; a too-long line is
    // reported, not parsed.
    const auto end_line = [&] {
        if (too_long) {
            std::fprintf(stderr, "line refused, longer than %zu bytes: %s\n", MAX_CONFIG_LINE,
                         shown(line).c_str());
            std::fflush(stderr);
        } else {
            parse_config_line(line);
        }
        line.clear();
        too_long = false;
    };
    // Keeps at most MAX_CONFIG_LINE bytes in memory; the rest of an overlong line is read and
    // thrown away until its '\n'.
    const auto add = [&](char c) {
        if (line.size() < MAX_CONFIG_LINE)
            line += c;
        else
            too_long = true;
    };
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\n') {
            end_line();
        } else if (c == '\r') {
            // Text-mode reading: the CR of a CR LF pair is dropped, a lone CR is kept.
            int next = std::fgetc(file);
            if (next != '\n') add('\r');
            // Pushes the peeked character back so a '\n' after the CR is still seen as the end of
            // the line.
            if (next != EOF) std::ungetc(next, file);
        } else {
            add(static_cast<char>(c));
        }
    }
    end_line();
    std::fclose(file);
}

// Cuts any "//" comment first. A line holding GameModeString anywhere sets that string; any other
// non-empty line is tried as a comfort key with messages, and unknown keys are ignored silently.
void parse_config_line(const std::string& original) {
    static const std::string key = "GameModeString";
    std::string line = original;
    if (size_t comment = line.find("//"); comment != std::string::npos) line.resize(comment);
    if (line.empty()) return;
    size_t at = line.find(key);
    if (at == std::string::npos) {
        bool ok = true;
        parse_comfort_line(line, original, comfort, true, ok);
        return;
    }
    line.erase(at, key.size());
    for (char& c : line)
        if (c == '\t') c = ' ';
    // A line holding only spaces after the key skips this trim, and the cut at its first space
    // then leaves an empty string. For example, "GameModeString  ab cd" gives "ab".
    if (line.find_first_not_of(' ') != std::string::npos)
        line.erase(0, line.find_first_not_of(' '));
    if (size_t space = line.find(' '); space != std::string::npos) line.resize(space);
    game_mode_string = line;
    std::fprintf(stderr, "GameModeString: %s\n", shown(game_mode_string).c_str());
    std::fflush(stderr);
}

namespace {

// The key a line sets ("Crosshair 1"), or the key of a commented example ("// Crosshair 0").
std::string key_of(const std::string& line, bool& commented) {
    std::string text = line;
    commented = false;
    const size_t start = text.find_first_not_of(" \t");
    // A commented line counts as an example only when it holds exactly two words after "//", so a
    // prose comment that starts with a key name is never replaced.
    if (start != std::string::npos && text.compare(start, 2, "//") == 0) {
        commented = true;
        text = text.substr(start + 2);
    } else if (size_t comment = text.find("//"); comment != std::string::npos) {
        text.resize(comment);
    }
    const std::vector<std::string> words = words_of(text);
    if (words.empty() || (commented && words.size() != 2)) return "";
    return words[0];
}

} // namespace

// Rewrites every uncommented line for each key, keeping a trailing CR. A key with no such line
// goes into its first two-word commented example, or is appended at the end, but only when its
// value differs from the default. For example, "// Crosshair 0\n" with the crosshair on becomes
// "Crosshair 1\n".
std::string config_with_settings(const std::string& text, const ComfortSettings& settings) {
    std::vector<std::string> lines;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Splitting "a\n" gives "a" and an empty last piece. It is dropped here, because every kept
    // line gets its '\n' back on output.
    if (!text.empty() && text.back() == '\n') lines.pop_back();
    const std::string wanted = comfort_lines(settings), defaults = comfort_lines(ComfortSettings{});
    std::istringstream wanted_lines(wanted), default_lines(defaults);
    // Both texts come from comfort_lines, so they hold the same keys in the same order, and plain
    // is the default line for that key.
    for (std::string line, plain;
         std::getline(wanted_lines, line) && std::getline(default_lines, plain);) {
        const std::string key = line.substr(0, line.find(' '));
        bool found = false;
        size_t example = lines.size();
        for (size_t i = 0; i < lines.size(); ++i) {
            bool commented = false;
            if (key_of(lines[i], commented) != key) continue;
            if (!commented) {
                const bool cr = !lines[i].empty() && lines[i].back() == '\r';
                lines[i] = line + (cr ? "\r" : "");
                found = true;
            } else if (example == lines.size()) {
                example = i;
            }
        }
        if (found || line == plain) continue;
        if (example < lines.size())
            lines[example] = line;
        else
            lines.push_back(line);
    }
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

bool save_comfort_settings(const std::string& base, const std::string& target,
                           const ComfortSettings& settings, std::string& error) {
    std::error_code ec;
    // A failure to test for the target counts as absent, and the base file is then read instead.
    const bool exists = std::filesystem::exists(target, ec);
    const std::string& from = exists ? target : base;
    std::string text, why;
    // A configuration file is small; a larger one is not ours to rewrite.
    if (!read_outside_text(from, 1u << 20, text, why)) {
        error = "cannot read \"" + from + "\": " + why;
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    // Folder errors are only held in ec; a folder that could not be made makes the write below
    // fail with its own message.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    const std::string bytes = config_with_settings(text, settings);
    if (!write_kept_file(target, bytes.data(), bytes.size(), why)) {
        error = "cannot write \"" + target + "\": " + why;
        return false;
    }
    return true;
}
