// SPDX-License-Identifier: MIT
// The reporter for runs without a display: message boxes and warnings go to standard error with
// their captions, the usage text to standard output, and nothing waits for a user. On a terminal
// one progress line is redrawn in place; elsewhere -v gives a line per file.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bankbuilder/reporter.h"

class ConsoleReporter : public Reporter {
  public:
    // verbosity as the command line's (-1 -q, 0, 1 -v); progress_line: err is a terminal, so
    // a line redrawn in place shows where the build is (never with -q or -v).
    ConsoleReporter(std::FILE* out = stdout, std::FILE* err = stderr, int verbosity = 0,
                    bool progress_line = false)
        : out_(out), err_(err), verbosity_(verbosity),
          progress_line_(progress_line && verbosity == 0) {}

    void clear_file_list() override { names_.clear(); }
    void add_file(const std::string& path) override { names_.push_back(path); }
    // "[n/N] name": on the progress line, or with -v a line of its own.
    void select_file(int index) override;
    void set_current_size_text(const std::string& text) override;
    void set_budget_text(const std::string&) override {}
    void set_memory_bar_range(int maximum) override { budget_ = maximum; }
    // The window paints the bar red; here a bank over the budget is said once, with its size,
    // when it is complete (the next bank begins or the build ends).
    void set_memory_bar(int position, bool over_budget) override;
    void set_busy_bar(int, int) override {}
    void set_building(bool on) override;
    void set_build_button_text(const std::string&) override {}
    void build_ended() override;

    void warning_box(const std::string& caption, const std::string& text) override;
    // The only information box is the usage text: it goes to standard output as it is.
    void information_box(const std::string& caption, const std::string& text) override;
    void begin_warnings() override { warnings_.clear(); }
    void add_warning(const std::string& text) override { warnings_.push_back(text); }
    // Prints the window's title, then the lines sorted as the window's list sorts them.
    void show_warnings() override;

  private:
    // Removes the progress line before anything else is written to err.
    void clear_line();
    void draw_line();

    std::FILE* out_;
    std::FILE* err_;
    int verbosity_;
    bool progress_line_;
    bool line_shown_ = false;
    std::vector<std::string> names_;
    int current_ = -1;
    std::string size_text_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::vector<std::string> warnings_;
    int budget_ = -1;
    int last_position_ = 0;
    int over_position_ = -1; // the bank's size once over the budget, else -1

    // Says the bank before was over the budget; redraw puts the progress line back after it.
    void say_over_budget(bool redraw = true);
};

// The warnings window's order: alphabetical without regard to case.
void sort_warnings(std::vector<std::string>& lines);
