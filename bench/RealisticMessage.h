// The forum message every benchmark measures with, so that the converter, the
// preview frame and the whole keystroke are timed on the same text.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace bench {

// How the size of a message is counted: UTF-8 bytes (what the converter
// reads) or characters (what the editor holds; a Cyrillic letter is two
// bytes but one character).
enum class Measure { kUtf8Bytes, kCharacters };

// What the message holds: everything, or text paragraphs only (no quote,
// code, list or table), which the preview shows as one long paragraph.
enum class Content { kEverything, kParagraphs };

// A forum message as users write them: Latin and Cyrillic paragraphs with CR
// LF breaks, bold and italic runs, links and bare addresses, quotes, code,
// lists, tables, colours, smiles and ampersands. The same text every run, and
// a shorter message is the start of a longer one. It ends after the piece
// that brings it to at least size.
inline std::string RealisticMessage(std::size_t size, Measure measure = Measure::kUtf8Bytes,
                                    Content content = Content::kEverything) {
    std::mt19937 random(1234);
    const std::vector<std::string> latin = {
        "the",       "editor", "forum", "message", "preview", "quickly", "shows",
        "markup",    "and",    "we",    "wrote",   "about",   "this",    "thread",
        "yesterday", "please", "read",  "again",   "version", "update",  "works",
        "fine",      "on",     "my",    "machine", "thanks",  "for",     "help"};
    const std::vector<std::string> cyrillic = {
        "привет", "форум", "сообщение", "спасибо", "очень", "хорошо", "работает",   "версия",
        "как",    "это",   "сделать",   "вчера",   "тема",  "ответ",  "пожалуйста", "смотри"};
    const auto pick = [&](const std::vector<std::string>& words) {
        return words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(random)];
    };
    const auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    const auto sentence = [&](bool russian) {
        std::string s;
        const int words = std::uniform_int_distribution<int>(6, 16)(random);
        for (int w = 0; w < words; ++w) {
            if (w > 0) {
                s += ' ';
            }
            const std::string word = pick(russian ? cyrillic : latin);
            if (chance(4)) {
                s += "[b]" + word + "[/b]";
            } else if (chance(3)) {
                s += "[i]" + word + "[/i]";
            } else if (chance(2)) {
                s += "[color=#C00000]" + word + "[/color]";
            } else {
                s += word;
            }
            if (chance(2)) {
                s += chance(50) ? " :)" : " :(";
            }
            if (chance(1)) {
                s += " & co";
            }
        }
        return s + (chance(20) ? "!" : ".");
    };
    std::size_t counted = 0;
    const auto count = [&](const std::string& piece) {
        if (measure == Measure::kUtf8Bytes) {
            return piece.size();
        }
        std::size_t characters = 0;
        for (const char c : piece) {
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        return characters;
    };

    std::string text;
    text.reserve(size * 2 + 4096);
    int topic = 0;
    while (counted < size) {
        const bool russian = chance(40);
        std::string piece;
        const int kind = std::uniform_int_distribution<int>(0, 11)(random);
        switch (content == Content::kParagraphs && kind < 4 ? 11 : kind) {
            case 0:
                piece = "[quote]" + sentence(russian) + "\r\n" + sentence(russian) + "[/quote]\r\n";
                break;
            case 1:
                piece =
                    "[code]for (int i = 0; i < n; ++i) {\r\n    sum += a[i] * 2;\r\n}[/code]\r\n";
                break;
            case 2:
                piece = "[list]\r\n[*]" + sentence(russian) + "\r\n[*]" + sentence(russian) +
                        "\r\n[/list]\r\n";
                break;
            case 3:
                piece =
                    "[table]Name[tab]Value[tab]Note\r\n[tr]alpha[tab]1[tab] "
                    "\r\n[tr]beta[tab]2[tab]" +
                    pick(latin) + "[/table]\r\n";
                break;
            case 4:
                ++topic;
                piece = "See [url=http://forum.korvane.example/topic" + std::to_string(topic) +
                        "]" + sentence(russian) +
                        "[/url] and http://www.example.com/page?id=" + std::to_string(topic) +
                        "&lang=en for details.\r\n";
                break;
            case 5:
                piece = "[url]http://img.example.org/pic" + std::to_string(topic) +
                        ".png[/url] [email]user@example.com[/email] Tom & Jerry &amp; friends\r\n";
                break;
            default:
                piece = sentence(russian) + ' ' + sentence(russian) + ' ' + sentence(!russian) +
                        "\r\n\r\n";
        }
        counted += count(piece);
        text += piece;
    }
    return text;
}

}  // namespace bench
