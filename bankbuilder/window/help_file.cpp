// SPDX-License-Identifier: MIT
#include "bankbuilder/window/help_file.h"

#include "files/reading.h"

#include <cstdio>

namespace {
constexpr std::string_view TOPIC_MARK = "@topic";

std::string_view trim(std::string_view s) {
    // Only space, tab and CR are stripped; CR handles lines ending in CRLF. An all-blank line
    // becomes an empty view.
    size_t begin = s.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// "@topic 105 Title": the number and the title; false when the number is missing or too long.
bool parse_topic_line(std::string_view line, int& context, std::string& title) {
    // Callers pass only lines starting with the mark, so the substr is in range; a space after the
    // mark is optional, as in "@topic105".
    std::string_view rest = trim(line.substr(TOPIC_MARK.size()));
    size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
        ++digits;
    // At most six digits keeps the context at or below 999999, well within int.
    if (digits == 0 || digits > 6) return false;
    context = 0;
    for (size_t i = 0; i < digits; ++i)
        context = context * 10 + (rest[i] - '0');
    // The title is whatever follows the digits, trimmed, and may be empty.
    title = std::string(trim(rest.substr(digits)));
    return true;
}
} // namespace

std::vector<HelpTopic> parse_help(std::string_view text) {
    std::vector<HelpTopic> topics;
    HelpTopic* current = nullptr;
    bool in_paragraph = false;
    while (!text.empty()) {
        // A last line without a newline gives npos, and substr(0, npos) takes the rest of the
        // text.
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A trailing newline leaves the text empty, ending the loop without an extra blank line.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Comment lines are skipped before the paragraph state is touched, so a comment inside a
        // paragraph does not split it.
        if (!line.empty() && line[0] == ';') continue;
        // The mark counts only at the start of a line; an indented mark is ordinary text.
        if (line.substr(0, TOPIC_MARK.size()) == TOPIC_MARK) {
            int context = 0;
            std::string title;
            // Clearing current before parsing means text after a malformed topic line is dropped
            // until the next good one.
            current = nullptr;
            if (parse_topic_line(line, context, title)) {
                topics.push_back(HelpTopic{context, std::move(title), {}});
                // The pointer into the vector stays valid because push_back happens only here,
                // right before current is reassigned.
                current = &topics.back();
            }
            in_paragraph = false;
            continue;
        }
        // Lines before the first topic have nowhere to go and are dropped.
        if (!current) continue;
        std::string_view content = trim(line);
        if (content.empty()) {
            in_paragraph = false;
        } else if (in_paragraph) {
            // Continuation lines are joined to the open paragraph with a single space.
            current->paragraphs.back() += ' ';
            current->paragraphs.back() += content;
        } else {
            current->paragraphs.emplace_back(content);
            in_paragraph = true;
        }
    }
    return topics;
}

bool load_help_file(const std::string& path, std::vector<HelpTopic>& topics) {
    std::string text, why;
    if (!read_outside_text(path, HELP_FILE_MAX_BYTES, text, why)) return false;
    // topics is replaced only after a successful read; on failure it is left as it was.
    topics = parse_help(text);
    return true;
}

const HelpTopic* find_help_topic(const std::vector<HelpTopic>& topics, int context) {
    // With duplicate context numbers the first topic in file order wins.
    for (const HelpTopic& topic : topics)
        if (topic.context == context) return &topic;
    return nullptr;
}
