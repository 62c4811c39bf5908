#include "markup/converter/FusedTags.h"

#include <array>
#include <vector>

#include "markup/converter/ByteSearch.h"
#include "markup/converter/Ib2HtmlStages.h"
#include "markup/converter/MarkupText.h"
#include "markup/converter/TagRules.h"

namespace ib2html {

namespace {

enum class TagKind {
    kText,     // no rule starts here
    kSimple,   // kSimpleTags, kRowTag, kTableCloseTag: HTML where it stands
    kCell,     // [tab], with the empty-cell rule
    kLate,     // link and font closings: HTML where it stands, but after the pairs
    kBox,      // code and quote boxes: the same
    kPair,     // kPairTags
    kValue,    // kValueTags
    kHidden,   // the opening of hidden text
    kNoBlock,  // an opening [no]
};

struct TagEntry {
    std::string_view tag;  // lower case
    TagKind kind;
    std::string_view html;
    const PairTag* pair = nullptr;
    const ValueTag* value = nullptr;
};

struct Tag {
    TagKind kind = TagKind::kText;
    const TagEntry* entry = nullptr;
};

unsigned char Lower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c | 0x20) : c;
}

// Every tag that the scan decides on, filed under its character after "[".
class TagTable {
public:
    TagTable() {
        for (const LiteralTag& t : kSimpleTags) {
            Add({t.tag, TagKind::kSimple, t.html});
        }
        Add({kCellTag, TagKind::kCell, kCell});
        Add({kRowTag.tag, TagKind::kSimple, kRowTag.html});
        Add({kTableCloseTag.tag, TagKind::kSimple, kTableCloseTag.html});
        for (const PairTag& p : kPairTags) {
            Add({p.open, TagKind::kPair, {}, &p});
        }
        for (const ValueTag* v : kValueTags) {
            Add({v->open, TagKind::kValue, {}, nullptr, v});
        }
        for (std::string_view t : kLinkCloseTags) {
            Add({t, TagKind::kLate, "</a>"});
        }
        for (std::string_view t : kFontCloseTags) {
            Add({t, TagKind::kLate, "</font>"});
        }
        Add({kCodeTag, TagKind::kBox, kCodeOpen});
        for (std::string_view t : kQuoteOpenTags) {
            Add({t, TagKind::kBox, kQuoteOpen});
        }
        for (std::string_view t : kBoxCloseTags) {
            Add({t, TagKind::kBox, kBoxClose});
        }
        Add({kHiddenOpenTag, TagKind::kHidden, {}});
        Add({kNoOpenTag, TagKind::kNoBlock, {}});
    }

    // What the "[" at pos begins. No tag is the beginning of another, so the
    // first one that matches is the only one.
    Tag At(std::string_view text, std::size_t pos) const {
        if (pos + 2 >= text.size()) {
            return {};
        }
        for (const TagEntry& e : byStart_[Start(text, pos)]) {
            if (MatchesAt(text, pos, e.tag)) {
                return {e.kind, &e};
            }
        }
        return {};
    }

private:
    // Tags are filed under their character after "[", and closing tags,
    // which all begin with "[/", under the character after that.
    static std::size_t Start(std::string_view text, std::size_t pos) {
        const unsigned char first = Lower(static_cast<unsigned char>(text[pos + 1]));
        return first == '/' ? 256 + Lower(static_cast<unsigned char>(text[pos + 2])) : first;
    }

    void Add(const TagEntry& e) { byStart_[Start(e.tag, 0)].push_back(e); }

    std::array<std::vector<TagEntry>, 512> byStart_;
};

const TagTable& Tags() {
    static const TagTable table;
    return table;
}

// The whitespace pairs, the built-in smiles and the line breaks act on two
// characters: the first from one set, the second from the other.
const ByteSet kTextFirst = {' ', '\t', '\n', '\r', '\f', ':', '\\'};
const ByteSet kTextSecond = {' ', '\t', '\n', '\r', '\f', ')', '(', 'n'};

class TagScan {
public:
    TagScan(std::string_view text, std::string_view imageServerBase, TagScanInput input,
            std::string& out)
        : text_(text), imageServerBase_(imageServerBase), out_(out), input_(input) {
        if (input == TagScanInput::kBoxTagsLeft) {
            lookAheadFrom_ = kNone;  // nothing left that could interact
        }
        // The sad smile's rule runs over the smile's HTML, and DecodeLineBreaks
        // over both; neither can reach across their edges ("<" first, ">" last).
        const std::string base(imageServerBase);
        sadHtml_ = DecodeLineBreaks("<img src=" + base + "/s/sad.gif>");
        smileHtml_ = "<img src=" + base + "/s/smile.gif>";
        for (std::size_t at = smileHtml_.find(":("); at != std::string::npos;
             at = smileHtml_.find(":(", at + sadHtml_.size())) {
            smileHtml_.replace(at, 2, sadHtml_);
        }
        smileHtml_ = DecodeLineBreaks(std::move(smileHtml_));
        hidden_ = imageServerBase.find(kHiddenOpenTag) != std::string_view::npos;
    }

    TagScanResult Run() {
        out_.reserve(text_.size() + text_.size() / 4 + 256);
        const TagScanOutcome outcome = Scan(0);
        return {outcome, hidden_};
    }

private:
    // Converts the text from start on (or only decides, when dry), and says
    // whether it could.
    TagScanOutcome Scan(std::size_t start) {
        std::size_t pending = start;  // text from here on is not yet written
        std::size_t at = FindByte(text_, start, '[');
        while (at != kNone) {
            if (LooksAheadAt(at)) {
                // A text that grows many times over is first scanned to its
                // end without writing, so that a tag near the end that makes
                // the rules interact does not throw away a great deal of HTML.
                TagScan dry(text_, imageServerBase_, input_, out_);
                dry.dry_ = true;
                dry.lookAheadFrom_ = kNone;
                const TagScanOutcome rest = dry.Scan(at);
                if (rest != TagScanOutcome::kConverted) {
                    return rest;
                }
            }
            const Tag tag = Kind(at);
            std::size_t next = at + 1;  // where the text goes on after this "["
            switch (tag.kind) {
                case TagKind::kSimple:
                case TagKind::kLate:
                case TagKind::kBox:
                    WriteText(pending, at);
                    Append(tag.entry->html, at);
                    pending = next = at + tag.entry->tag.size();
                    break;
                case TagKind::kCell:
                    pending = next = WriteCell(pending, at);
                    break;
                case TagKind::kPair: {
                    const std::size_t end = WritePair(pending, at, *tag.entry->pair);
                    if (end == kNone) {
                        return TagScanOutcome::kInteracts;
                    }
                    if (end != at) {
                        pending = next = end;
                    }
                    break;
                }
                case TagKind::kValue: {
                    const std::size_t end = WriteValue(pending, at, *tag.entry->value);
                    if (end == kNone) {
                        return TagScanOutcome::kInteracts;
                    }
                    if (end != at) {
                        pending = next = end;
                    }
                    break;
                }
                case TagKind::kHidden:
                    hidden_ = true;
                    break;
                case TagKind::kNoBlock:
                    if (input_ == TagScanInput::kEncoded &&
                        HasNoBlockClose(at + kNoOpenTag.size())) {
                        return TagScanOutcome::kNeedsNoBlocks;
                    }
                    break;
                case TagKind::kText:
                    break;
            }
            at = FindByte(text_, next, '[');
        }
        WriteText(pending, text_.size());
        return TagScanOutcome::kConverted;
    }

    // Looking ahead pays once the HTML is a megabyte and four times the text
    // read; it is done once.
    bool LooksAheadAt(std::size_t at) {
        if (out_.size() < lookAheadFrom_ || out_.size() / 4 < at) {
            return false;
        }
        lookAheadFrom_ = kNone;
        return true;
    }

    // What the "[" at at begins, for the tags that this scan converts.
    Tag Kind(std::size_t at) const {
        const Tag tag = Tags().At(text_, at);
        if (input_ == TagScanInput::kBoxTagsLeft && tag.kind != TagKind::kBox &&
            tag.kind != TagKind::kHidden) {
            return {};
        }
        return tag;
    }

    // The [tab] at at: a space in front of it goes with it when the text
    // holds an empty cell anywhere.
    std::size_t WriteCell(std::size_t pending, std::size_t at) {
        if (at > pending && text_[at - 1] == ' ' && HasEmptyCell(at)) {
            WriteText(pending, at - 1);
            Append(kEmptyCell, at);
        } else {
            WriteText(pending, at);
            Append(kCell, at);
        }
        return at + kCellTag.size();
    }

    // The text between a pair's tags, simple tags converted (it holds no
    // other "[").
    void WriteInner(std::size_t from, std::size_t to) {
        std::size_t pending = from;
        for (std::size_t at = FindByte(text_, from, '['); at != kNone && at < to;) {
            const Tag tag = Tags().At(text_, at);
            if (tag.kind == TagKind::kCell) {
                pending = WriteCell(pending, at);
            } else {
                WriteText(pending, at);
                Append(tag.entry->html, at);
                pending = at + tag.entry->tag.size();
            }
            at = FindByte(text_, pending, '[');
        }
        WriteText(pending, to);
    }

    static bool IsSimple(TagKind kind) {
        return kind == TagKind::kSimple || kind == TagKind::kCell;
    }

    // A link or picture pair (kPairTags) for the opening tag at at. Returns where the text goes on
    // after the pair, at itself when it is no pair, kNone when an earlier
    // kind of pair stands in the way.
    std::size_t WritePair(std::size_t pending, std::size_t at, const PairTag& rule) {
        const std::size_t from = at + rule.open.size();
        std::size_t next = FindByte(text_, from, '[');
        Tag tag;
        while (next != kNone && IsSimple((tag = Tags().At(text_, next)).kind)) {
            next = FindByte(text_, next + tag.entry->tag.size(), '[');
        }
        if (next == kNone) {
            return at;
        }
        if (next == from || !MatchesAt(text_, next, rule.close)) {
            // An earlier kind of pair could still be converted and take its
            // "[" out of the way before this rule runs.
            if (tag.kind == TagKind::kPair && tag.entry->pair < &rule) {
                return kNone;
            }
            return at;
        }
        WriteText(pending, at);
        Append(rule.before, at);
        WriteInner(from, next);
        if (rule.twice) {
            Append(rule.middle, next);
            WriteInner(from, next);
        }
        Append(rule.after, next);
        return next + rule.close.size();
    }

    // A tag with a value (kValueTags) for the opening tag at at. Returns where the
    // text goes on after the tag, at itself when it converts nothing, kNone
    // when the value holds a "[".
    std::size_t WriteValue(std::size_t pending, std::size_t at, const ValueTag& rule) {
        const std::size_t from = at + rule.open.size();
        if (nextClose_ != kNone && nextClose_ < from) {
            nextClose_ = FindByte(text_, from, ']');
        }
        if (nextClose_ == kNone || nextClose_ == from) {
            return at;
        }
        if (std::memchr(text_.data() + from, '[', nextClose_ - from) != nullptr) {
            return kNone;
        }
        WriteText(pending, at);
        Append(rule.before, at);
        WriteText(from, nextClose_);
        Append(rule.after, nextClose_);
        return nextClose_ + 1;
    }

    bool HasEmptyCell(std::size_t at) {
        if (emptyCell_ == kUnknown) {
            const bool here = at >= 6 && MatchesAt(text_, at - 6, kEmptyCellTags);
            emptyCell_ = here || FindNoCase(text_, 0, kEmptyCellTags) != kNone ? kYes : kNo;
        }
        return emptyCell_ == kYes;
    }

    bool HasNoBlockClose(std::size_t from) {
        if (noBlockClose_ != kNone && noBlockClose_ < from) {
            noBlockClose_ = FindNoCase(text_, from, kNoCloseTag);
        }
        return noBlockClose_ != kNone;
    }

    // Text that no tag rule changes, through the whitespace pairs, the smiles
    // and the line breaks. The
    // byte written last stands for the character before the text: HTML of
    // a rule ends in ">", "\"" or, for "mailto:", in a colon that a ")" after
    // it makes a smile of.
    void WriteText(std::size_t from, std::size_t to) {
        if (from >= to || dry_) {
            return;
        }
        std::size_t i = from;
        if (!out_.empty()) {
            const auto last = static_cast<unsigned char>(out_.back());
            const char first = text_[from];
            if (IsSpace(last) && IsSpace(static_cast<unsigned char>(first))) {
                out_.back() = kSpacePair[0];
                out_.append(kSpacePair.substr(1));
                ++i;
            } else if (last == ':' && (first == ')' || first == '(')) {
                out_.pop_back();
                Append(first == ')' ? smileHtml_ : sadHtml_, from);
                ++i;
            } else if (last == '\\' && first == 'n') {
                out_.back() = '<';
                out_.append("br>");
                ++i;
            }
        }
        const char* const p = text_.data();
        std::size_t copied = i;
        while ((i = FindPairOf(p, i, to, kTextFirst, kTextSecond)) < to) {
            const auto c = static_cast<unsigned char>(p[i]);
            const char after = p[i + 1];
            std::string_view html;
            if (IsSpace(c)) {
                if (IsSpace(static_cast<unsigned char>(after))) {
                    html = kSpacePair;
                }
            } else if (c == ':') {
                if (after == ')') {
                    html = smileHtml_;
                } else if (after == '(') {
                    html = sadHtml_;
                }
            } else if (after == 'n') {
                html = "<br>";
            }
            if (html.empty()) {
                ++i;
                continue;
            }
            MakeRoom(out_, i - copied + html.size(), i, text_.size());
            out_.append(p + copied, i - copied).append(html);
            i += 2;
            copied = i;
        }
        Append(std::string_view(p + copied, to - copied), to);
    }

    // Appends html, written for the text read up to at.
    void Append(std::string_view html, std::size_t at) {
        if (dry_) {
            return;
        }
        MakeRoom(out_, html.size(), at, text_.size());
        out_.append(html);
    }

    enum Tristate { kUnknown, kYes, kNo };

    std::string_view text_;
    std::string_view imageServerBase_;
    std::string& out_;
    const TagScanInput input_;
    bool dry_ = false;                     // decides, writes nothing
    std::size_t lookAheadFrom_ = 1 << 20;  // HTML size at which to look ahead
    std::string smileHtml_;
    std::string sadHtml_;
    bool hidden_ = false;
    Tristate emptyCell_ = kUnknown;
    std::size_t nextClose_ = 0;     // the next "]" from where it was last looked for
    std::size_t noBlockClose_ = 0;  // the same for "[/no]"
};

}  // namespace

TagScanResult ScanTags(std::string_view text, std::string_view imageServerBase, TagScanInput input,
                       std::string& out) {
    return TagScan(text, imageServerBase, input, out).Run();
}

}  // namespace ib2html
