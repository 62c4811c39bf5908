#!/usr/bin/env node
// Remakes the two smile collections in data/smiles/ ("Korvane" and "Extra":
// their tables and pictures) and the image cache's smile.gif and sad.gif.
// The outputs are committed; the build never runs this.
//
// The pictures are Twemoji (Twitter, Inc. and contributors, CC BY 4.0), taken
// from the npm package @iconify-json/twemoji, rendered to 20 x 20 pixels with
// rsvg-convert and made GIFs with ImageMagick: the background transparent,
// the anti-aliased edges blended onto white, as a page shows them.
//
// Needs node with npm, and on Debian: apt-get install librsvg2-bin imagemagick
// Run from anywhere:   node tools/make-smiles.mjs
// Set IMAGEMAGICK to the convert program when another one comes first on the
// PATH, and TWEMOJI_JSON to an icons.json already at hand to skip npm.

import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const kPackage = "@iconify-json/twemoji@1.2.5";
const kSide = 20;
const kImageServer = "http://img.korvane.example";  // the program's built-in ImageServerBase
const kLanguages = ["English", "Deutsch", "Russian"];

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
const data = path.join(root, "data");
const convert = process.env.IMAGEMAGICK || "convert";

// [group in each language], then [Link, emoji, name in each language].
const korvane = [
  [["Faces", "Gesichter", "Лица"], [
    ["smile", "slightly-smiling-face", "Smile", "Lächeln", "Улыбка"],
    ["biggrin", "grinning-face-with-big-eyes", "Big grin", "Breites Grinsen", "Широкая улыбка"],
    ["wink", "winking-face", "Wink", "Zwinkern", "Подмигивание"],
    ["sad", "slightly-frowning-face", "Sad", "Traurig", "Грусть"],
    ["cool", "smiling-face-with-sunglasses", "Cool", "Lässig", "Крутой"],
    ["tongue", "face-with-tongue", "Tongue out", "Zunge raus", "Показывает язык"],
    ["cry", "crying-face", "Crying", "Weinen", "Плач"],
    ["angry", "angry-face", "Angry", "Wütend", "Злость"],
    ["laugh", "face-with-tears-of-joy", "Tears of joy", "Freudentränen", "Слёзы радости"],
    ["blush", "smiling-face-with-smiling-eyes", "Blush", "Erröten", "Смущение"],
    ["surprised", "astonished-face", "Surprised", "Überrascht", "Удивление"],
    ["confused", "confused-face", "Confused", "Verwirrt", "Растерянность"],
    ["neutral", "neutral-face", "Neutral", "Neutral", "Равнодушие"],
    ["rolleyes", "face-with-rolling-eyes", "Rolling eyes", "Augenrollen", "Закатывает глаза"],
    ["love", "smiling-face-with-heart-eyes", "In love", "Verliebt", "Влюблённость"],
    ["kiss", "face-blowing-a-kiss", "Kiss", "Kuss", "Поцелуй"],
    ["sleep", "sleeping-face", "Sleeping", "Schlafend", "Сон"],
    ["thinking", "thinking-face", "Thinking", "Nachdenklich", "Раздумье"],
    ["shock", "face-screaming-in-fear", "Shocked", "Schockiert", "Ужас"],
    ["sick", "nauseated-face", "Sick", "Übel", "Тошнота"],
    ["evil", "smiling-face-with-horns", "Evil grin", "Teuflisch", "Злорадство"],
    ["angel", "smiling-face-with-halo", "Angel", "Engel", "Ангел"],
  ]],
  [["Gestures", "Gesten", "Жесты"], [
    ["thumbsup", "thumbs-up", "Thumbs up", "Daumen hoch", "Класс"],
    ["thumbsdown", "thumbs-down", "Thumbs down", "Daumen runter", "Не нравится"],
    ["clap", "clapping-hands", "Applause", "Applaus", "Аплодисменты"],
    ["wave", "waving-hand", "Wave", "Winken", "Привет"],
    ["ok", "ok-hand", "OK", "Alles klar", "Всё в порядке"],
    ["victory", "victory-hand", "Victory", "Sieg", "Победа"],
    ["pray", "folded-hands", "Please", "Bitte", "Пожалуйста"],
    ["facepalm", "person-facepalming", "Facepalm", "Fassungslos", "Рукалицо"],
    ["shrug", "person-shrugging", "Shrug", "Schulterzucken", "Пожимает плечами"],
    ["muscle", "flexed-biceps", "Strong", "Stark", "Сила"],
  ]],
  [["Animals", "Tiere", "Животные"], [
    ["cat", "cat-face", "Cat", "Katze", "Кошка"],
    ["dog", "dog-face", "Dog", "Hund", "Собака"],
    ["bear", "bear", "Bear", "Bär", "Медведь"],
    ["pig", "pig-face", "Pig", "Schwein", "Свинья"],
    ["monkey", "see-no-evil-monkey", "See no evil", "Nichts sehen", "Ничего не вижу"],
    ["rabbit", "rabbit-face", "Rabbit", "Hase", "Кролик"],
    ["fox", "fox", "Fox", "Fuchs", "Лиса"],
    ["owl", "owl", "Owl", "Eule", "Сова"],
  ]],
  [["Things", "Dinge", "Вещи"], [
    ["heart", "red-heart", "Heart", "Herz", "Сердце"],
    ["star", "star", "Star", "Stern", "Звезда"],
    ["beer", "beer-mug", "Beer", "Bier", "Пиво"],
    ["coffee", "hot-beverage", "Coffee", "Kaffee", "Кофе"],
    ["cake", "birthday-cake", "Cake", "Torte", "Торт"],
    ["gift", "wrapped-gift", "Gift", "Geschenk", "Подарок"],
    ["rose", "rose", "Rose", "Rose", "Роза"],
    ["fire", "fire", "Fire", "Feuer", "Огонь"],
    ["idea", "light-bulb", "Idea", "Idee", "Идея"],
    ["music", "musical-note", "Music", "Musik", "Музыка"],
  ]],
];

// Links of this collection are addresses on the image server; each picture's
// file is named as the address's last segment.
const extra = [
  [["Food", "Essen", "Еда"], [
    ["pizza", "pizza", "Pizza", "Pizza", "Пицца"],
    ["burger", "hamburger", "Burger", "Burger", "Бургер"],
    ["apple", "red-apple", "Apple", "Apfel", "Яблоко"],
    ["banana", "banana", "Banana", "Banane", "Банан"],
    ["icecream", "soft-ice-cream", "Ice cream", "Eis", "Мороженое"],
    ["donut", "doughnut", "Doughnut", "Donut", "Пончик"],
  ]],
  [["Nature", "Natur", "Природа"], [
    ["sun", "sun", "Sun", "Sonne", "Солнце"],
    ["moon", "crescent-moon", "Moon", "Mond", "Луна"],
    ["rainbow", "rainbow", "Rainbow", "Regenbogen", "Радуга"],
    ["snowflake", "snowflake", "Snowflake", "Schneeflocke", "Снежинка"],
    ["tree", "deciduous-tree", "Tree", "Baum", "Дерево"],
    ["sunflower", "sunflower", "Sunflower", "Sonnenblume", "Подсолнух"],
  ]],
  [["Travel", "Reisen", "Путешествия"], [
    ["car", "automobile", "Car", "Auto", "Машина"],
    ["airplane", "airplane", "Airplane", "Flugzeug", "Самолёт"],
    ["rocket", "rocket", "Rocket", "Rakete", "Ракета"],
    ["ship", "ship", "Ship", "Schiff", "Корабль"],
    ["bicycle", "bicycle", "Bicycle", "Fahrrad", "Велосипед"],
    ["globe", "globe-showing-europe-africa", "Globe", "Globus", "Глобус"],
  ]],
  [["Sports", "Sport", "Спорт"], [
    ["soccer", "soccer-ball", "Football", "Fußball", "Футбол"],
    ["basketball", "basketball", "Basketball", "Basketball", "Баскетбол"],
    ["tennis", "tennis", "Tennis", "Tennis", "Теннис"],
    ["trophy", "trophy", "Trophy", "Pokal", "Кубок"],
    ["medal", "1st-place-medal", "Gold medal", "Goldmedaille", "Золотая медаль"],
    ["chess", "chess-pawn", "Chess", "Schach", "Шахматы"],
  ]],
];

function loadIcons() {
  let file = process.env.TWEMOJI_JSON;
  if (!file) {
    const prefix = fs.mkdtempSync(path.join(os.tmpdir(), "twemoji-"));
    execFileSync("npm", ["install", "--prefix", prefix, "--no-save", "--no-package-lock",
                         "--ignore-scripts", kPackage], { stdio: "inherit" });
    file = path.join(prefix, "node_modules", "@iconify-json", "twemoji", "icons.json");
  }
  return JSON.parse(fs.readFileSync(file, "utf8"));
}

function svgOf(set, name) {
  let icon = set.icons[name];
  for (let alias = set.aliases?.[name]; !icon && alias; alias = set.aliases[alias.parent]) {
    icon = set.icons[alias.parent];
  }
  if (!icon) {
    throw new Error(`no emoji named ${name} in ${kPackage}`);
  }
  const width = icon.width ?? set.width ?? 16;
  const height = icon.height ?? set.height ?? 16;
  const left = icon.left ?? set.left ?? 0;
  const top = icon.top ?? set.top ?? 0;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="${left} ${top} ${width} ${height}" ` +
         `width="${width}" height="${height}">${icon.body}</svg>`;
}

function writeGif(set, emoji, file, work) {
  const svg = path.join(work, "icon.svg");
  const png = path.join(work, "icon.png");
  fs.writeFileSync(svg, svgOf(set, emoji));
  execFileSync("rsvg-convert", ["-w", `${kSide}`, "-h", `${kSide}`, "-o", png, svg]);
  // Opaque where the emoji covers more than 40 %, blended onto white there.
  execFileSync(convert, [png, "(", "+clone", "-alpha", "extract", "-threshold", "40%", ")",
                         "(", "-clone", "0", "-background", "white", "-alpha", "remove", ")",
                         "-delete", "0", "+swap", "-alpha", "off",
                         "-compose", "CopyOpacity", "-composite", "-strip", `gif:${file}`]);
}

// UTF-16 little-endian with a byte-order mark, one record per CR LF line.
function writeTable(file, groups, linkOf) {
  const header = kLanguages.flatMap(l => [`Group.${l}`, `Name.${l}`]).concat("Link");
  const lines = [header.join(";")];
  for (const [groupNames, smiles] of groups) {
    for (const [link, , ...names] of smiles) {
      lines.push(kLanguages.flatMap((_, i) => [groupNames[i], names[i]]).concat(linkOf(link))
                     .join(";"));
    }
  }
  fs.writeFileSync(file, Buffer.concat([Buffer.from([0xff, 0xfe]),
                                        Buffer.from(lines.join("\r\n") + "\r\n", "utf16le")]));
}

function makeCollection(set, name, groups, linkOf, work) {
  const folder = path.join(data, "smiles", name);
  fs.rmSync(folder, { recursive: true, force: true });
  fs.mkdirSync(folder, { recursive: true });
  for (const [, smiles] of groups) {
    for (const [link, emoji] of smiles) {
      writeGif(set, emoji, path.join(folder, `${link}.gif`), work);
    }
  }
  writeTable(path.join(data, "smiles", `${name}.csv`), groups, linkOf);
}

const set = loadIcons();
const work = fs.mkdtempSync(path.join(os.tmpdir(), "smiles-"));
makeCollection(set, "Korvane", korvane, link => link, work);
makeCollection(set, "Extra", extra, link => `${kImageServer}/extra/${link}.gif`, work);
// The converter's two built-in smiles, shown from the cache when no
// collection holds them.
writeGif(set, "slightly-smiling-face", path.join(data, "cache", "smile.gif"), work);
writeGif(set, "slightly-frowning-face", path.join(data, "cache", "sad.gif"), work);
fs.rmSync(work, { recursive: true, force: true });
console.log("smile collections written to", path.join(data, "smiles"));
