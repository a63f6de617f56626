// SPDX-License-Identifier: MIT
#include "bankbuilder/command_line.h"

#include <cstring>
#include <sys/stat.h>

// Printed last in the "Bad command line" text that bad_command_line_text builds, below the reason.
const char* const USAGE_TEXT =
    "Usage: wavecrate <-o dest> <source> [-p ps2|gc|xbox|cross] "
    "[-f vag|gcadpcm|xadpcm|pcm|source] [-m s|m|i] [-d] [-r 0|1] [-h]\n\n"
    "  -o dest\t\t\t\tDestination WVC file/directory\n"
    "  source\t\t\t\tSource directory or list file\n"
    "  -p ps2|gc|xbox|cross\t\tTarget platform (default = cross)\n"
    "  -f vag|gcadpcm|xadpcm|pcm|source\tTarget format (default = pcm)\n"
    "  -m s|m|i\t\t\t\tBuild mode :\n"
    "  \t\t\t\t  s = Single WVC (default)\n"
    "  \t\t\t\t  m = Multiple WVCs\n"
    "  \t\t\t\t  i = single Interleaved WVC\n"
    "  -d\t\t\t\tRebuild dir structure (Multiple WVC only) (default = off)\n"
    "  -r 0|1\t\t\t\tDisable reverbcore 0 or 1 (ps2 only) (default = both enabled)\n"
    "  -h\t\t\t\tHidden mode - don't display the Wavecrate window at all (default = off)\n"
    "  -?\t\t\t\tDisplay command line help\n\n";

namespace {
// Indexed by CommandLineError: each text must sit at its code's position, so a new code needs a
// text here at the same index. The help code's "" makes the reason line empty under the usage
// text.
const char* const REASONS[COMMAND_LINE_ERROR_COUNT] = {
    "Ok",
    "",
    "More than one dest file specified (-o)",
    "Expected a dest filename (-o)",
    "Expected an WVC type parameter (-m)",
    "Unexpected end of line",
    "Invalid WVC type",
    "Expected a platform (-p)",
    "Invalid platform (-p)",
    "Expected a format (-f)",
    "Invalid format (-f)",
    "Expected reverbcore number (-c)",
    "Invalid reverbcore number (-c)",
    "Invalid switch",
    "More than one source directory specified",
    "No source directory specified",
    "No dest file specified",
    "Invalid source directory",
    "Specified format doesn't support interleaved build mode",
    "Format not supported on specified platform",
    "Expected a number of worker threads (-j)",
    "Invalid number of worker threads (-j)",
    "Expected a dependency file name (--depfile)",
};

bool is_white(char c) {
    // The c != 0 test matters because strchr also finds the terminating nul. Without it, '\0'
    // (ARGUMENT_END) would count as white space.
    return c != 0 && std::strchr(" \t\n\v\f\r", c) != nullptr;
}

// A cursor over the command-line text. Arguments joined with ARGUMENT_END are separated by it
// alone, so that a path with spaces stays one token; any other text by white space.
struct Scanner {
    const std::string& text;
    size_t at = 0;
    // Decided once for the whole text, and depends on text being declared before it. A single
    // ARGUMENT_END anywhere switches off white-space splitting everywhere.
    bool arguments = text.find(ARGUMENT_END) != std::string::npos;
    bool is_blank(char c) const { return arguments ? c == ARGUMENT_END : is_white(c); }
    void skip_blanks() {
        while (at < text.size() && is_blank(text[at]))
            ++at;
    }
    bool at_end() const { return at >= text.size(); }
    // The next run of non-blank characters after skipping blanks; empty at the end.
    std::string word() {
        skip_blanks();
        size_t start = at;
        while (at < text.size() && !is_blank(text[at]))
            ++at;
        // Example: on "-o out.wvc" with at at 2, the blank is skipped and "out.wvc" is returned,
        // leaving at at 10.
        return text.substr(start, at - start);
    }
};

// The returned index is stored as the setting's value. The order of names is therefore what maps
// each word to its constant. Matching is exact and case-sensitive.
int lookup(const std::string& word, std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* n : names) {
        if (word == n) return i;
        ++i;
    }
    return -1;
}
} // namespace

const char* command_line_reason(int code) {
    // Negative or too-large codes get "" rather than reading outside REASONS.
    if (code < 0 || code >= COMMAND_LINE_ERROR_COUNT) return "";
    return REASONS[code];
}

namespace {
// What the switches and the source word say, before it is applied to the settings.
struct CommandLine {
    int32_t platform = PLATFORM_CROSS;
    int32_t format = FORMAT_PCM;
    // -1 means no -m was given; apply turns it into BUILD_SINGLE.
    int32_t mode = -1;
    bool have_source = false, have_dest = false, rebuild = false;
    bool disable_core0 = false, disable_core1 = false, clear_cache = false;
    std::string source, dest;
};

// The argument of a switch looked up in names: its index, or the error for a missing or an
// unknown one.
CommandLineError read_choice(Scanner& scan, std::initializer_list<const char*> names,
                             CommandLineError missing, CommandLineError unknown, int32_t& value) {
    // The next word is taken even if it starts with '-'. So "-p -f pcm" reports an invalid
    // platform, not a missing one.
    const std::string arg = scan.word();
    if (arg.empty()) return missing;
    const int found = lookup(arg, names);
    if (found < 0) return unknown;
    value = found;
    return CMD_OK;
}

// Reads a long option, "--name" or "--name=value" (its value may also be the next word).
CommandLineError read_long_option(Scanner& scan, CommandLine& line, BuildSettings& settings) {
    std::string name = scan.word();
    std::string value;
    // After "--" the scanner stands on the name. Example: "--depfile=out.d" gives name "depfile"
    // and value "out.d".
    const size_t equals = name.find('=');
    if (equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
    }
    // These two take no value: "--no-cache=1" falls through to CMD_BAD_SWITCH.
    if (name == "no-cache" && equals == std::string::npos) {
        settings.use_cache = false;
    } else if (name == "clear-cache" && equals == std::string::npos) {
        line.clear_cache = true;
    } else if (name == "depfile") {
        // Only the form without '=' reads the next word. "--depfile=" stays empty and gives
        // CMD_NO_DEPFILE.
        if (equals == std::string::npos) value = scan.word();
        if (value.empty()) return CMD_NO_DEPFILE;
        settings.depfile = value;
    } else {
        return CMD_BAD_SWITCH;
    }
    return CMD_OK;
}

// Reads the switch sw and its argument ("-h" and how the build runs go straight to the
// settings).
CommandLineError read_switch(char sw, Scanner& scan, CommandLine& line, BuildSettings& settings) {
    switch (sw) {
    case '-':
        return read_long_option(scan, line, settings);
    case 'v':
        settings.verbosity = 1;
        return CMD_OK;
    case 'q':
        settings.verbosity = -1;
        return CMD_OK;
    case 'j': {
        const std::string arg = scan.word();
        if (arg.empty()) return CMD_NO_JOBS;
        // The length check runs before stoi, so stoi never sees more than three digits. The digit
        // check also keeps out signs. Examples: "0" fails the lower bound, "300" exceeds MAX_JOBS,
        // and "0012" is refused by length alone.
        if (arg.size() > 3 || arg.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(arg) < 1 || std::stoi(arg) > MAX_JOBS)
            return CMD_BAD_JOBS;
        settings.jobs = std::stoi(arg);
        return CMD_OK;
    }
    case '?':
        return CMD_HELP;
    case 'd':
        line.rebuild = true;
        return CMD_OK;
    case 'h':
        settings.hidden = true;
        return CMD_OK;
    case 'f':
        return read_choice(scan,
                           {"vag", "gcadpcm", "xadpcm", "pcm", "source", "adpcm", "ogg", "mp3"},
                           CMD_NO_FORMAT, CMD_BAD_FORMAT, line.format);
    case 'm':
        return read_choice(scan, {"s", "m", "i"}, CMD_NO_MODE, CMD_BAD_MODE, line.mode);
    case 'o': {
        // Only the first -o may name the destination. The word is taken even if it starts with
        // '-'.
        if (line.have_dest) return CMD_DEST_TWICE;
        line.dest = scan.word();
        if (line.dest.empty()) return CMD_NO_DEST_NAME;
        line.have_dest = true;
        return CMD_OK;
    }
    case 'p':
        return read_choice(scan, {"ps2", "gc", "xbox", "cross"}, CMD_NO_PLATFORM, CMD_BAD_PLATFORM,
                           line.platform);
    // Each -r disables one core. "-r 0 -r 1" disables both.
    case 'r': {
        const std::string arg = scan.word();
        if (arg.empty()) return CMD_NO_REVERB_CORE;
        if (arg == "0")
            line.disable_core0 = true;
        else if (arg == "1")
            line.disable_core1 = true;
        else
            return CMD_BAD_REVERB_CORE;
        return CMD_OK;
    }
    default:
        return CMD_BAD_SWITCH;
    }
}

// Reads every word of the text into line.
CommandLineError read_words(const std::string& text, CommandLine& line, BuildSettings& settings) {
    Scanner scan{text};
    // Blanks are skipped before every test, so trailing blanks or terminators end the loop
    // cleanly.
    for (scan.skip_blanks(); !scan.at_end(); scan.skip_blanks()) {
        // Any word not starting with '-' is the source, and a second such word is an error.
        if (text[scan.at] != '-') {
            std::string word = scan.word();
            if (line.have_source) return CMD_SOURCE_TWICE;
            line.source = word;
            line.have_source = true;
            continue;
        }
        // A lone "-" at the very end has no switch character to read.
        if (scan.at + 1 >= text.size() || (scan.arguments && scan.at + 2 == text.size()))
            return CMD_END_OF_LINE;
        const char sw = text[scan.at + 1];
        // This skips only '-' and the switch character, so the rest of the word is read next.
        // "-pgc" gives -p the argument "gc". After an argument-less switch the rest becomes a new
        // word, so "-dh" makes "h" the source.
        scan.at += 2;
        const CommandLineError error = read_switch(sw, scan, line, settings);
        if (error != CMD_OK) return error;
    }
    return CMD_OK;
}

// Applies what was read to the settings, checking the source and the combinations.
CommandLineError apply(const CommandLine& line, BuildSettings& settings) {
    settings.clear_cache = line.clear_cache;
    // "--clear-cache" with neither source nor destination is a complete command line. It returns
    // before every other check, ignoring any other switches given.
    settings.clear_cache_only = line.clear_cache && !line.have_source && !line.have_dest;
    if (settings.clear_cache_only) return CMD_OK;
    if (!line.have_source) return CMD_NO_SOURCE;
    if (!line.have_dest) return CMD_NO_DEST;
    // stat follows symbolic links. A directory selects directory collection and a regular file a
    // list file. Anything else, or a path that cannot be stat'ed, is CMD_BAD_SOURCE.
    struct stat st {};
    if (::stat(line.source.c_str(), &st) != 0) return CMD_BAD_SOURCE;
    if (S_ISDIR(st.st_mode))
        settings.use_file_list = false;
    else if (S_ISREG(st.st_mode))
        settings.use_file_list = true;
    else
        return CMD_BAD_SOURCE;
    settings.source_path = line.source;
    settings.dest_path = line.dest;

    // Platform and format are written before the platform check. A false result can therefore
    // leave settings partly changed.
    settings.platform = line.platform;
    settings.format = line.format;
    if (!format_allowed(line.platform, line.format)) return CMD_FORMAT_NOT_ON_PLATFORM;
    // Only ever sets rebuild_tree, never clears a value already there. The same holds for the
    // reverb cores below.
    if (line.rebuild) settings.rebuild_tree = true;
    settings.build_mode = line.mode < 0 ? BUILD_SINGLE : line.mode;
    const int32_t format = line.format;
    // Interleaved mode is refused for the source, ogg and mp3 formats.
    if (settings.build_mode == BUILD_INTERLEAVED &&
        (format == FORMAT_SOURCE || format == FORMAT_OGG || format == FORMAT_MP3))
        return CMD_NO_INTERLEAVE;
    if (line.disable_core0) settings.reverb_core0 = false;
    if (line.disable_core1) settings.reverb_core1 = false;
    return CMD_OK;
}
} // namespace

bool parse_command_line(const std::string& text, BuildSettings& settings, CommandLineError& error) {
    error = CMD_OK;
    Scanner scan{text};
    scan.skip_blanks();
    // A blank text leaves settings untouched, command_line_mode included.
    if (scan.at_end()) return true;
    settings.command_line_mode = true;
    CommandLine line;
    error = read_words(text, line, settings);
    // apply runs only after every word was read without error. read_words may already have set
    // verbosity, jobs, hidden, the cache and the depfile.
    if (error == CMD_OK) error = apply(line, settings);
    return error == CMD_OK;
}

std::string command_line_display(const std::string& text) {
    // A text without ARGUMENT_END was typed as one line and is shown unchanged.
    if (text.find(ARGUMENT_END) == std::string::npos) return text;
    std::string shown = text;
    // Trailing terminators are dropped and the rest become spaces. Example: "a\0b c\0" is shown as
    // "a b c".
    while (!shown.empty() && shown.back() == ARGUMENT_END)
        shown.pop_back();
    for (char& c : shown)
        if (c == ARGUMENT_END) c = ' ';
    return shown;
}

std::string bad_command_line_text(const std::string& text, CommandLineError error) {
    // For CMD_HELP the reason is empty.
    return "Bad command line:\t" + command_line_display(text) + "\n\nReason:\t\t" +
           command_line_reason(error) + "\n\n\n" + USAGE_TEXT;
}
