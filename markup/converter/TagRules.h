#pragma once

#include <string_view>

// The fixed texts of the tag rules, shared by the rule-by-rule passes and the
// fused scan so that both write exactly the same HTML.
namespace ib2html {

inline constexpr std::string_view kTableOpen =
    "<table cellpadding=\"3\" cellspacing=\"0\" bgcolor=\"#FFFFFF\" width=\"75%\" border=\"1\" "
    "bordercolor=\"#EEEEEE\"><tr class=lgf><td>";
inline constexpr std::string_view kEmptyCell = "&nbsp;</td><td>";
inline constexpr std::string_view kCell = "</td><td>";
inline constexpr std::string_view kRow = "</td></tr><tr class=lgf><td>";
inline constexpr std::string_view kTableClose = "</td></tr></table>";
inline constexpr std::string_view kCodeOpen =
    "<br> <br><font size=1><b>Код:</b></font><table cellpadding=3 cellspacing=0 bgcolor=white "
    "width=75% border=1 bordercolor=#EEEEEE><tr><td class=lgf>";
inline constexpr std::string_view kQuoteOpen =
    "<br> <br><font size=1><b>Цитата:</b></font><table cellpadding=3 cellspacing=0 "
    "bgcolor=white width=75% border=1 bordercolor=#EEEEEE><tr><td class=lgf>";
inline constexpr std::string_view kBoxClose = "</td></tr></table>";
inline constexpr std::string_view kSpacePair = " &nbsp;";

// Tags that the passes and the fused scan both look for.
inline constexpr std::string_view kCellTag = "[tab]";
inline constexpr std::string_view kEmptyCellTags = "[tab] [tab]";  // the empty-cell condition
inline constexpr std::string_view kSpacedCellTag = " [tab]";
inline constexpr std::string_view kCodeTag = "[code]";
inline constexpr std::string_view kHiddenOpenTag = "[#]";
inline constexpr std::string_view kHiddenCloseTag = "[/#]";
inline constexpr std::string_view kNoOpenTag = "[no]";
inline constexpr std::string_view kNoCloseTag = "[/no]";

// A tag replaced where it stands, paired or not.
struct LiteralTag {
    std::string_view tag;  // lower case
    std::string_view html;
};

// The tags replaced first, in their order: formatting, lists and the table's opening.
inline constexpr LiteralTag kSimpleTags[] = {
    {"[*]", "<li>"},
    {"[hr]", "<hr width=100% size=1>"},
    {"[/list]", "</ul>"},
    {"[list]", "<ul>"},
    {"[/b]", "</b>"},
    {"[b]", "<b>"},
    {"[i]", "<i>"},
    {"[/i]", "</i>"},
    {"[u]", "<u>"},
    {"[/u]", "</u>"},
    {"[s]", "<small>"},
    {"[/s]", "</small>"},
    {"[/c]", "</center>"},
    {"[c]", "<center>"},
    {"[/center]", "</center>"},
    {"[center]", "<center>"},
    {"[/sub]", "</sub>"},
    {"[sub]", "<sub>"},
    {"[/sup]", "</sup>"},
    {"[sup]", "<sup>"},
    {"[table]", kTableOpen},
};

// The row and the table's end, replaced after the cells.
inline constexpr LiteralTag kRowTag = {"[tr]", kRow};
inline constexpr LiteralTag kTableCloseTag = {"[/table]", kTableClose};

// Links and pictures with the address between the tags: an opening tag, text
// without "[", the closing tag; the text goes into the HTML once or twice.
struct PairTag {
    std::string_view open;
    std::string_view close;
    std::string_view before;  // then the text
    std::string_view middle;  // then the text again, when twice
    std::string_view after;
    bool twice;
};

inline constexpr PairTag kPairTags[] = {
    {"[url]", "[/url]", "<a target=_blank href=\"", "\">", "</a>", true},
    {"[email]", "[/email]", "<a target=_blank href=\"mailto:", "\">", "</a>", true},
    {"[img]", "[/img]", "<img src=\"", "", "\" border=0>", false},
};

// Opening tags with a value up to the next "]"; their closings are plain
// tags (kLinkCloseTags, kFontCloseTags).
struct ValueTag {
    std::string_view open;
    std::string_view before;  // then the value
    std::string_view after;
};

inline constexpr ValueTag kUrlValue = {"[url=", "<a href=\"", "\">"};
inline constexpr ValueTag kEmailValue = {"[email=", "<a href=\"mailto:", "\">"};
inline constexpr ValueTag kColorValue = {"[color=", "<font color=\"", "\">"};
inline constexpr ValueTag kSizeValue = {"[size=", "<font size=\"", "\">"};
inline constexpr ValueTag kFontValue = {"[font=", "<font face=\"", "\">"};
inline constexpr const ValueTag* kValueTags[] = {&kUrlValue, &kEmailValue, &kColorValue,
                                                 &kSizeValue, &kFontValue};

// The smiles the converter itself shows as pictures, in the order it
// replaces them; the picture is a path on the image server.
struct BuiltInSmile {
    std::string_view code;
    std::string_view picture;
};
inline constexpr BuiltInSmile kBuiltInSmiles[] = {{":)", "/s/smile.gif"}, {":(", "/s/sad.gif"}};

inline constexpr std::string_view kLinkCloseTags[] = {"[/url]", "[/email]"};
inline constexpr std::string_view kFontCloseTags[] = {"[/color]", "[/size]", "[/font]"};
inline constexpr std::string_view kQuoteOpenTags[] = {"[q]", "[quote]"};
inline constexpr std::string_view kBoxCloseTags[] = {"[/q]", "[/quote]", "[/code]"};

}  // namespace ib2html
