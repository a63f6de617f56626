// SPDX-License-Identifier: MIT
// The source copy: the source file's bytes, unchanged.
#include <sys/stat.h>
#include <vector>

#include "bankbuilder/encoder.h"

#include "files/reading.h"

// Appends the source's bytes to the end of the bank's working file. bytes is the file's size,
// while frames comes from the already decoded sample.
bool copy_source(BankContext& bank, const std::string& path, ZVOICE_SAMPLE sample, uint32_t& bytes,
                 uint32_t& frames, std::vector<std::string>& warnings) {
    struct stat st {};
    // A folder, pipe or device is refused, since its size from stat cannot be trusted as the
    // length to copy.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        warnings.push_back(path + " - ERROR!  Couldn't access file");
        return false;
    }
    // Keeps the size within the 32-bit byte count it is reported in.
    if (st.st_size > INT32_MAX) {
        warnings.push_back(path + " - ERROR!  Memory allocation failure (" +
                           std::to_string(st.st_size) + " bytes)");
        return false;
    }
    std::string why;
    std::FILE* in = open_outside_stream(path, why);
    if (!in) {
        warnings.push_back(path + " - ERROR!  Couldn't open file (" + why + ")");
        return false;
    }
    // Copied in pieces rather than read whole: a large source needs no buffer of its size.
    std::vector<char> buffer(1 << 20);
    // Other encoders may leave the stream positioned inside the file, so the copy goes to its end.
    std::fseek(bank.working, 0, SEEK_END);
    int64_t left = st.st_size;
    while (left > 0) {
        size_t want = size_t(std::min<int64_t>(left, int64_t(buffer.size())));
        size_t got = std::fread(buffer.data(), 1, want, in);
        // A file that shrank after stat fails here; one that grew is copied only up to the size
        // stat gave.
        if (got != want) {
            std::fclose(in);
            warnings.push_back(path + " - ERROR!  Trouble reading file");
            return false;
        }
        if (std::fwrite(buffer.data(), 1, got, bank.working) != got) {
            std::fclose(in);
            warnings.push_back(path + " - ERROR!  Trouble writing to output file");
            return false;
        }
        left -= int64_t(got);
    }
    std::fclose(in);
    // Set only on success, so a failed copy leaves the outputs as they were.
    bytes = uint32_t(st.st_size);
    frames = ZVOICE_Sample_GetLength(sample);
    return true;
}
