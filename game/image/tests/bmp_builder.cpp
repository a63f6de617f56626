// SPDX-License-Identifier: MIT
#include "bmp_builder.h"

#include <cstddef>

namespace {

// Writes the value in little-endian order, the order of every BMP header field: 0x1234 becomes
// 0x34 then 0x12. Bits above the low sixteen are dropped.
void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
// Two little-endian halves, low half first, so 0x11223344 is written as 44 33 22 11.
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Stored row order: bottom row first unless the picture is top-down.
int picture_row(const BmpLayout& s, int stored) {
    // For a bottom-up picture three rows high, stored row 0 is picture row 2 and stored row 2 is
    // picture row 0.
    return s.top_down ? stored : s.height - 1 - stored;
}

std::vector<uint8_t> encode_rows(const BmpLayout& s) {
    std::vector<uint8_t> out;
    // Each stored row is padded to a multiple of four bytes. At width 5 and 24 bits that is (120 +
    // 31) / 32 * 4 = 16 bytes, one of them padding. At 1 bit it is (5 + 31) / 32 * 4 = 4 bytes.
    const size_t row_bytes = (size_t(s.width) * s.bits + 31) / 32 * 4;
    for (int r = 0; r < s.height; ++r) {
        // Each stored row starts zeroed, so the 1- and 4-bit cases can OR their bits in and the
        // padding stays zero. A depth outside the switch leaves the whole row zero.
        std::vector<uint8_t> row(row_bytes, 0);
        const int y = picture_row(s, r);
        for (int x = 0; x < s.width; ++x) {
            const uint32_t v = s.values[size_t(y) * s.width + x];
            switch (s.bits) {
            case 1:
                // The leftmost pixel takes the most significant bit: x = 0 goes to bit 7 and x = 9
                // to bit 6 of byte 1.
                row[x / 8] |= uint8_t((v & 1) << (7 - x % 8));
                break;
            case 4:
                // Even x fills the high nibble and odd x the low one.
                row[x / 2] |= uint8_t((v & 15) << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = uint8_t(v);
                break;
            case 16:
                row[2 * x] = v & 0xFF, row[2 * x + 1] = (v >> 8) & 0xFF;
                break;
            // 0xRRGGBB goes out blue first, then green, then red: the B, G, R order of a 24-bit
            // row.
            case 24:
                row[3 * x] = v & 0xFF, row[3 * x + 1] = (v >> 8) & 0xFF,
                        row[3 * x + 2] = (v >> 16) & 0xFF;
                break;
            case 32:
                // The word's four bytes are written low byte first, so its top byte lands last in
                // the pixel.
                for (int i = 0; i < 4; ++i)
                    row[4 * x + i] = (v >> (8 * i)) & 0xFF;
                break;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Runs of equal indices, one line-end mark per row and the picture-end mark.
std::vector<uint8_t> encode_rle(const BmpLayout& s) {
    std::vector<uint8_t> out;
    // An RLE4 run byte holds two indices. Putting the index in both nibbles makes a run repeat one
    // colour.
    const bool four = s.compression == 2;
    for (int r = 0; r < s.height; ++r) {
        const int y = picture_row(s, r);
        int x = 0;
        while (x < s.width) {
            const uint32_t v = s.values[size_t(y) * s.width + x];
            int n = 1;
            // A run stops at the row end or at 255, the largest count a byte holds. A row of 300
            // equal pixels becomes a run of 255 and one of 45. Since n is at least 1, a run never
            // reads as the 0 escape byte.
            while (x + n < s.width && n < 255 && s.values[size_t(y) * s.width + x + n] == v)
                ++n;
            out.push_back(uint8_t(n));
            out.push_back(four ? uint8_t((v << 4) | v) : uint8_t(v));
            x += n;
        }
        out.push_back(0), out.push_back(0);
    }
    out.push_back(0), out.push_back(1);
    return out;
}

} // namespace

std::vector<uint8_t> build_bmp(const BmpLayout& s) {
    std::vector<uint8_t> dib;
    const bool bitfields = s.compression == 3;
    // The 12-byte core header has 16-bit width and height and no compression or colour-count
    // fields, so the negated top-down height is not written here.
    if (s.header_size == 12) {
        put32(dib, 12);
        put16(dib, uint32_t(s.width));
        put16(dib, uint32_t(s.height));
        put16(dib, 1);
        put16(dib, uint32_t(s.bits));
    } else {
        put32(dib, s.header_size);
        put32(dib, uint32_t(s.width));
        // A negative height marks top-down rows: height 3 is stored as 0xFFFFFFFD.
        put32(dib, uint32_t(s.top_down ? -s.height : s.height));
        put16(dib, 1);
        put16(dib, uint32_t(s.bits));
        put32(dib, s.compression);
        put32(dib, 0); // image size: may be 0 for plain pictures
        put32(dib, 2835), put32(dib, 2835);
        // The colours-used count is the palette's length. An 8-bit file with 20 entries tells the
        // reader that only 20 follow.
        put32(dib, uint32_t(s.palette.size()));
        put32(dib, 0);
        // The 108- and 124-byte headers carry the three masks right after the 40-byte part,
        // whatever the compression. The rest is zero-filled up to the declared size.
        if (s.header_size > 40) {
            for (uint32_t m : s.masks)
                put32(dib, m);
            while (dib.size() < s.header_size)
                dib.push_back(0);
        } else if (bitfields) {
            for (uint32_t m : s.masks)
                put32(dib, m);
        }
    }
    // Palette entries are stored B, G, R. The info headers add a zero fourth byte; the core header
    // uses three-byte entries.
    for (uint32_t c : s.palette) {
        dib.push_back(c & 0xFF), dib.push_back((c >> 8) & 0xFF), dib.push_back((c >> 16) & 0xFF);
        if (s.header_size != 12) dib.push_back(0);
    }
    std::vector<uint8_t> pixels = s.pixel_data;
    // Only compression 1 and 2 are run-length encoded. Bit fields (3) use plain rows like 0.
    if (pixels.empty())
        pixels = (s.compression == 1 || s.compression == 2) ? encode_rle(s) : encode_rows(s);

    std::vector<uint8_t> out;
    // Without the 14-byte file header the buffer begins directly with the DIB header.
    if (s.file_header) {
        out.push_back('B'), out.push_back('M');
        // The file size counts the 14-byte header, the DIB header with palette and masks, and the
        // pixels. The pixel offset points right after the palette.
        put32(out, uint32_t(14 + dib.size() + pixels.size()));
        put32(out, 0);
        put32(out, uint32_t(14 + dib.size()));
    }
    out.insert(out.end(), dib.begin(), dib.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// Red comes from x, green from y and blue from x * y, each masked to a byte. Pixel (0, 0) is
// 0x070BC8 and pixel (1, 2) is 0x2F83E2.
std::vector<uint32_t> test_picture(int width, int height) {
    std::vector<uint32_t> v;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            v.push_back(uint32_t((x * 40 + 7) & 0xFF) << 16 | uint32_t((y * 60 + 11) & 0xFF) << 8 |
                        uint32_t((x * y * 13 + 200) & 0xFF));
    return v;
}
