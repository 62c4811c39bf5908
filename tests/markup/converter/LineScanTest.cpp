/*
 * Compares the line scanner with the converter's treatment of the same text. Annotate feeds a text
 * to LineScanner::Scan line by line, passing each returned state on to the next line, and writes
 * the roles out as readable text that the case table can spell in full. The tests after the table
 * look at the smile lookup, the carried state and very long lines. The last test leaves the
 * scanner aside and holds the tag and smile tables, which describe what is rendered, against the
 * real output of Ib2Html.
 */
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "markup/converter/LineScan.h"
#include "markup/converter/TagRules.h"
#include "markup/converter/TagSyntax.h"
#include "markup/converter/U_Ib2Html.h"

namespace {

using ib2html::LineScanner;

// The lines of text (separated by "\n") scanned one after another, each run of
// bytes with the same roles written as {role+role:text}, unmarked text as it
// stands.
std::string Annotate(const std::string& text, const LineScanner& scanner = LineScanner()) {
    // The index is the number of the role's bit, so the names must stand in the order of the bits.
    // A new role needs its name at the same index: a missing one would be a null pointer, from
    // which std::string cannot be built.
    static const char* const kNames[ib2html::kMarkupRoleBits] = {
        "tag", "value", "link", "smile", "literal", "hidden", "unclosed"};
    std::string out;
    int state = ib2html::kFirstLineState;
    std::vector<std::uint16_t> roles;
    std::size_t lineStart = 0;
    while (true) {
        // On the last line find gives npos, which min cuts down to the end of the text.
        const std::size_t lineEnd = std::min(text.find('\n', lineStart), text.size());
        const std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        state = scanner.Scan(line, state, roles);
        EXPECT_EQ(roles.size(), line.size());
        for (std::size_t i = 0; i < line.size();) {
            std::size_t j = i;
            // A run ends where the set of roles changes, not where a tag ends. Neighbouring tags
            // therefore share one pair of braces, as in "{tag:[tr][*][hr][/table]}".
            while (j < line.size() && roles[j] == roles[i]) {
                ++j;
            }
            if (roles[i] == 0) {
                out.append(line.substr(i, j - i));
            } else {
                std::string names;
                for (int bit = 0; bit < ib2html::kMarkupRoleBits; ++bit) {
                    if (roles[i] & (1u << bit)) {
                        // Names are joined in bit order, so an expected text has to say
                        // "value+link", not "link+value".
                        names += (names.empty() ? "" : "+") + std::string(kNames[bit]);
                    }
                }
                out += "{" + names + ":" + std::string(line.substr(i, j - i)) + "}";
            }
            i = j;
        }
        // Leaving here, after the scan, means that a text ending in "\n" has one more, empty line
        // scanned: "a\n" gives the lines "a" and "".
        if (lineEnd == text.size()) {
            return out;
        }
        out += '\n';
        lineStart = lineEnd + 1;
    }
}

struct ScanCase {
    const char* name;
    const char* text;
    const char* expected;
};

// GoogleTest finds this overload by its argument type and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const ScanCase& c, std::ostream* out) {
    *out << c.name;
}

// Expected texts are exact. With "[size=3 big" only the opening "[size=" gets the unclosed role,
// and the would-be value "3 big" stays unmarked.
const ScanCase kCases[] = {
    {"nominal: simple tags in any letter case", "[b]bold[/b] and [I]x[/i]",
     "{tag:[b]}bold{tag:[/b]} and {tag:[I]}x{tag:[/i]}"},
    {"nominal: table and list tags", "[table]a[tab]b[tr][*][hr][/table]",
     "{tag:[table]}a{tag:[tab]}b{tag:[tr][*][hr][/table]}"},
    {"robustness: bracket text the converter leaves as typed",
     "[list=1] [br] [foo] [ b] [b [/no] [/#] [/img]",
     "[list=1] [br] [foo] [ b] [b [/no] [/#] [/img]"},
    {"nominal: a value", "[color=#FF0000]red[/color]",
     "{tag:[color=}{value:#FF0000}{tag:]}red{tag:[/color]}"},
    {"nominal: a link's address is a value and a link", "[url=ftp://x]site[/url]",
     "{tag:[url=}{value+link:ftp://x}{tag:]}site{tag:[/url]}"},
    {"robustness: an empty value stays text", "[url=]x[/url]", "[url=]x{tag:[/url]}"},
    {"edge: a value without its \"]\" on the line", "[size=3 big", "{unclosed:[size=}3 big"},
    {"nominal: enclosed address and picture", "[url]http://a.b/c[/url] [img]p.gif[/img]",
     "{tag:[url]}{link:http://a.b/c}{tag:[/url]} {tag:[img]}{value:p.gif}{tag:[/img]}"},
    {"nominal: an e-mail address", "[email]a@b.c[/email] [email=a@b.c]me[/email]",
     "{tag:[email]}{link:a@b.c}{tag:[/email]} {tag:[email=}{value+link:a@b.c}{tag:]}me"
     "{tag:[/email]}"},
    {"nominal: tags converted before the pairing may stand inside", "[url][b]x[/b][/url]",
     "{tag:[url]}{tag+link:[b]}{link:x}{tag+link:[/b]}{tag:[/url]}"},
    {"edge: a picture inside a link leaves the link's opening as text",
     "[url][img]p.gif[/img][/url]", "{unclosed:[url]}{tag:[img]}{value:p.gif}{tag:[/img][/url]}"},
    {"edge: an enclosing tag without its end", "[img]p.gif and more",
     "{unclosed:[img]}p.gif and more"},
    {"robustness: nothing enclosed", "[url][/url]", "[url]{tag:[/url]}"},
    {"nominal: auto-links http and ftp, not https", "see ftp://x/y, https://z and HTTP://w",
     "see {link:ftp://x/y,} https://z and {link:HTTP://w}"},
    {"edge: no auto-link right after \"]\", \"=\" or a quote",
     "[b]ftp://x[/b] a=http://y \"ftp://z", "{tag:[b]}ftp://x{tag:[/b]} a=http://y \"ftp://z"},
    {"edge: an address takes the tags up to the next space along", "[b] ftp://x[/b] y",
     "{tag:[b]} {link:ftp://x}{tag+link:[/b]} y"},
    {"edge: \">\" is escaped before the auto-links, so it does not block one", "a>ftp://x",
     "a>{link:ftp://x}"},
    {"nominal: the built-in smiles", ":) and :( but not :-)",
     "{smile::)} and {smile::(} but not :-)"},
    {"nominal: a [no] body shows tags literally, links and built-in smiles still work",
     "[no][b]x :) ftp://z [/no] [b]",
     "{tag:[no]}{literal:[b]x }{smile+literal::)}{literal: }{link+literal:ftp://z}"
     "{literal: }{tag:[/no]} {tag:[b]}"},
    {"nominal: a [no] body over lines", "[no]a\n[b]b[/no]c[b]",
     "{tag:[no]}{literal:a}\n{literal:[b]b}{tag:[/no]}c{tag:[b]}"},
    {"nominal: a code box body is literal, its tags are still rendered", "[code]x [b]y\nz[/code] w",
     "{tag:[code]}{literal:x }{tag+literal:[b]}{literal:y}\n"
     "{literal:z}{tag:[/code]} w"},
    {"edge: one closing closes either box, the innermost first", "[code]a[quote]b[/code]c[/quote]d",
     "{tag:[code]}{literal:a}{tag:[quote]}b{tag:[/code]}{literal:c}{tag:[/quote]}d"},
    {"robustness: a closing without a box is still rendered", "[/quote]a", "{tag:[/quote]}a"},
    {"nominal: hidden text over lines", "[#]gone [b]x\n[/b][/#]shown",
     "{tag:[#]}{hidden:gone }{tag+hidden:[b]}{hidden:x}\n{tag+hidden:[/b]}{tag:[/#]}shown"},
    {"nominal: Cyrillic text between tags", "[b]привет[/b] мир", "{tag:[b]}привет{tag:[/b]} мир"},
};

class LineScanCases : public ::testing::TestWithParam<ScanCase> {};

TEST_P(LineScanCases, MarksEachPartAsTheConverterTreatsIt) {
    EXPECT_EQ(Annotate(GetParam().text), GetParam().expected) << GetParam().name;
}

// GoogleTest accepts only letters, digits and underscores in these names, while the case names
// hold spaces and colons. So the index is used here, and the test prints the readable name when it
// fails.
std::string CaseName(const ::testing::TestParamInfo<ScanCase>& param) {
    return "case" + std::to_string(param.index);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineScanCases, ::testing::ValuesIn(kCases), CaseName);

TEST(LineScan, MarksSmileCodesOfTheMapOutsideLiteralBodies) {
    // The lookup gets the name without its colons. It knows "cat" alone, so ":dog:" has to stay
    // text, and "a:cat:b" shows that no spaces are needed around a code.
    const LineScanner scanner([](std::string_view name) { return name == "cat"; });
    EXPECT_EQ(Annotate(":cat: :dog: a:cat:b", scanner), "{smile::cat:} :dog: a{smile::cat:}b");
    // In a [no] body the picture's tags would be shown as text.
    EXPECT_EQ(Annotate("[no]:cat:[/no]", scanner), "{tag:[no]}{literal::cat:}{tag:[/no]}");
}

// A line's state is all a later line needs: scanning it again from the state
// returned gives the same roles, and text without bodies leaves the state.
TEST(LineScan, StateCarriesWhatALineLeftOpen) {
    const LineScanner scanner;
    std::vector<std::uint16_t> roles;
    const int plain = scanner.Scan("[b]plain[/b]", ib2html::kFirstLineState, roles);
    EXPECT_EQ(plain, ib2html::kFirstLineState);
    // A state of -1 must act like the start state: plain text scanned from it ends in
    // kFirstLineState.
    EXPECT_EQ(scanner.Scan("x", -1, roles), ib2html::kFirstLineState);

    int state = scanner.Scan("[#][quote][code][no]", ib2html::kFirstLineState, roles);
    EXPECT_NE(state, ib2html::kFirstLineState);
    // "body" opens and closes nothing, so the state has to come back unchanged.
    EXPECT_EQ(scanner.Scan("body", state, roles), state);
    // One entry for each of the four bytes of "body". The code box and the [no] body share the
    // literal role, and the open [#] adds the hidden one.
    EXPECT_EQ(roles, std::vector<std::uint16_t>(4, ib2html::kLiteralRole | ib2html::kHiddenRole));
    // [/no] comes first because the converter shows tags in a [no] body as text. [/code] and [/q]
    // then close one box each, although the boxes were opened by [quote] and [code].
    state = scanner.Scan("[/no][/#][/code][/q]", state, roles);
    EXPECT_EQ(state, ib2html::kFirstLineState);

    // Boxes deeper than the state can tell apart still open and close.
    std::string deep;
    for (int i = 0; i < 40; ++i) {
        deep += "[code]";
    }
    state = scanner.Scan(deep, ib2html::kFirstLineState, roles);
    // The state has to stay positive however deep the boxes go, as a negative one would be taken
    // for a fresh start.
    EXPECT_GT(state, 0);
    std::string closing;
    for (int i = 0; i < 40; ++i) {
        closing += "[/code]";
    }
    // As many closings as openings must lead back to the start state, so depth that the state
    // cannot record must not leave a box open.
    EXPECT_EQ(scanner.Scan(closing, state, roles), ib2html::kFirstLineState);
}

// Lines a user can paste that would drive a naive scan into quadratic time;
// only the result is checked here, bench/ shows the time.
TEST(LineScan, HostileLinesScanWhole) {
    const LineScanner scanner;
    std::vector<std::uint16_t> roles;
    const auto repeat = [](const std::string& piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += piece;
        }
        return text;
    };
    const std::string values = repeat("[color=", 100000);
    // 700,000 bytes without a single "]": each opener is unclosed, and none of them leaves
    // anything open for the next line.
    EXPECT_EQ(scanner.Scan(values, ib2html::kFirstLineState, roles), ib2html::kFirstLineState);
    EXPECT_EQ(roles.size(), values.size());
    EXPECT_EQ(roles[0], ib2html::kUnclosedRole);
    EXPECT_EQ(roles[values.size() - 1], ib2html::kUnclosedRole);

    // Every value tag but the last finds the one "]" at the end of the line.
    const std::string closed = values + "]";
    scanner.Scan(closed, ib2html::kFirstLineState, roles);
    EXPECT_EQ(roles[0], ib2html::kTagRole);
    // "[color=" takes bytes 0 to 6, so byte 7 is the first of the value. It is the "[" of the
    // second opener, which shows that a value may hold brackets up to the "]".
    EXPECT_EQ(roles[7], ib2html::kValueRole);
    EXPECT_EQ(roles[closed.size() - 1], ib2html::kTagRole);

    const std::string enclosing = repeat("[url][b]", 100000);
    scanner.Scan(enclosing, ib2html::kFirstLineState, roles);
    EXPECT_EQ(roles[0], ib2html::kUnclosedRole);
    // Byte 5 is the "[" of the first [b], just after the five bytes of "[url]". The missing [/url]
    // must not cost the simple tag its role.
    EXPECT_EQ(roles[5], ib2html::kTagRole);
}

// The description is what the converter does: every tag it names is rendered
// in its shape, what it names as link or picture becomes one, and bracket
// text it does not name stays as typed.
TEST(TagSyntax, TellsWhatTheConverterRenders) {
    using ib2html::TagContent;
    using ib2html::TagShape;
    // The entry is taken by reference because RenderedTagAt is compared below by address. A copy
    // would have an address of its own and fail.
    for (const ib2html::TagSyntax& t : ib2html::RenderedTags()) {
        const std::string tag(t.tag);
        SCOPED_TRACE(tag);
        std::string message;
        // Each shape gets the shortest message that makes the converter render it, with "v"
        // standing for the content. The checks on href and src below look for this "v".
        switch (t.shape) {
            case TagShape::kWhole:
                message = "a" + tag + "b";
                break;
            case TagShape::kValue:
                message = tag + "v]b";
                break;
            case TagShape::kEnclosing:
            case TagShape::kBody:
                message = tag + "v" + std::string(t.closing);
                break;
        }
        const std::string html = Ib2Html(message, "http://img.test");
        EXPECT_EQ(html.find(tag), std::string::npos) << html;
        // Searching for the first "[" skips the "a" in front of a whole tag, so the lookup starts
        // on the tag itself.
        EXPECT_EQ(ib2html::RenderedTagAt(message, message.find('[')), &t);
        if (t.shape == TagShape::kBody) {
            EXPECT_EQ(html.find(std::string(t.closing)), std::string::npos) << html;
            // Without its closing a body tag does nothing: the opening and the "v" come back as
            // typed.
            EXPECT_EQ(Ib2Html(tag + "v", "http://img.test"), tag + "v") << "needs its closing";
        }
        if (t.content == TagContent::kAddress) {
            EXPECT_NE(html.find("href=\"v\""), std::string::npos) << html;
        } else if (t.content == TagContent::kMailAddress) {
            EXPECT_NE(html.find("href=\"mailto:v\""), std::string::npos) << html;
        } else if (t.content == TagContent::kPicture) {
            EXPECT_NE(html.find("src=\"v\""), std::string::npos) << html;
        }
    }
    // [/no], [/#] and [/img] mean something only together with their openings, and "[bold]" shows
    // that a beginning like "[b" is not enough for a match.
    for (const char* text : {"[br]", "[list=1]", "[/no]", "[/#]", "[/img]", "[bold]"}) {
        EXPECT_EQ(ib2html::RenderedTagAt(text, 0), nullptr) << text;
        EXPECT_EQ(Ib2Html(text, "http://img.test"), text);
    }
    for (const ib2html::BuiltInSmile& smile : ib2html::kBuiltInSmiles) {
        // The picture's path is put straight after the server's address with nothing between them,
        // so it has to bring its own leading slash.
        EXPECT_EQ(Ib2Html(smile.code, "http://img.test"),
                  "<img src=http://img.test" + std::string(smile.picture) + ">")
            << smile.code;
    }
}

}  // namespace
