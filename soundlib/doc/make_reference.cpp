// SPDX-License-Identifier: MIT
// Makes the HTML reference of the sound library's interface from zelvo.h itself: the header's
// opening comment, its types, its constants with their comments, and every call with the
// comment above it (what it does, what it returns on success and failure, and its "Threads:"
// note set apart). A call without a comment, without a "Threads:" note or without a word on
// what it returns stops the build, so the reference cannot fall behind the header.
//   make_reference <zelvo.h> <version> <output.html>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A #define's name, its value text and the text of a comment on the same line; a typedef is kept
// here too, with its whole line as value and no note.
struct Constant {
    std::string name, value, note;
};

// What the header says, in its order: running text, a group of constants, or a group of calls
// that one comment describes.
struct Block {
    // TEXT uses only comment; CONSTANTS uses comment and constants; CALLS uses comment and keeps
    // names[k] as the name of declarations[k].
    enum Kind { TEXT, CONSTANTS, CALLS } kind;
    std::string comment;
    std::vector<Constant> constants;
    std::vector<std::string> declarations; // whole, one line each
    std::vector<std::string> names;
};

// Escapes only these four characters, enough for text and double-quoted attributes.
std::string html(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// Trims spaces and tabs only; a blank line gives the empty string.
std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The text of a block comment's lines, without the "/*", " *" and "*/" marks.
std::string comment_text(const std::vector<std::string>& lines) {
    // Lines are joined with single spaces, so a comment becomes one paragraph: " * Returns 0."
    // adds "Returns 0.".
    std::string text;
    for (std::string line : lines) {
        line = trim(line);
        if (line.rfind("/*", 0) == 0) line = line.substr(2);
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "*/") == 0)
            line = line.substr(0, line.size() - 2);
        line = trim(line);
        if (line.rfind("*", 0) == 0) line = trim(line.substr(1));
        if (!text.empty()) text += ' ';
        text += line;
    }
    return trim(text);
}

// The call's name in a declaration: the word before its "(".
std::string call_name(const std::string& declaration) {
    // Walks back over spaces, then over letters, digits and underscores: "int f (int x)" gives
    // "f", and "char *g(void)" stops at the '*' and gives "g".
    const size_t paren = declaration.find('(');
    size_t end = paren;
    while (end > 0 && declaration[end - 1] == ' ')
        --end;
    size_t start = end;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(declaration[start - 1])) ||
                         declaration[start - 1] == '_'))
        --start;
    return declaration.substr(start, end - start);
}

// Links every call and constant the text names to its entry.
std::string linked(const std::string& text, const std::vector<std::string>& names) {
    // Only whole identifiers match a name, so a name inside a longer word is not linked; every
    // other character is escaped one at a time.
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = i;
        while (j < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_'))
            ++j;
        if (j == i) {
            out += html(std::string(1, text[i]));
            ++i;
            continue;
        }
        const std::string word = text.substr(i, j - i);
        bool known = false;
        for (const std::string& n : names)
            known = known || n == word;
        // A word is letters, digits and underscores only, so it goes into the href unescaped.
        out += known ? "<a href=\"#" + word + "\"><code>" + word + "</code></a>" : html(word);
        i = j;
    }
    return out;
}

bool read_header(const std::string& path, std::vector<Block>& blocks, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);

    std::string pending; // a comment not yet given to what follows it
    auto flush_text = [&] {
        if (!pending.empty()) blocks.push_back({Block::TEXT, pending, {}, {}, {}});
        pending.clear();
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trim(lines[i]);
        // A blank line ends a paragraph: a comment followed by a blank line becomes running text
        // and does not describe the next declaration.
        if (line.empty()) {
            flush_text();
            continue;
        }
        if (line.rfind("/*", 0) == 0) {
            flush_text();
            std::vector<std::string> comment{line};
            while (comment.back().find("*/") == std::string::npos && i + 1 < lines.size())
                comment.push_back(lines[++i]);
            pending = comment_text(comment);
            continue;
        }
        // Leaves out the include guard's define and the definition of the ZELVO_API macro itself.
        if (line.rfind("#define ", 0) == 0 && line.find("ZELVO_H") == std::string::npos &&
            line.find("ZELVO_API") == std::string::npos) {
            std::istringstream words(line.substr(8));
            Constant c;
            words >> c.name;
            std::string rest;
            std::getline(words, rest);
            rest = trim(rest);
            // A note is only a comment that starts on the define's own line.
            const size_t note = rest.find("/*");
            if (note != std::string::npos) {
                c.note = comment_text({rest.substr(note)});
                rest = trim(rest.substr(0, note));
            }
            c.value = rest;
            // Defines in a row share one table; a comment before a define, or anything else
            // between, starts a new group with that comment.
            if (blocks.empty() || blocks.back().kind != Block::CONSTANTS || !pending.empty()) {
                blocks.push_back({Block::CONSTANTS, pending, {}, {}, {}});
                pending.clear();
            }
            blocks.back().constants.push_back(c);
            continue;
        }
        if (line.rfind("typedef ", 0) == 0) {
            if (blocks.empty() || blocks.back().kind != Block::CONSTANTS || !pending.empty()) {
                blocks.push_back({Block::CONSTANTS, pending, {}, {}, {}});
                pending.clear();
            }
            // The last word of the line without its final ';': "typedef int T;" gives T.
            const std::string name = trim(line.substr(line.rfind(' ') + 1));
            blocks.back().constants.push_back({name.substr(0, name.size() - 1), line, ""});
            continue;
        }
        if (line.rfind("ZELVO_API ", 0) == 0) {
            // Continuation lines are joined with one space until a ';' appears; then the 10
            // characters of "ZELVO_API " are cut off.
            std::string declaration = line;
            while (declaration.find(';') == std::string::npos && i + 1 < lines.size())
                declaration += ' ' + trim(lines[++i]);
            declaration = declaration.substr(10);
            const std::string name = call_name(declaration);
            // For a one-line declaration lines[i - 1] is the line above it, so calls stacked
            // directly under one another share the group's comment, while a blank line between
            // them asks for a comment of its own; blocks being non-empty keeps i above 0.
            const bool joins = blocks.size() > 0 && blocks.back().kind == Block::CALLS &&
                               pending.empty() && trim(lines[i - 1]).empty() == false;
            if (!joins) {
                // A call that opens a group without a comment above it stops the build.
                if (pending.empty()) {
                    error = path + ": " + name + " has no comment";
                    return false;
                }
                blocks.push_back({Block::CALLS, pending, {}, {}, {}});
                pending.clear();
            }
            blocks.back().declarations.push_back(declaration);
            blocks.back().names.push_back(name);
            continue;
        }
        // Include guards, includes, the C++ linkage and the like: not part of the reference,
        // but a comment before them is.
        flush_text();
    }
    flush_text();

    // Checked after reading, once per group, on the comment its calls share.
    for (const Block& b : blocks) {
        if (b.kind != Block::CALLS) continue;
        const std::string& c = b.comment;
        if (c.find("Threads:") == std::string::npos) {
            error = path + ": the comment of " + b.names.front() + " has no \"Threads:\" note";
            return false;
        }
        // Any of these four phrases counts as saying what the call returns.
        if (c.find("Return") == std::string::npos && c.find("return") == std::string::npos &&
            c.find("Cannot fail") == std::string::npos && c.find(", or 0") == std::string::npos) {
            error = path + ": the comment of " + b.names.front() + " says nothing it returns";
            return false;
        }
    }
    return true;
}

void write_reference(std::ostream& out, const std::vector<Block>& blocks,
                     const std::string& version) {
    // Every call and constant name, for linked to turn into links anywhere on the page.
    std::vector<std::string> names;
    for (const Block& b : blocks) {
        for (const std::string& n : b.names)
            names.push_back(n);
        for (const Constant& c : b.constants)
            names.push_back(c.name);
    }
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        << "<title>zelvo.h " << html(version) << " reference</title>\n"
        << "<style>\nbody { font-family: sans-serif; max-width: 50em; margin: 2em auto; "
           "line-height: 1.4; padding: 0 1em; }\npre { background: #f4f4f4; padding: 0.5em; "
           "overflow-x: auto; }\ntable { border-collapse: collapse; }\ntd, th { border: 1px "
           "solid #ccc; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }\n"
           ".threads { border-left: 3px solid #88a; padding-left: 0.7em; }\n</style>\n"
        << "</head>\n<body>\n<h1>The sound library's interface: <code>zelvo.h</code> "
        << html(version) << "</h1>\n";

    // The first comment is the header's own: what the whole interface promises.
    size_t first = 0;
    while (first < blocks.size() && blocks[first].kind == Block::TEXT &&
           blocks[first].comment.find("SPDX") != std::string::npos)
        ++first;
    out << "<p>Include <code>&lt;zelvo.h&gt;</code> and link with <code>-lzelvo</code> "
           "(<code>pkg-config --cflags --libs zelvo</code>, or <code>find_package(zelvo)</code> "
           "and the target <code>zelvo::zelvo</code> in CMake). The examples beside this page "
           "show both.</p>\n";

    // The contents list the calls in header order; the constants have one entry for their whole
    // section.
    out << "<h2>Contents</h2>\n<ul>\n<li><a href=\"#constants\">Types and constants</a></li>\n";
    for (const Block& b : blocks)
        for (const std::string& n : b.names)
            out << "<li><a href=\"#" << n << "\"><code>" << n << "</code></a></li>\n";
    out << "</ul>\n";

    bool constants_heading = false, calls_heading = false;
    for (size_t i = first; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        if (b.kind == Block::TEXT) {
            out << "<p>" << linked(b.comment, names) << "</p>\n";
        } else if (b.kind == Block::CONSTANTS) {
            // Written only before the first constants group, so the id "constants" occurs once.
            if (!constants_heading) out << "<h2 id=\"constants\">Types and constants</h2>\n";
            constants_heading = true;
            if (!b.comment.empty()) out << "<p>" << linked(b.comment, names) << "</p>\n";
            out << "<table>\n";
            for (const Constant& c : b.constants)
                out << "<tr id=\"" << c.name << "\"><td><code>" << html(c.name)
                    << "</code></td><td><code>" << html(c.value) << "</code></td><td>"
                    << linked(c.note, names) << "</td></tr>\n";
            out << "</table>\n";
        } else {
            if (!calls_heading) out << "<h2>Calls</h2>\n";
            calls_heading = true;
            for (size_t k = 0; k < b.names.size(); ++k)
                out << "<h3 id=\"" << b.names[k] << "\"><code>" << b.names[k] << "</code></h3>\n";
            out << "<pre>";
            for (const std::string& d : b.declarations)
                out << html(d) << "\n";
            out << "</pre>\n";
            // read_header made sure every call group's comment has "Threads:"; the text before it
            // is the description, the text after its 8 characters the note.
            const size_t threads = b.comment.find("Threads:");
            out << "<p>" << linked(trim(b.comment.substr(0, threads)), names) << "</p>\n";
            out << "<p class=\"threads\"><strong>Threads:</strong> "
                << linked(trim(b.comment.substr(threads + 8)), names) << "</p>\n";
        }
    }
    out << "</body>\n</html>\n";
}

} // namespace

int main(int argc, char** argv) {
    // Exit status 2 for a wrong command line, 1 for a header that fails the checks or an output
    // that cannot be written.
    if (argc != 4) {
        std::cerr << "usage: make_reference <zelvo.h> <version> <output.html>\n";
        return 2;
    }
    std::vector<Block> blocks;
    std::string error;
    if (!read_header(argv[1], blocks, error)) {
        std::cerr << "make_reference: " << error << "\n";
        return 1;
    }
    // The page is built in memory and written at once; the stream state checked after close covers
    // both opening and writing the file.
    std::ostringstream page;
    write_reference(page, blocks, argv[2]);
    std::ofstream out(argv[3], std::ios::binary);
    out << page.str();
    out.close();
    if (!out) {
        std::cerr << "make_reference: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
