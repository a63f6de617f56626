// SPDX-License-Identifier: MIT
#include "bankbuilder/console_reporter.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <sys/ioctl.h>
#include <unistd.h>

void sort_warnings(std::vector<std::string>& lines) {
    // A stable sort, so lines equal apart from case keep the order they were added in.
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
}

void ConsoleReporter::set_building(bool on) {
    // Only the start resets the clock; turning building off leaves it running.
    if (on) start_ = std::chrono::steady_clock::now();
}

void ConsoleReporter::select_file(int index) {
    current_ = index;
    // The -v line is written only for an index inside the list. draw_line is still called and
    // returns unless the progress line is on.
    if (verbosity_ > 0 && index >= 0 && size_t(index) < names_.size()) {
        std::fprintf(err_, "wavecrate: [%d/%zu] %s\n", index + 1, names_.size(),
                     names_[size_t(index)].c_str());
        std::fflush(err_);
    }
    draw_line();
}

void ConsoleReporter::set_current_size_text(const std::string& text) {
    // Leading spaces are trimmed; an all-space text becomes empty.
    const size_t first = text.find_first_not_of(' ');
    size_text_ = first == std::string::npos ? "" : text.substr(first);
    draw_line();
}

void ConsoleReporter::draw_line() {
    if (!progress_line_ || current_ < 0 || size_t(current_) >= names_.size()) return;
    const long seconds = long(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_)
            .count());
    char head[64];
    std::snprintf(head, sizeof head, "[%d/%zu] ", current_ + 1, names_.size());
    char tail[64];
    std::snprintf(tail, sizeof tail, "  %s  %ld:%02ld", size_text_.c_str(), seconds / 60,
                  seconds % 60);
    // The name gives way when the line would wrap: a wrapped line cannot be redrawn in place.
    winsize ws{};
    const size_t width =
        ::ioctl(fileno(err_), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 ? ws.ws_col : 80;
    std::string name = names_[size_t(current_)];
    const size_t fixed = std::strlen(head) + std::strlen(tail);
    // Example: width 80 and fixed 23 give room 56, so a 70-character name becomes "..." plus its
    // last 53 characters. The -1 keeps one column free so the cursor never wraps. Below fixed + 4,
    // room is 3 and the name is just "...".
    const size_t room = width > fixed + 4 ? width - fixed - 1 : 3;
    if (name.size() > room) name = "..." + name.substr(name.size() - (room - 3));
    // "\r" returns to column 0, and "\033[K" erases what a longer previous line left behind.
    std::fprintf(err_, "\r%s%s%s\033[K", head, name.c_str(), tail);
    std::fflush(err_);
    line_shown_ = true;
}

void ConsoleReporter::clear_line() {
    if (!line_shown_) return;
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
    line_shown_ = false;
}

void ConsoleReporter::warning_box(const std::string& caption, const std::string& text) {
    clear_line();
    std::fprintf(err_, "%s: %s", caption.c_str(), text.c_str());
    if (text.empty() || text.back() != '\n') std::fputc('\n', err_);
    std::fflush(err_);
}

void ConsoleReporter::information_box(const std::string&, const std::string& text) {
    std::fputs(text.c_str(), out_);
    std::fflush(out_);
}

void ConsoleReporter::show_warnings() {
    clear_line();
    sort_warnings(warnings_);
    std::fprintf(err_, "Warnings during sound compilation:\n");
    for (const std::string& w : warnings_)
        std::fprintf(err_, "  %s\n", w.c_str());
    std::fflush(err_);
}

void ConsoleReporter::set_memory_bar(int position, bool over_budget) {
    // The bar starts again for each bank: the one before it is complete.
    if (position < last_position_) say_over_budget();
    last_position_ = position;
    if (over_budget) over_position_ = position;
}

void ConsoleReporter::build_ended() {
    clear_line();
    // No redraw, since the build is over and the line was just cleared.
    say_over_budget(false);
    last_position_ = 0;
}

void ConsoleReporter::say_over_budget(bool redraw) {
    // A warning, not an error: -q leaves it out.
    if (over_position_ >= 0 && verbosity_ >= 0) {
        clear_line();
        std::fprintf(err_,
                     "Wavecrate - WARNING: the bank's sample data (%d bytes) is over the "
                     "platform's memory budget (%d bytes)\n",
                     over_position_, budget_);
        if (redraw) draw_line();
    }
    std::fflush(err_);
    over_position_ = -1;
}
