// SPDX-License-Identifier: MIT
#include "game/shell/demo/demo_file.h"

#include "game/level/level.h"
#include "game/shell/config.h"

#include <cstdint>
#include <cstring>

namespace {

// Eight bytes that every demo file begins with. encode_demo starts its output with them, and
// decode_demo compares them before it reads anything else.
constexpr char MAGIC[8] = {'D', 'N', 'H', 'D', 'E', 'M', 'O', '\n'};
// No demo of a sane length comes near this; a larger count means a damaged file.
constexpr uint64_t MAX_EVENTS = 50000000;

// Writes the low `bytes` bytes of v, least significant first, so the file's byte order never
// depends on the host. For example, put_u64(out, 0x0102, 2) appends 0x02 and then 0x01.
void put_u64(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Zigzag gives small codes to small magnitudes of either sign (0→0, −1→1, 1→2, 300→600), so a
// negative offset costs no more than a positive one. Code 600 is then written as 0xD8 0x04: the
// low seven bits with 0x80 set while more bytes follow, then the rest.
void put_varint(std::vector<uint8_t>& out, int64_t value) {
    // Zigzag, then seven bits a byte.
    uint64_t v = (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
    // Every byte but the last carries 0x80, and a full 64-bit code takes ten bytes.
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// A bounds-checked cursor over one byte range. Each read either fits in what is left and advances
// at_, or returns false without moving it. at_ never passes size_, so size_ - at_ cannot wrap.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool u64(uint64_t& v, int bytes) {
        if (size_ - at_ < static_cast<size_t>(bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(data_[at_++]) << (8 * i);
        return true;
    }
    // The inverse of put_varint. It reads seven bits per byte, least significant first, until a
    // byte without 0x80. If the tenth byte (shift 63) still has 0x80 set, it gives up. The last
    // step undoes the zigzag: code 600 gives 300, and code 1 gives −1.
    bool varint(int64_t& value) {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= size_) return false;
            const uint8_t byte = data_[at_++];
            v |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) {
                value = static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
                return true;
            }
        }
        return false;
    }
    // Copies n bytes into text. A count larger than what is left fails before anything is read.
    bool bytes(std::string& text, uint64_t n) {
        if (size_ - at_ < n) return false;
        text.assign(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return true;
    }
    size_t at() const { return at_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The number of varints after an event's type byte: none for a display, three for motion, and two
// for every other type. Idle counts as two here, although encode_demo writes those two as clock
// differences.
int payload_count(uint8_t type) {
    switch (type) {
    case DEMO_DISPLAY:
        return 0;
    case DEMO_MOTION:
        return 3;
    default:
        return 2;
    }
}

} // namespace

// Bitwise reflected CRC-32: the register starts at all ones, uses polynomial 0xedb88320, and is
// inverted at the end. encode_demo appends it over every byte before it, and decode_demo
// recomputes it over the same span.
uint32_t crc32_of(const uint8_t* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Serialises every surface row and returns the CRC of the lot. Each name keeps its terminating
// zero, so names "ab","c" differ from "a","bc". The six floats go in by their bit patterns, then
// face and texture, each as four little-endian bytes. Any change to a row changes the value.
uint32_t level_table_checksum() {
    std::vector<uint8_t> bytes;
    for (const SurfaceRow& row : LEVEL_SURFACES) {
        bytes.insert(bytes.end(), row.name, row.name + std::strlen(row.name) + 1);
        for (float f : {row.x, row.y, row.z, row.sx, row.sy, row.sz}) {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            put_u64(bytes, bits, 4);
        }
        put_u64(bytes, row.face, 4);
        put_u64(bytes, static_cast<uint32_t>(row.texture), 4);
    }
    return crc32_of(bytes.data(), bytes.size());
}

// Frequency times DEMO_MAX_GAP_SECONDS: 1,000,000 ticks a second gives 10,000,000. A product past
// the int64 range gives INT64_MAX instead of wrapping.
int64_t demo_max_gap_ticks(int64_t frequency) {
    int64_t ticks = 0;
    if (__builtin_mul_overflow(frequency, DEMO_MAX_GAP_SECONDS, &ticks)) return INT64_MAX;
    return ticks;
}

DemoClockKeeper::DemoClockKeeper(int64_t frequency, int64_t counter, int64_t calendar)
    : max_gap_(demo_max_gap_ticks(frequency)), last_counter_(counter), last_calendar_(calendar) {}

// Shifts the raw counter back by everything left out so far. The result is held at the last kept
// value if lower, and one step is capped at max_gap_, with the excess added to left_out_. With
// max_gap_ 10,000 and a last reading of 0, a raw 50,000 keeps 10,000 and leaves out 40,000; a raw
// 50,016 next keeps 10,016. The calendar is only held from going back, never shifted.
DemoEvent DemoClockKeeper::reading(int64_t counter, int64_t calendar) {
    int64_t kept = counter - left_out_;
    if (kept < last_counter_) kept = last_counter_;
    if (kept - last_counter_ > max_gap_) {
        left_out_ += kept - last_counter_ - max_gap_;
        kept = last_counter_ + max_gap_;
    }
    last_counter_ = kept;
    last_calendar_ = calendar > last_calendar_ ? calendar : last_calendar_;
    return {DEMO_IDLE, last_counter_, last_calendar_, 0};
}

// Layout: magic; version (2 bytes); level checksum (4); frequency, start counter and start
// calendar (8 each); settings length (2) and text; event count (4); the events; then the CRC (4).
std::vector<uint8_t> encode_demo(const Demo& demo) {
    std::vector<uint8_t> out(MAGIC, MAGIC + 8);
    put_u64(out, DEMO_VERSION, 2);
    put_u64(out, demo.level_checksum, 4);
    put_u64(out, static_cast<uint64_t>(demo.frequency), 8);
    put_u64(out, static_cast<uint64_t>(demo.start_counter), 8);
    put_u64(out, static_cast<uint64_t>(demo.start_calendar), 8);
    put_u64(out, demo.settings.size(), 2);
    out.insert(out.end(), demo.settings.begin(), demo.settings.end());
    put_u64(out, demo.events.size(), 4);
    // Clock readings as differences from the previous one: a frame costs a few bytes.
    int64_t counter = demo.start_counter, calendar = demo.start_calendar;
    for (const DemoEvent& e : demo.events) {
        out.push_back(e.type);
        // An idle's readings are stored as differences from the previous idle, the first from the
        // start clocks. At 1,000,000 ticks a second, a 16,666-tick frame (zigzag 33,332) takes
        // three bytes, and an unchanged calendar takes one.
        if (e.type == DEMO_IDLE) {
            put_varint(out, e.a - counter);
            put_varint(out, e.b - calendar);
            counter = e.a;
            calendar = e.b;
            continue;
        }
        const int64_t payload[3] = {e.a, e.b, e.c};
        for (int i = 0; i < payload_count(e.type); ++i)
            put_varint(out, payload[i]);
    }
    // The CRC covers the magic too and is appended little-endian as the last four bytes.
    put_u64(out, crc32_of(out.data(), out.size()), 4);
    return out;
}

bool decode_demo(const uint8_t* data, size_t size, Demo& demo, std::string& error) {
    // Starts from an empty Demo, so no field or event of an earlier one is kept.
    demo = Demo{};
    if (size < 8 || std::memcmp(data, MAGIC, 8) != 0) {
        error = "not a demo file";
        return false;
    }
    Reader r(data + 8, size - 8);
    uint64_t version = 0, checksum = 0, frequency = 0, counter = 0, calendar = 0, count = 0,
             settings = 0;
    // The version is checked before the CRC, so a file of another version is reported as such
    // rather than as damaged.
    if (!r.u64(version, 2)) {
        error = "truncated";
        return false;
    }
    if (version != DEMO_VERSION) {
        error = "version " + std::to_string(version) + ", this game plays version " +
                std::to_string(DEMO_VERSION);
        return false;
    }
    // The stored CRC is read from the last four bytes, little-endian. The top byte is widened to
    // uint32 before its shift by 24, so it never lands in an int's sign bit.
    if (size < 8 + 4 ||
        crc32_of(data, size - 4) != (data[size - 4] | data[size - 3] << 8 | data[size - 2] << 16 |
                                     static_cast<uint32_t>(data[size - 1]) << 24)) {
        error = "damaged (its checksum does not match)";
        return false;
    }
    if (!r.u64(checksum, 4) || !r.u64(frequency, 8) || !r.u64(counter, 8) || !r.u64(calendar, 8) ||
        !r.u64(settings, 2) || !r.bytes(demo.settings, settings) || !r.u64(count, 4)) {
        error = "truncated";
        return false;
    }
    ComfortSettings played;
    // The settings must parse as comfort lines; the values parsed into `played` are not kept.
    if (settings > DEMO_SETTINGS_LIMIT || !parse_comfort_lines(demo.settings, played)) {
        error = "damaged (unreadable settings)";
        return false;
    }
    // The frequency must be positive when read as signed. The count cap bounds the event loop
    // below before any event byte is read.
    if (static_cast<int64_t>(frequency) <= 0 || count > MAX_EVENTS) {
        error = "damaged (impossible header values)";
        return false;
    }
    demo.level_checksum = static_cast<uint32_t>(checksum);
    demo.frequency = static_cast<int64_t>(frequency);
    demo.start_counter = static_cast<int64_t>(counter);
    demo.start_calendar = static_cast<int64_t>(calendar);
    // The events end where the checksum begins.
    Reader events(data + 8 + r.at(), size - 8 - r.at() - 4);
    // Running sums that turn the clock differences back into absolute readings, starting from the
    // header's start clocks.
    int64_t now = demo.start_counter, seconds = demo.start_calendar;
    const int64_t max_gap = demo_max_gap_ticks(demo.frequency);
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t type = 0;
        if (!events.u64(type, 1)) {
            error = "truncated";
            return false;
        }
        // Only types 1 (DEMO_IDLE) through 7 (DEMO_MOTION) are accepted.
        if (type < DEMO_IDLE || type > DEMO_MOTION) {
            error = "damaged (unknown event " + std::to_string(type) + ")";
            return false;
        }
        DemoEvent e;
        e.type = static_cast<DemoEventType>(type);
        int64_t payload[3] = {0, 0, 0};
        for (int k = 0; k < payload_count(e.type); ++k)
            if (!events.varint(payload[k])) {
                error = "truncated";
                return false;
            }
        if (e.type == DEMO_IDLE) {
            // A clock never runs backwards.
            if (payload[0] < 0 || payload[1] < 0) {
                error = "damaged (a clock runs backwards)";
                return false;
            }
            // No recording waits longer between two frames.
            if (payload[0] > max_gap) {
                error = "damaged (a gap of more than " + std::to_string(DEMO_MAX_GAP_SECONDS) +
                        " seconds between two frames)";
                return false;
            }
            // Both sums must stay in int64 range. The counter step is already at most max_gap, but
            // the calendar step is only known to be non-negative.
            if (__builtin_add_overflow(now, payload[0], &now) ||
                __builtin_add_overflow(seconds, payload[1], &seconds)) {
                error = "damaged (a clock runs past its range)";
                return false;
            }
            e.a = now;
            e.b = seconds;
        } else {
            e.a = payload[0];
            e.b = payload[1];
            e.c = payload[2];
        }
        demo.events.push_back(e);
    }
    // Every byte between the header and the CRC must belong to the count events just read.
    if (events.at() != size - 8 - r.at() - 4) {
        error = "damaged (bytes after the last event)";
        return false;
    }
    return true;
}
