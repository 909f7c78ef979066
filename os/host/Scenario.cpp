/*
 * Turns the text of a scenario into a list of commands, checking as much as can be known without
 * running the application. Each line is split into words that remember whether they were quoted,
 * and the first word picks the branch that checks the rest and fills a Command. Numbers, time
 * zones and clock times are converted here, so the runner gets values ready to use. The first bad
 * line ends the parse and no partial scenario is returned. A file goes the same way once its whole
 * text is read.
 */
#include "os/host/Scenario.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "os/text/Calendar.h"
#include "os/text/TimeZone.h"

namespace os {

namespace {

// One word of a line. The flag lets an argument spell a command word without acting as one: in
// "type a "into" b" the quoted word is part of the typed text.
struct Token {
    std::string text;
    bool quoted = false;
    bool is(const char* word) const { return !quoted && text == word; }
};

// Splits a line into words; false (with a reason) on an unterminated quote.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& why) {
    std::size_t i = 0;
    while (i < line.size()) {
        // The carriage return counts as a blank, so files with Windows line ends parse the same.
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        Token t;
        // A quote opens only at the start of a word; further in, as in 5"x7", the marks are
        // ordinary characters.
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Other backslashes stay as they are, so a \n at the end of a type text reaches
                // parse as two characters.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                t.text += c;
            }
            if (!closed) {
                why = "unterminated quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
        }
        // An empty pair of quotes still adds a word, with empty text, so it counts in the size
        // checks of parse.
        out.push_back(std::move(t));
    }
    return true;
}

// Joins the words in [from, to) with one space each, so a bare label loses its repeated blanks;
// quote it to keep them. A range that is empty or past the end gives "", which the callers use to
// detect a missing argument.
std::string join(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to && i < tokens.size(); ++i) {
        if (!s.empty()) s += ' ';
        s += tokens[i].text;
    }
    return s;
}

// A quoted word is text even when it looks like a number, which lets "select row" look for a cell
// that shows "2".
std::optional<double> number(const Token& t) {
    if (t.quoted || t.text.empty()) return std::nullopt;
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(t.text, &used);
    } catch (...) {
        return std::nullopt;
    }
    // stod stops at the first character it cannot use, so "12px" uses 2 of 4 characters and is
    // refused. It also reads "inf" and "nan", which isfinite turns away.
    if (used != t.text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The test is on the value, not the spelling: "3.0" and "1e3" pass as 3 and 1000. The upper bound
// keeps the cast within a 32-bit long.
std::optional<long> whole(const Token& t) {
    auto v = number(t);
    if (!v || *v != std::floor(*v) || *v < 0 || *v > 1e9) return std::nullopt;
    return static_cast<long>(*v);
}

// The index of the first bare `word` at or after `from`, else tokens.size().
std::size_t findWord(const std::vector<Token>& tokens, std::size_t from, const char* word) {
    for (std::size_t i = from; i < tokens.size(); ++i)
        if (tokens[i].is(word)) return i;
    return tokens.size();
}

// Splits off a trailing "<word> LABEL"; false when the word is there without a label.
bool trailingTarget(const std::vector<Token>& tokens, std::size_t from, const char* word, std::size_t& end,
                    std::string& target) {
    // end is set in every case: to the word's index, or to tokens.size() without it. Callers can
    // therefore take it as the end of the other arguments. The first match wins and everything
    // behind it is the label.
    end = findWord(tokens, from, word);
    if (end == tokens.size()) return true;
    target = join(tokens, end + 1, tokens.size());
    return !target.empty();
}

// The name becomes part of a path in the snapshot folder; a separator or ".." could lead out of
// that folder.
bool isSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

// "YYYY-MM-DDTHH:MM:SS" (seconds optional) as wall-clock time in `zone`; nullopt for another
// form, or a time the zone does not have (a day past the month's end, a daylight-saving gap).
std::optional<double> wallClock(const std::string& text, const TimeZone& zone) {
    // Each d stands for a digit and other characters must match exactly. Sixteen characters mean
    // no seconds; any other length is held against the 19-character form. After this check stoi
    // sees digits alone and cannot throw.
    const std::string form = text.size() == 16 ? "dddd-dd-ddTdd:dd" : "dddd-dd-ddTdd:dd:dd";
    if (text.size() != form.size()) return std::nullopt;
    for (std::size_t i = 0; i < form.size(); ++i)
        if (form[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != form[i]) return std::nullopt;
    auto field = [&](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    DateComponents wanted{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2),
                          text.size() == 19 ? field(17, 2) : 0};
    // Starting at 1971 keeps the result above zero whatever the zone's offset from UTC.
    if (*wanted.year < 1971 || *wanted.month < 1 || *wanted.month > 12 || *wanted.day < 1 || *wanted.hour > 23 ||
        *wanted.minute > 59 || *wanted.second > 59)
        return std::nullopt;
    // Converts to a date and back: a time that the zone does not have, such as 30 February, cannot
    // read back as the same fields.
    Calendar calendar(zone);
    Date date = calendar.dateFromComponents(wanted);
    auto got = calendar.components(date);
    // wanted has no weekday, so one filled in by the calendar would make equal times compare as
    // different.
    got.weekday.reset();
    if (got != wanted) return std::nullopt;
    return date.secondsSince1970;
}

}  // namespace

// The command is taken out so that run does not meet it again, when time has already moved past
// it. Clock commands further down stay in the list.
std::optional<Scenario::Command> Scenario::takeLaunchClock() {
    if (commands_.empty() || commands_.front().kind != Kind::Clock) return std::nullopt;
    Command c = commands_.front();
    commands_.erase(commands_.begin());
    return c;
}

std::optional<Scenario> Scenario::parse(const std::string& script, std::string* error) {
    Scenario scenario;
    std::istringstream in(script);
    std::string line;
    int number_ = 0;
    // ScenarioRunner::runFile reads the number back out of this "line N: " prefix, so the two must
    // change together.
    auto fail = [&](const std::string& why) -> std::optional<Scenario> {
        if (error) *error = "line " + std::to_string(number_) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number_;
        std::vector<Token> t;
        std::string why;
        if (!tokenize(line, t, why)) return fail(why);
        // An unquoted word has at least one character, so text[0] exists here.
        if (t.empty() || (!t[0].quoted && t[0].text[0] == '#')) continue;
        Command c;
        c.line = number_;
        // A quoted first word gives an empty verb, which matches no branch and ends as an unknown
        // command.
        const std::string& verb = t[0].quoted ? std::string() : t[0].text;
        if (verb == "tap") {
            c.kind = Kind::Tap;
            c.text = join(t, 1, t.size());
            if (c.text.empty()) return fail("tap needs a label");
        } else if (verb == "type") {
            c.kind = Kind::Type;
            std::size_t end;
            // The search starts at word 2, so the first word of the text may itself be "into":
            // "type into into Name" types "into" into Name.
            if (!trailingTarget(t, 2, "into", end, c.target)) return fail("type ... into needs a label");
            // Without any text, end is the size of the line, 1.
            if (end <= 1) return fail("type needs text");
            c.text = join(t, 1, end);
            if (c.text.size() >= 2 && c.text.compare(c.text.size() - 2, 2, "\\n") == 0) {
                c.text.resize(c.text.size() - 2);
                c.thenReturn = true;
            }
        } else if (verb == "scroll") {
            c.kind = Kind::Scroll;
            std::size_t end;
            if (!trailingTarget(t, 1, "in", end, c.target)) return fail("scroll ... in needs a label");
            auto dx = t.size() > 1 ? number(t[1]) : std::nullopt;
            auto dy = t.size() > 2 ? number(t[2]) : std::nullopt;
            // "scroll 0 -200 in List" has "in" at index 3, and "scroll 0 -200" has 3 words, so end
            // is 3 for both forms; any other value means missing or extra words.
            if (end != 3 || !dx || !dy) return fail("scroll needs two numbers: DX DY");
            c.x = *dx;
            c.y = *dy;
        } else if (verb == "select") {
            c.kind = Kind::SelectRow;
            if (t.size() < 3 || !t[1].is("row")) return fail("select needs: row ROW");
            std::size_t end;
            if (!trailingTarget(t, 3, "in", end, c.target)) return fail("select row ... in needs a label");
            // end is 3 for "select row 2" and 5 for "select row 2 section 1", with or without a
            // label behind it. A number with any other count of words falls through to the usage
            // message.
            if (auto r = whole(t[2]); r && (end == 3 || end == 5)) {
                c.row = *r;
                if (end == 5) {
                    auto s = whole(t[4]);
                    if (!t[3].is("section") || !s) return fail("select row ROW section SECTION needs a whole number");
                    c.section = *s;
                }
            } else if (!whole(t[2])) {
                // A bare "in" from the second word of the text on was taken as the start of a
                // label, so "select row Made in Italy" fails here; in quotes it is one word and
                // passes.
                if (!c.target.empty()) return fail("select row TEXT takes no table label");
                c.text = join(t, 2, t.size());
            } else {
                return fail("select row ROW [section SECTION] [in LABEL]");
            }
        } else if (verb == "press") {
            c.kind = Kind::Press;
            // The key names count only as a lone bare word. "press return now" is a button title,
            // and so is a quoted "return".
            if (t.size() == 2 && t[1].is("return")) {
                c.kind = Kind::PressReturn;
            } else if (t.size() == 2 && t[1].is("delete")) {
                c.kind = Kind::PressDelete;
            } else if (t.size() == 3 && t[1].is("index")) {
                auto i = whole(t[2]);
                if (!i) return fail("press index needs a whole number");
                c.index = *i;
            } else {
                c.text = join(t, 1, t.size());
                if (c.text.empty()) return fail("press needs a button title");
            }
        } else if (verb == "pinch") {
            c.kind = Kind::Pinch;
            c.x = 2;
            std::size_t end = t.size();
            // Looks at the last two words instead of the first "to", so a label may contain that
            // word: "pinch Back to top to 3" has the label "Back to top" and the scale 3.
            if (t.size() >= 3 && t[t.size() - 2].is("to")) {
                auto s = number(t.back());
                if (!s || *s <= 0) return fail("pinch ... to needs a positive scale");
                c.x = *s;
                end = t.size() - 2;
            }
            c.text = join(t, 1, end);
            if (c.text.empty()) return fail("pinch needs a label");
        } else if (verb == "swipe") {
            c.kind = Kind::Swipe;
            if (t.size() != 2 || !(t[1].is("left") || t[1].is("right"))) return fail("swipe takes: swipe left|right");
            c.text = t[1].text;
        } else if (verb == "rotate") {
            c.kind = Kind::Rotate;
            if (t.size() != 2 || !(t[1].is("portrait") || t[1].is("upside-down") || t[1].is("landscape-left") ||
                                   t[1].is("landscape-right")))
                return fail("rotate takes: rotate portrait|upside-down|landscape-left|landscape-right");
            c.text = t[1].text;
        } else if (verb == "home") {
            c.kind = Kind::Home;
            if (t.size() != 1) return fail("home takes no arguments");
        } else if (verb == "open") {
            c.kind = Kind::OpenNotification;
            if (t.size() != 2 || !t[1].is("notification")) return fail("open takes: open notification");
        } else if (verb == "wait") {
            c.kind = Kind::WaitIdle;
            if (t.size() != 2 || !t[1].is("idle")) return fail("wait takes: wait idle");
        } else if (verb == "advance") {
            c.kind = Kind::Advance;
            auto s = t.size() == 2 ? number(t[1]) : std::nullopt;
            // The most that one command can advance is 31536000 seconds, which is 365 days.
            if (!s || *s < 0 || *s > 86400 * 365.0) return fail("advance needs a number of seconds (0 or more)");
            c.x = *s;
        } else if (verb == "clock") {
            c.kind = Kind::Clock;
            if (t.size() < 2 || t.size() > 3) return fail("clock takes: clock YYYY-MM-DDTHH:MM:SS [ZONE]");
            c.text = t[1].text;
            c.target = t.size() == 3 ? t[2].text : "UTC";
            // The zone has to be known before the time can be read, as the same wall-clock text is
            // a different moment in each zone.
            auto zone = TimeZone::named(c.target);
            if (!zone) return fail("clock: unknown time zone \"" + c.target + "\"");
            auto at = wallClock(c.text, *zone);
            if (!at) return fail("clock: \"" + c.text + "\" is no time of " + c.target + " (YYYY-MM-DDTHH:MM:SS)");
            // Stored in seconds since 1970: 09:00 in a zone two hours ahead of UTC is kept as
            // 07:00 UTC.
            c.x = *at;
        } else if (verb == "snapshot") {
            c.kind = Kind::Snapshot;
            c.text = join(t, 1, t.size());
            if (!isSafeName(c.text)) return fail("snapshot needs a file name without folders");
        } else if (verb == "expect") {
            c.kind = Kind::ExpectText;
            std::size_t at = 1;
            // "no" moves the place of the next word from 1 to 2, so the code below serves both
            // forms.
            if (t.size() > 1 && t[1].is("no")) {
                c.negated = true;
                ++at;
            }
            if (t.size() > at && t[at].is("page")) c.kind = Kind::ExpectPage;
            else if (t.size() <= at || !t[at].is("text")) return fail("expect takes: expect [no] text TEXT or expect [no] page URL");
            c.text = join(t, at + 1, t.size());
            if (c.text.empty()) return fail(c.kind == Kind::ExpectPage ? "expect page needs the URL" : "expect text needs the text");
        } else if (verb == "request") {
            c.kind = Kind::Request;
            if (t.size() != 3) return fail("request takes: request METHOD URL");
            c.text = t[1].text;
            c.target = t[2].text;
        } else {
            return fail("unknown command \"" + t[0].text + "\"");
        }
        scenario.commands_.push_back(std::move(c));
    }
    return scenario;
}

std::optional<Scenario> Scenario::load(const std::string& path, std::string* error) {
    std::error_code ec;
    // Checked first because on some systems a folder opens as a stream and then reads as empty,
    // which would pass for a scenario without commands.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = "\"" + path + "\" is a folder, not a scenario file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read the scenario file \"" + path + "\"";
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return parse(s.str(), error);
}

}  // namespace os
