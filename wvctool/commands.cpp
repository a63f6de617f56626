// SPDX-License-Identifier: MIT
#include "wvctool/commands.h"

#include "files/reading.h"
#include "files/writing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "wvc/bank_reader.h"
#include "wvc/paths.h"
#include "wvctool/header_defines.h"
#include "wvctool/sample_decode.h"
#include "wvctool/wav_file.h"

#ifndef DH_VERSION
// Used only by --version, as the text after "wvctool ".
#define DH_VERSION "unknown"
#endif

// Printed to out for help, and to err after every command-line error in run_wvctool.
const char* const WVCTOOL_USAGE =
    "Usage: wvctool info BANK [--json]   the bank's headers and one row per sample\n"
    "       wvctool verify BANK [HEADER] checks the bank (and its C header); exit 1 with one\n"
    "                                    line per problem\n"
    "       wvctool extract BANK DIR     decodes every sample to a 16-bit WAV file in DIR\n"
    "                                    (source copies as they are)\n"
    "       wvctool -? | --help          this text\n"
    "       wvctool --version            the version\n";

namespace {

// The largest file that can be a bank: every size field at its limit, plus padding.
constexpr uint64_t MAX_BANK_BYTES = WVC_FILE_HEADER_SIZE + 2ull * INT32_MAX + 31;
// Limit on a C header's text read by verify: 64 MiB.
constexpr uint64_t MAX_HEADER_BYTES = 64ull << 20;

// Both the bank and the header are read through here, each with its own byte limit; on false,
// error holds the reason that gets printed.
bool read_file(const std::string& path, uint64_t limit, std::vector<uint8_t>& bytes,
               std::string& error) {
    return read_outside_file(path, limit, bytes, error);
}

// digits is a minimum width, not a cut: hex(5, 4) gives "0x0005", hex(0x12345, 4) gives "0x12345".
// 16 bytes hold "0x", eight digits and the terminator.
std::string hex(uint32_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*x", digits, v);
    return buf;
}

// Bits other than the two named ones are not listed: flags 3 gives "source format, small headers",
// flags 4 gives "none".
std::string flag_names(uint32_t flags) {
    std::string s;
    if (flags & WVC_FLAG_SOURCE_FORMAT) s += "source format";
    if (flags & WVC_FLAG_BASIC_HEADERS) s += std::string(s.empty() ? "" : ", ") + "small headers";
    return s.empty() ? "none" : s;
}

// Frames over rate, to three decimals: 66150 frames at 22050 Hz give "3.000"; a rate of 0 or less
// gives "0.000" rather than a division by it.
std::string seconds(const BankSample& s) {
    char buf[32];
    const int rate = s.header.default_frequency;
    std::snprintf(buf, sizeof buf, "%.3f", rate > 0 ? double(s.header.length_samples) / rate : 0.0);
    return buf;
}

// Rows of cells printed in columns, each as wide as its widest cell.
std::string columns(const std::vector<std::vector<std::string>>& rows, const std::string& indent) {
    // The first pass finds each column's widest cell, over rows of any length. The second pads
    // every cell but a row's last to that width plus two spaces, so no line ends in blanks; with
    // cells "#" and "12" in column 0, "#" is followed by three spaces.
    std::vector<size_t> width;
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c) {
            if (width.size() <= c) width.push_back(0);
            width[c] = std::max(width[c], row[c].size());
        }
    std::string text;
    for (const auto& row : rows) {
        std::string line = indent;
        for (size_t c = 0; c < row.size(); ++c)
            line +=
                row[c] + (c + 1 < row.size() ? std::string(width[c] - row[c].size() + 2, ' ') : "");
        text += line + "\n";
    }
    return text;
}

std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else if (c < 0x80) {
            out += char(c);
        } else {
            // Names come from any file system: valid UTF-8 passes, other bytes become U+FFFD.
            int extra = (c & 0xE0) == 0xC0   ? 1
                        : (c & 0xF0) == 0xE0 ? 2
                        : (c & 0xF8) == 0xF0 ? 3
                                             : -1;
            bool valid = extra > 0 && i + size_t(extra) < s.size();
            for (int k = 1; valid && k <= extra; ++k)
                valid = (static_cast<unsigned char>(s[i + size_t(k)]) & 0xC0) == 0x80;
            if (valid) {
                out += s.substr(i, size_t(extra) + 1);
                i += size_t(extra);
            } else {
                out += "\\ufffd";
            }
        }
    }
    return out + "\"";
}

// Coefficients and history words print as signed 16-bit values, gain and the two pred_scale words
// in hex.
std::string dsp_text(const DspAdpcmInfo& r) {
    std::string coefs;
    for (int k = 0; k < 16; ++k)
        coefs += std::string(k ? " " : "") + std::to_string(int16_t(r.coef[k]));
    return "coef " + coefs + "; gain " + hex(r.gain, 4) + ", pred_scale " + hex(r.pred_scale, 2) +
           ", yn1 " + std::to_string(int16_t(r.yn1)) + ", yn2 " + std::to_string(int16_t(r.yn2)) +
           ", loop_pred_scale " + hex(r.loop_pred_scale, 2) + ", loop_yn1 " +
           std::to_string(int16_t(r.loop_yn1)) + ", loop_yn2 " +
           std::to_string(int16_t(r.loop_yn2));
}

// gain and the two pred_scale words go out as unsigned decimals, the other words signed, so 0xFFFF
// in yn1 shows as -1.
std::string dsp_json(const DspAdpcmInfo& r) {
    std::string coefs;
    for (int k = 0; k < 16; ++k)
        coefs += std::string(k ? ", " : "") + std::to_string(int16_t(r.coef[k]));
    return "{\"coef\": [" + coefs + "], \"gain\": " + std::to_string(r.gain) +
           ", \"pred_scale\": " + std::to_string(r.pred_scale) +
           ", \"yn1\": " + std::to_string(int16_t(r.yn1)) +
           ", \"yn2\": " + std::to_string(int16_t(r.yn2)) +
           ", \"loop_pred_scale\": " + std::to_string(r.loop_pred_scale) +
           ", \"loop_yn1\": " + std::to_string(int16_t(r.loop_yn1)) +
           ", \"loop_yn2\": " + std::to_string(int16_t(r.loop_yn2)) + "}";
}

// The file extract writes a sample to: its name made safe for a file name, ".wav" in place of
// its extension unless it is a source copy, and its index added when another sample already
// took that name.
std::string output_name(const BankSample& s, std::span<const uint8_t> file,
                        std::set<std::string>& taken) {
    std::string name = sample_name(s);
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    // A leading dot is replaced as well, so no output is a hidden file and "." or ".." cannot be a
    // name.
    if (!name.empty() && name[0] == '.') name[0] = '_';
    std::string ext;
    const size_t dot = name.rfind('.');
    // A decoded sample drops its own extension, so "kick.aif" becomes "kick.wav"; a source copy
    // keeps its extension.
    if (s.codec != Codec::SOURCE) {
        if (dot != std::string::npos) name.resize(dot);
        ext = ".wav";
    } else if (dot != std::string::npos) {
        ext = name.substr(dot);
        name.resize(dot);
    } else if (s.header.length_bytes >= 4 && s.data_offset + 4 <= file.size()) {
        // A small header's copy has no name to take the extension from: its first bytes tell.
        const char* head = reinterpret_cast<const char*>(file.data() + s.data_offset);
        // An MP3 is told by its three ID3 tag bytes; any other start leaves the name with no
        // extension.
        ext = !std::memcmp(head, "RIFF", 4)   ? ".wav"
              : !std::memcmp(head, "OggS", 4) ? ".ogg"
              : !std::memcmp(head, "FORM", 4) ? ".aiff"
              : !std::memcmp(head, "ID3", 3)  ? ".mp3"
                                              : "";
    }
    // A sample with no name left falls back to its index, such as "sample_7".
    if (name.empty()) name = "sample_" + std::to_string(s.index);
    // Names are compared without case, so "Kick.wav" and "kick.wav" count as one, whatever the
    // file system does.
    auto key = [](std::string n) {
        for (char& c : n)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return n;
    };
    std::string candidate = name + ext;
    // The first clash adds the index, further ones a counter: a second "drum.wav" at index 3
    // becomes "drum_3.wav", then "drum_3_1.wav" if that is taken too. Every name returned stays in
    // taken for the samples after it.
    for (int n = 0; !taken.insert(key(candidate)).second; ++n)
        candidate = name + "_" + std::to_string(s.index) + (n ? "_" + std::to_string(n) : "") + ext;
    return candidate;
}

// Returns false only when the file cannot be read or exceeds MAX_BANK_BYTES; a damaged bank still
// returns true, and callers look at bank.readable and bank.problems.
bool load_bank(const std::string& path, std::vector<uint8_t>& bytes, Bank& bank,
               std::ostream& err) {
    std::string error;
    if (!read_file(path, MAX_BANK_BYTES, bytes, error)) {
        err << "wvctool: " << path << ": " << error << "\n";
        return false;
    }
    bank = read_bank(bytes);
    return true;
}

// The one line that says a bank is damaged: its first problem, and how many more there are.
std::string damaged_line(const std::string& path, const Bank& bank) {
    // bank.problems must not be empty: info and extract call this only when it has entries.
    const size_t more = bank.problems.size() - 1;
    return "wvctool: " + path + ": damaged: " + bank.problems.front() +
           (more ? " (and " + std::to_string(more) + " more; wvctool verify lists them)" : "") +
           "\n";
}

// An unreadable bank prints its last problem to err and nothing to out. A readable but damaged one
// is still described on out, then its damage line goes to err and the exit code is 1.
int info(const std::string& path, bool json, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> bytes;
    Bank bank;
    if (!load_bank(path, bytes, bank, err)) return 1;
    if (!bank.readable) {
        err << "wvctool: " << path << ": " << bank.problems.back() << "\n";
        return 1;
    }
    out << (json ? bank_info_json(bank, path) : bank_info_text(bank, path));
    if (bank.problems.empty()) return 0;
    err << damaged_line(path, bank);
    return 1;
}

// Every problem, the bank's and the header's, goes to out with its file name in front, and any
// problem makes the exit code 1. Only a header that cannot be read ends it early, before the
// bank's problems are printed.
int verify(const std::string& path, const std::string& header_path, std::ostream& out,
           std::ostream& err) {
    std::vector<uint8_t> bytes;
    Bank bank;
    if (!load_bank(path, bytes, bank, err)) return 1;
    std::vector<std::string> problems;
    for (const std::string& p : bank.problems)
        problems.push_back(path + ": " + p);
    // The header is compared only with a readable bank; for an unreadable one only the bank's
    // problems are listed.
    if (!header_path.empty() && bank.readable) {
        std::vector<uint8_t> text;
        std::string error;
        if (!read_file(header_path, MAX_HEADER_BYTES, text, error)) {
            err << "wvctool: " << header_path << ": " << error << "\n";
            return 1;
        }
        const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());
        // The header says which bank it was written with.
        uint64_t size = 0;
        uint32_t crc = 0;
        // The CRC over every byte of the bank file, compared with the pair the header's record
        // line holds.
        const uint32_t bank_crc = wvc_crc32(bytes.data(), bytes.size());
        auto identity = [](uint64_t n, uint32_t c) {
            return std::to_string(n) + " bytes, CRC-32 " + hex(c, 8);
        };
        // Either the record is missing or it names another bank; the defines are checked in both
        // cases.
        if (!find_bank_record(view, size, crc))
            problems.push_back(header_path +
                               ": does not say which bank it belongs to (no \"/* wvc bank: \" "
                               "line); it cannot be matched to " +
                               path);
        else if (size != bytes.size() || crc != bank_crc)
            problems.push_back(header_path + ": belongs to another bank (" + identity(size, crc) +
                               "), not to " + path + " (" + identity(bytes.size(), bank_crc) + ")");
        for (const std::string& p : check_header_defines(parse_header_defines(view), bank,
                                                         builder_define_names(bank, path)))
            problems.push_back(header_path + ": " + p);
    }
    for (const std::string& p : problems)
        out << p << "\n";
    if (!problems.empty()) return 1;
    // Reached only with no problems at all.
    out << path << ": whole, " << bank.samples.size() << " sample"
        << (bank.samples.size() == 1 ? "" : "s") << (header_path.empty() ? "" : ", header agrees")
        << "\n";
    return 0;
}

int extract(const std::string& path, const std::string& dir, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> bytes;
    Bank bank;
    if (!load_bank(path, bytes, bank, err)) return 1;
    // Unlike info, any problem at all stops extract before a folder is made or a file is written.
    if (!bank.problems.empty()) {
        err << damaged_line(path, bank);
        return 1;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    // Errors from creating the folder are ignored; is_directory decides, so a folder that already
    // exists passes.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        err << "wvctool: " << dir << ": not a folder, and none can be made there\n";
        return 1;
    }
    std::set<std::string> taken;
    std::vector<std::string> targets;
    // Every name is chosen before any sample is decoded, so taken sees all samples and the clash
    // check below covers the whole set.
    for (const BankSample& s : bank.samples)
        targets.push_back((fs::path(dir) / output_name(s, bytes, taken)).string());
    // Before anything is written: the bank itself is never an output, whatever its samples are
    // called, and no two samples go to one file (through links and ".." alike).
    const std::string clash = output_clash(targets, {path});
    if (!clash.empty()) {
        err << "wvctool: " << clash << "; nothing was written\n";
        return 1;
    }
    for (size_t i = 0; i < bank.samples.size(); ++i) {
        const BankSample& s = bank.samples[i];
        const std::string& target = targets[i];
        std::vector<uint8_t> file;
        if (s.codec == Codec::SOURCE) {
            file.assign(bytes.begin() + long(s.data_offset),
                        bytes.begin() + long(s.data_offset + s.header.length_bytes));
        } else {
            // The loop end is clamped to the frame count, so a header whose loop_end runs past the
            // data still gives a loop inside it.
            const WavLoop loop{s.header.loop_start,
                               std::min(s.header.loop_end, s.header.length_samples)};
            if (!wav_file_bytes(decode_sample(s, bytes), s.channels,
                                uint32_t(s.header.default_frequency), loop, file)) {
                err << "wvctool: " << sample_label(s) << " is too long for a WAV file\n";
                return 1;
            }
        }
        std::string error;
        // Stops at the first failure; files written for earlier samples stay where they are.
        if (!write_file_atomically(target, file.data(), file.size(), error)) {
            err << "wvctool: " << error << "\n";
            return 1;
        }
        out << sample_label(s) << " -> " << target << "\n";
    }
    return 0;
}

} // namespace

std::string bank_info_text(const Bank& bank, const std::string& path) {
    const WvcFileHeader& h = bank.header;
    // The second line adds up the four parts of the file, the file header always counted as 24
    // bytes.
    std::string text = path + ": WVC3 version " + hex(h.version, 8) + ", flags " + hex(h.flags, 1) +
                       " (" + flag_names(h.flags) + ")\n";
    text += "  " + std::to_string(h.num_samples) + " sample" + (h.num_samples == 1 ? "" : "s") +
            "; " + std::to_string(bank.file_size) + " bytes: 24 file header + " +
            std::to_string(h.sample_headers_size) + " sample headers + " +
            std::to_string(h.data_size) + " data + " + std::to_string(bank.padding) + " padding\n";
    std::vector<std::vector<std::string>> rows = {{"#", "name", "define", "codec", "mode", "ch",
                                                   "rate", "frames", "seconds", "loop", "offset",
                                                   "bytes"}};
    const std::vector<std::string> defines = builder_define_names(bank, path);
    for (const BankSample& s : bank.samples) {
        const WvcSampleHeader& sh = s.header;
        const std::string name = sample_name(s), define = defines[size_t(s.index)];
        rows.push_back(
            {std::to_string(s.index), name.empty() ? "-" : name, define.empty() ? "-" : define,
             std::string(codec_name(s.codec)) + (s.interleaved ? ", interleaved" : ""),
             hex(sh.mode, 8), std::to_string(sh.num_channels), std::to_string(sh.default_frequency),
             std::to_string(sh.length_samples), seconds(s),
             std::to_string(sh.loop_start) + "-" + std::to_string(sh.loop_end),
             std::to_string(s.data_offset), std::to_string(sh.length_bytes)});
    }
    text += columns(rows, "  ");
    // DSP records follow the table, one line per channel, only for samples that carry them.
    for (const BankSample& s : bank.samples)
        for (size_t c = 0; c < s.dsp.size(); ++c)
            text += "  sample " + std::to_string(s.index) + " DSP channel " + std::to_string(c) +
                    ": " + dsp_text(s.dsp[c]) + "\n";
    return text;
}

// Numbers are decimal where the text form uses hex, and problems come last, an empty array for a
// whole bank.
std::string bank_info_json(const Bank& bank, const std::string& path) {
    const WvcFileHeader& h = bank.header;
    auto n = [](auto v) { return std::to_string(v); };
    std::string j =
        "{\n  \"file\": " + json_string(path) + ",\n  \"file_size\": " + n(bank.file_size) +
        ",\n  \"id\": \"WVC3\",\n  \"version\": " + n(h.version) + ",\n  \"flags\": " + n(h.flags) +
        ",\n  \"source_format\": " + ((h.flags & WVC_FLAG_SOURCE_FORMAT) ? "true" : "false") +
        ",\n  \"small_headers\": " + ((h.flags & WVC_FLAG_BASIC_HEADERS) ? "true" : "false") +
        ",\n  \"num_samples\": " + n(h.num_samples) +
        ",\n  \"sample_headers_size\": " + n(h.sample_headers_size) +
        ",\n  \"data_size\": " + n(h.data_size) + ",\n  \"padding\": " + n(bank.padding) +
        ",\n  \"samples\": [";
    const std::vector<std::string> defines = builder_define_names(bank, path);
    for (const BankSample& s : bank.samples) {
        const WvcSampleHeader& sh = s.header;
        j += std::string(s.index ? "," : "") + "\n    {\"index\": " + n(s.index) +
             ", \"name\": " + json_string(sample_name(s)) +
             ", \"define\": " + json_string(defines[size_t(s.index)]) +
             ", \"small_header\": " + (s.small ? "true" : "false") + ", \"mode\": " + n(sh.mode) +
             ", \"codec\": " + json_string(codec_name(s.codec)) +
             ", \"interleaved\": " + (s.interleaved ? "true" : "false") +
             ", \"channels\": " + n(sh.num_channels) + ", \"rate\": " + n(sh.default_frequency) +
             ", \"length_samples\": " + n(sh.length_samples) + ", \"seconds\": " + seconds(s) +
             ", \"loop_start\": " + n(sh.loop_start) + ", \"loop_end\": " + n(sh.loop_end) +
             ", \"data_offset\": " + n(s.data_offset) +
             ", \"length_bytes\": " + n(sh.length_bytes) + ", \"volume\": " + n(sh.default_volume) +
             ", \"pan\": " + n(sh.default_pan) + ", \"priority\": " + n(sh.default_priority) +
             ", \"dsp\": [";
        for (size_t c = 0; c < s.dsp.size(); ++c)
            j += std::string(c ? ", " : "") + dsp_json(s.dsp[c]);
        j += "]}";
    }
    // An empty samples array closes on the same line, as "[]".
    j += std::string(bank.samples.empty() ? "" : "\n  ") + "],\n  \"problems\": [";
    for (size_t i = 0; i < bank.problems.size(); ++i)
        j += std::string(i ? ", " : "") + json_string(bank.problems[i]);
    return j + "]\n}\n";
}

// Returns 0 for help and version, 2 for any command-line error after printing the reason and the
// usage to err, and otherwise the command's own code.
int run_wvctool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    auto bad = [&](const std::string& why) {
        err << "wvctool: " << why << "\n" << WVCTOOL_USAGE;
        return 2;
    };
    if (args.empty()) return bad("no command");
    const std::string& command = args[0];
    if (command == "-?" || command == "--help" || command == "-h") {
        out << WVCTOOL_USAGE;
        return 0;
    }
    if (command == "--version") {
        out << "wvctool " << DH_VERSION << "\n";
        return 0;
    }
    std::vector<std::string> operands;
    bool json = false;
    for (size_t i = 1; i < args.size(); ++i) {
        // "--json" is taken only by info, in any position after the command; any other argument
        // starting with "-" and longer than one character is refused, so a lone "-" counts as an
        // operand.
        if (command == "info" && args[i] == "--json")
            json = true;
        else if (args[i].size() > 1 && args[i][0] == '-')
            return bad("unknown option \"" + args[i] + "\" for " + command);
        else
            operands.push_back(args[i]);
    }
    if (command == "info" && operands.size() == 1) return info(operands[0], json, out, err);
    if (command == "verify" && (operands.size() == 1 || operands.size() == 2))
        return verify(operands[0], operands.size() == 2 ? operands[1] : "", out, err);
    if (command == "extract" && operands.size() == 2)
        return extract(operands[0], operands[1], out, err);
    // A known command with the wrong operand count gets its own message, kept apart from an
    // unknown command.
    if (command == "info" || command == "verify" || command == "extract")
        return bad("wrong number of arguments for " + command);
    return bad("unknown command \"" + command + "\"");
}
