// SPDX-License-Identifier: MIT
// The console's reports: nothing new by default, a progress line on a terminal that is removed
// before every other text, a line per file with -v, only errors with -q.
#include <gtest/gtest.h>

#include "bankbuilder/console_reporter.h"

namespace {

// The events of a two-file build with a warning box in the middle, and what reached err.
std::string run(int verbosity, bool terminal) {
    std::FILE* err = std::tmpfile();
    {
        ConsoleReporter r(stdout, err, verbosity, terminal);
        r.set_building(true);
        r.clear_file_list();
        r.add_file("src/a.wav");
        r.add_file("src/b c.wav");
        r.set_memory_bar_range(1000);
        r.select_file(0);
        r.set_current_size_text("       7 kb");
        r.set_memory_bar(2000, true);
        r.select_file(1);
        r.warning_box("Wavecrate - ERROR", "boom");
        r.build_ended();
    }
    std::string text(size_t(std::ftell(err)), '\0');
    std::rewind(err);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), err), text.size());
    std::fclose(err);
    return text;
}

TEST(ConsoleReporter, ProgressVerboseAndQuiet) {
    // A bank over the budget is said when it is complete: here at the end of the build.
    const std::string budget = "Wavecrate - WARNING: the bank's sample data (2000 bytes) is over "
                               "the platform's memory budget (1000 bytes)\n";
    const std::string box = "Wavecrate - ERROR: boom\n";
    // Not a terminal: exactly what it always printed.
    EXPECT_EQ(run(0, false), box + budget);
    EXPECT_EQ(run(-1, false), box);
    EXPECT_EQ(run(-1, true), box) << "-q: no progress line either";
    EXPECT_EQ(run(1, false),
              "wavecrate: [1/2] src/a.wav\nwavecrate: [2/2] src/b c.wav\n" + box + budget);
    EXPECT_EQ(run(1, true), run(1, false)) << "-v on a terminal: lines, not a redrawn one";
    // A terminal: the line is redrawn in place and cleared before any other text.
    EXPECT_EQ(run(0, true), "\r[1/2] src/a.wav    0:00\033[K"
                            "\r[1/2] src/a.wav  7 kb  0:00\033[K"
                            "\r[2/2] src/b c.wav  7 kb  0:00\033[K"
                            "\r\033[K" +
                                box + budget);
}

} // namespace
