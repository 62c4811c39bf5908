/*
 * Turns a message into HTML by sending the whole string through a fixed chain of replacements.
 * Rules compiles the patterns once, ReplaceAll runs one of them over the text, and
 * ReferenceIb2Html sets the order. That order is part of the result, because each step reads the
 * HTML and placeholders left by the steps before it. Moving a rule can change the output even when
 * the rule itself stays the same.
 */
#include "tests/markup/converter/ReferenceConverter.h"

#include <cctype>
#include <memory>
#include <re2/re2.h>
#include <vector>

namespace {

// RE2 folds case for all of Unicode ("k" would match the Kelvin sign), while
// the rules fold ASCII letters only; so matching is case-sensitive and every
// letter is written as a class of its two cases.
std::string Ci(const std::string& word) {
    // "tp" becomes "[tT][pP]". Other characters are copied without escaping, so a word must not
    // hold any that mean something in a pattern.
    std::string out;
    for (char c : word) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            out += '[';
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

// The RE2 object is held by pointer because it cannot be copied. A bad pattern throws with its
// text and RE2's message, instead of leaving a rule that never matches.
std::unique_ptr<RE2> Compile(const std::string& pattern) {
    RE2::Options options;
    options.set_encoding(RE2::Options::EncodingUTF8);
    options.set_case_sensitive(true);
    // Lets "." match a line feed as well, so that a [no] or [#] body can run over several lines.
    options.set_dot_nl(true);
    // Keeps "*?" as short as possible. With the longest match, "[#]a[/#]b[#]c[/#]" would be one
    // block and the "b" would be lost.
    options.set_longest_match(false);
    options.set_log_errors(true);
    auto re = std::make_unique<RE2>(pattern, options);
    if (!re->ok()) {
        throw std::runtime_error("bad reference pattern " + pattern + ": " + re->error());
    }
    return re;
}

// "$" followed by decimal digits is the group's text; any other "$" stays.
void Expand(std::string& out, const std::string& replacement,
            const std::vector<re2::StringPiece>& groups) {
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        if (replacement[i] == '$' && i + 1 < replacement.size() &&
            std::isdigit(static_cast<unsigned char>(replacement[i + 1]))) {
            std::size_t n = 0;
            while (i + 1 < replacement.size() &&
                   std::isdigit(static_cast<unsigned char>(replacement[i + 1]))) {
                // All the digits that follow are read, so "$10" means group 10 and not group 1
                // followed by "0".
                n = n * 10 + static_cast<std::size_t>(replacement[++i] - '0');
            }
            // A group that took no part in the match has a null pointer. Like a number beyond the
            // last group, it adds nothing.
            if (n < groups.size() && groups[n].data() != nullptr) {
                out.append(groups[n].data(), groups[n].size());
            }
        } else {
            out += replacement[i];
        }
    }
}

struct Rule {
    std::unique_ptr<RE2> re;
    std::string replacement;
    // When false, the replacement is copied byte for byte and a "$" in it has no meaning.
    bool expand;
};

Rule MakeRule(const std::string& pattern, const std::string& replacement, bool expand = false) {
    return {Compile(pattern), replacement, expand};
}

// Every match from left to right, each search starting where the previous
// match ended.
std::string ReplaceAll(const Rule& rule, const std::string& text) {
    std::vector<re2::StringPiece> groups(1 + rule.re->NumberOfCapturingGroups());
    std::string out;
    std::size_t pos = 0;
    // The whole text is passed with a start position, not a shortened copy, so "^" in autoLink
    // still means the start of the message and not the end of the previous match.
    while (pos <= text.size() && rule.re->Match(text, pos, text.size(), RE2::UNANCHORED,
                                                groups.data(), static_cast<int>(groups.size()))) {
        // The groups point into the text, so the difference between the pointers is the offset.
        // The text must stay unchanged while they are in use.
        const std::size_t start = groups[0].data() - text.data();
        const std::size_t end = start + groups[0].size();
        out.append(text, pos, start - pos);
        if (rule.expand) {
            Expand(out, rule.replacement, groups);
        } else {
            out += rule.replacement;
        }
        if (end == start) {  // none of the rules matches empty text; guard anyway
            if (end < text.size()) {
                out += text[end];
            }
            pos = end + 1;
        } else {
            pos = end;
        }
    }
    if (pos < text.size()) {
        out.append(text, pos, std::string::npos);
    }
    return out;
}

bool Matches(const Rule& rule, const std::string& text) {
    return RE2::PartialMatch(text, *rule.re);
}

// The searched text must not be empty, because the position would then never move on and the loop
// would not end.
std::string ReplacePlain(const std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, pos)) {
        out.append(text, pos, at - pos).append(to);
        pos = at + from.size();
    }
    out.append(text, pos, std::string::npos);
    return out;
}

struct Rules {
    // The four characters are tested one by one, not as the word "amp;". "&bcde" becomes
    // "&amp;bcde", while "&abcd" stays because of its "a", and so does an ampersand with fewer
    // than four characters after it.
    Rule ampersand = MakeRule("&([^aA][^mM][^pP][^;])", "&amp;$1", true);
    Rule moderation = MakeRule("#" + Ci("moderation mode"), "");
    Rule lt = MakeRule("<", "&lt;");
    Rule gt = MakeRule(">", "&gt;");
    Rule autoLink = MakeRule(
        "(^|\\n|[^\">=\\]])(" + Ci("ht") + "|" + Ci("f") + ")(" + Ci("tp") + ":\\/\\/[^\\s\\n]+)",
        "$1<a target=_blank href=\"$2$3\">$2$3</a>", true);
    Rule noBlock = MakeRule("\\[" + Ci("no") + "\\](.*?)\\[\\/" + Ci("no") + "\\]", "");
    Rule bracket = MakeRule("\\[", "&#91;");
    // Only asked for, never replaced. A single "[tab] [tab]" in the message turns on emptyCell for
    // each " [tab]" in it, including those after ordinary text.
    Rule emptyCellCondition = MakeRule("\\[" + Ci("tab") + "\\] \\[" + Ci("tab") + "\\]", "");
    Rule emptyCell = MakeRule(" \\[" + Ci("tab") + "\\]", "&nbsp;</td><td>");
    std::vector<Rule> tagsBeforeEmptyCells;
    std::vector<Rule> tagsAfterEmptyCells;

    Rules() {
        const auto tag = [](const std::string& name) { return "\\[" + Ci(name) + "\\]"; };
        const auto closing = [](const std::string& name) { return "\\[\\/" + Ci(name) + "\\]"; };
        const std::pair<std::string, std::string> simple[] = {
            {"\\[\\*\\]", "<li>"},
            {tag("hr"), "<hr width=100% size=1>"},
            {closing("list"), "</ul>"},
            {tag("list"), "<ul>"},
            {closing("b"), "</b>"},
            {tag("b"), "<b>"},
            {tag("i"), "<i>"},
            {closing("i"), "</i>"},
            {tag("u"), "<u>"},
            {closing("u"), "</u>"},
            {tag("s"), "<small>"},
            {closing("s"), "</small>"},
            {closing("c"), "</center>"},
            {tag("c"), "<center>"},
            {closing("center"), "</center>"},
            {tag("center"), "<center>"},
            {closing("sub"), "</sub>"},
            {tag("sub"), "<sub>"},
            {closing("sup"), "</sup>"},
            {tag("sup"), "<sup>"},
            {tag("table"),
             "<table cellpadding=\"3\" cellspacing=\"0\" bgcolor=\"#FFFFFF\" width=\"75%\" "
             "border=\"1\" bordercolor=\"#EEEEEE\"><tr class=lgf><td>"},
        };
        for (const auto& [pattern, html] : simple) {
            tagsBeforeEmptyCells.push_back(MakeRule(pattern, html));
        }
        const std::string box =
            "<table cellpadding=3 cellspacing=0 bgcolor=white width=75% "
            "border=1 bordercolor=#EEEEEE><tr><td class=lgf>";
        auto& after = tagsAfterEmptyCells;
        // Has to wait for emptyCell, which looks for "[tab]" itself. "[tab] [tab]" then ends as
        // "</td><td>&nbsp;</td><td>".
        after.push_back(MakeRule(tag("tab"), "</td><td>"));
        after.push_back(MakeRule(tag("tr"), "</td></tr><tr class=lgf><td>"));
        after.push_back(MakeRule(closing("table"), "</td></tr></table>"));
        // The address may not hold a "[". A [b] inside is already "<b>" and does no harm, but an
        // [img] is still in brackets here and keeps the pair from matching.
        after.push_back(MakeRule(tag("url") + "([^\\[]+?)" + closing("url"),
                                 "<a target=_blank href=\"$1\">$1</a>", true));
        after.push_back(MakeRule(tag("email") + "([^\\[]+?)" + closing("email"),
                                 "<a target=_blank href=\"mailto:$1\">$1</a>", true));
        after.push_back(MakeRule(tag("img") + "([^\\[]+?)" + closing("img"),
                                 "<img src=\"$1\" border=0>", true));
        after.push_back(MakeRule("\\[" + Ci("url") + "=([^\\]]+?)\\]", "<a href=\"$1\">", true));
        after.push_back(
            MakeRule("\\[" + Ci("email") + "=([^\\]]+?)\\]", "<a href=\"mailto:$1\">", true));
        // Must follow the [url] and [email] pairs above, which need their closing tag still in
        // place.
        after.push_back(MakeRule("\\[\\/((" + Ci("url") + ")|(" + Ci("email") + "))\\]", "</a>"));
        after.push_back(
            MakeRule("\\[" + Ci("color") + "=([^\\]]+?)\\]", "<font color=\"$1\">", true));
        after.push_back(
            MakeRule("\\[\\/((" + Ci("color") + ")|(" + Ci("size") + ")|(" + Ci("font") + "))\\]",
                     "</font>"));
        after.push_back(
            MakeRule("\\[" + Ci("size") + "=([^\\]]+?)\\]", "<font size=\"$1\">", true));
        after.push_back(
            MakeRule("\\[" + Ci("font") + "=([^\\]]+?)\\]", "<font face=\"$1\">", true));
        after.push_back(MakeRule(tag("code"), "<br> <br><font size=1><b>Код:</b></font>" + box));
        after.push_back(MakeRule("(" + tag("q") + ")|(" + tag("quote") + ")",
                                 "<br> <br><font size=1><b>Цитата:</b></font>" + box));
        // One rule closes all the boxes, so "[code]a[/quote]" also gives a complete table.
        after.push_back(
            MakeRule("(" + closing("q") + ")|(" + closing("quote") + ")|(" + closing("code") + ")",
                     "</td></tr></table>"));
        // Pairs do not overlap: three spaces become " &nbsp; ", the third one staying as it is.
        after.push_back(MakeRule("\\s\\s", " &nbsp;"));
    }
};

const Rules& TheRules() {
    static const Rules rules;
    return rules;
}

}  // namespace

std::string ReferenceIb2Html(const std::string& message, const std::string& imageServerBase) {
    const Rules& r = TheRules();
    // Goes first because later steps write "&lt;", "&nbsp;" and "&#91;" themselves, and their
    // ampersands could be escaped again.
    std::string s = ReplaceAll(r.ampersand, message);
    if (!Matches(r.moderation, s)) {
        s = ReplaceAll(r.lt, s);
        s = ReplaceAll(r.gt, s);
    }
    s = ReplaceAll(r.autoLink, s);
    // The break becomes a backslash and an "n" until the last step, so the rule for two
    // white-space characters does not take it for a pair. Auto-links come before this, as an
    // address ends at white space and would otherwise run on into the next line.
    s = ReplacePlain(s, "\r\n", "\\n");

    std::vector<re2::StringPiece> groups(2);
    // Each search starts at the beginning again, since a removed block can form a new one:
    // "[no[no][/no]][/no]" becomes "[no][/no]" and then nothing. The loop ends because each round
    // removes at least the two "[" of its tags and adds none.
    while (r.noBlock.re->Match(s, 0, s.size(), RE2::UNANCHORED, groups.data(), 2)) {
        const std::size_t start = groups[0].data() - s.data();
        const std::size_t end = start + groups[0].size();
        // Replacing "[" is enough to switch a tag off, as the tag rules all begin with it:
        // "[no][b][/no]" leaves "&#91;b]". The result is a copy, made before s, into which the
        // groups point, is assigned anew.
        const std::string inner =
            ReplaceAll(r.bracket, std::string(groups[1].data(), groups[1].size()));
        s = s.substr(0, start) + inner + s.substr(end);
    }

    for (const Rule& rule : r.tagsBeforeEmptyCells) {
        s = ReplaceAll(rule, s);
    }
    if (Matches(r.emptyCellCondition, s)) {
        s = ReplaceAll(r.emptyCell, s);
    }
    for (const Rule& rule : r.tagsAfterEmptyCells) {
        s = ReplaceAll(rule, s);
    }
    // Built on each call because the address of the image server is part of the replacement. A "$"
    // in that address is copied as it stands, since expand is false.
    s = ReplaceAll(MakeRule(":\\)", "<img src=" + imageServerBase + "/s/smile.gif>"), s);
    s = ReplaceAll(MakeRule(":\\(", "<img src=" + imageServerBase + "/s/sad.gif>"), s);
    // Runs while breaks are still placeholders, so those inside hidden text vanish with it and
    // leave no <br>.
    s = ReplaceAll(MakeRule("\\[#\\](.*?)\\[\\/#\\]", "", true), s);
    return ReplacePlain(s, "\\n", "<br>");
}
