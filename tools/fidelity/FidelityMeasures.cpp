/*
 * Turns the JSON a browser's measuring script reports into TMeasures, so that it can be set
 * against the preview's own measures. MeasuresFromJson hands each entry of the two arrays to a
 * small reader, keeping the arrays' order, and the word reader passes colour text on to CssColor.
 * A missing or mistyped value becomes a default instead of a failure, so a caller must look at the
 * error text to tell a failed measurement from an empty page. GenericFamilyOf stands apart from
 * the JSON and works on a face name alone.
 */
#include "tools/fidelity/FidelityMeasures.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

QRectF RectOf(const QJsonObject& json) {
    return {json.value(QStringLiteral("x")).toDouble(), json.value(QStringLiteral("y")).toDouble(),
            json.value(QStringLiteral("w")).toDouble(), json.value(QStringLiteral("h")).toDouble()};
}

TWordMeasure WordFromJson(const QJsonObject& json) {
    TWordMeasure word;
    word.text = json.value(QStringLiteral("t")).toString();
    word.rect = RectOf(json);
    word.baseline = json.value(QStringLiteral("base")).toDouble();
    word.pixelSize = json.value(QStringLiteral("px")).toDouble();
    // The fallback also applies to a number that is not whole: toInt takes 400.5 as no integer and
    // gives 400.
    word.weight = json.value(QStringLiteral("weight")).toInt(400);
    word.italic = json.value(QStringLiteral("italic")).toBool();
    word.underline = json.value(QStringLiteral("underline")).toBool();
    word.face = json.value(QStringLiteral("face")).toString();
    word.ink = json.value(QStringLiteral("ink")).toDouble();
    word.color = CssColor(json.value(QStringLiteral("color")).toString());
    word.lines = json.value(QStringLiteral("lines")).toInt(1);
    return word;
}

TBoxMeasure BoxFromJson(const QJsonObject& json) {
    static const QHash<QString, TBoxMeasure::Kind> kinds{
        {QStringLiteral("table"), TBoxMeasure::Kind::Table},
        {QStringLiteral("rule"), TBoxMeasure::Kind::Rule},
        {QStringLiteral("item"), TBoxMeasure::Kind::Item},
        {QStringLiteral("image"), TBoxMeasure::Kind::Image},
        {QStringLiteral("box"), TBoxMeasure::Kind::Box}};
    static const QHash<QString, TBoxMeasure::Picture> pictures{
        {QStringLiteral("picture"), TBoxMeasure::Picture::Shown},
        {QStringLiteral("mark"), TBoxMeasure::Picture::Mark},
        {QStringLiteral("none"), TBoxMeasure::Picture::Nothing}};
    TBoxMeasure box;
    // An unknown kind counts as a plain Box, and an unknown state below as Nothing, without any
    // error. A new name in the script therefore needs its entry in the tables above.
    box.kind = kinds.value(json.value(QStringLiteral("kind")).toString(), TBoxMeasure::Kind::Box);
    box.rect = RectOf(json);
    box.depth = json.value(QStringLiteral("depth")).toInt();
    box.marker = json.value(QStringLiteral("marker")).toBool();
    box.picture = pictures.value(json.value(QStringLiteral("state")).toString(),
                                 TBoxMeasure::Picture::Nothing);
    box.source = json.value(QStringLiteral("source")).toString();
    return box;
}

}  // namespace

TMeasures MeasuresFromJson(const QJsonObject& json) {
    TMeasures measures;
    measures.error = json.value(QStringLiteral("error")).toString();
    // Without a page object the three sizes read as 0. The background is not taken from the JSON
    // and stays an invalid colour here.
    const QJsonObject page = json.value(QStringLiteral("page")).toObject();
    measures.page.width = page.value(QStringLiteral("width")).toDouble();
    measures.page.contentWidth = page.value(QStringLiteral("contentWidth")).toDouble();
    measures.page.contentHeight = page.value(QStringLiteral("contentHeight")).toDouble();
    for (const QJsonValue& word : json.value(QStringLiteral("words")).toArray()) {
        measures.words.append(WordFromJson(word.toObject()));
    }
    for (const QJsonValue& box : json.value(QStringLiteral("boxes")).toArray()) {
        measures.boxes.append(BoxFromJson(box.toObject()));
    }
    return measures;
}

// Only the functional notation matches: "rgba(30, 30, 30, 0.5)" gives 30, 30, 30 at half opacity,
// while a colour name or "#1e1e1e" gives an invalid colour.
QColor CssColor(const QString& value) {
    static const QRegularExpression rgb(QStringLiteral(
        R"(^rgba?\(\s*([\d.]+)[,\s]+([\d.]+)[,\s]+([\d.]+)(?:[,\s/]+([\d.]+))?\s*\)$)"));
    const QRegularExpressionMatch match = rgb.match(value.trimmed());
    if (!match.hasMatch()) {
        return {};
    }
    QColor color(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()),
                 qRound(match.captured(3).toDouble()));
    // With no fourth number the colour stays opaque, as QColor's constructor leaves it.
    if (match.hasCaptured(4)) {
        color.setAlphaF(float(match.captured(4).toDouble()));
    }
    return color;
}

// The order of the tests decides names that fit several groups: "DejaVu Sans Mono" is monospace
// because mono is tried first, and "Comic Sans MS" is cursive because that test comes before the
// one for sans.
QString GenericFamilyOf(const QString& face) {
    static const QStringList generics{QStringLiteral("serif"), QStringLiteral("sans-serif"),
                                      QStringLiteral("monospace"), QStringLiteral("cursive")};
    const QString lower = face.toLower();
    if (generics.contains(lower)) {
        return lower;
    }
    static const QRegularExpression mono(QStringLiteral("mono|courier|consol|typewriter|fixed"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cursive(
        QStringLiteral("chancery|corsiva|script|z003|chorus|comic"),
        QRegularExpression::CaseInsensitiveOption);
    // "Sans" wins over the serif words: "DejaVu Sans", "Nimbus Sans".
    static const QRegularExpression sans(QStringLiteral("\\bsans\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression serif(
        QStringLiteral("serif|times|roman|georgia|c059|p052|bookman|century|schoolbook|palatino"),
        QRegularExpression::CaseInsensitiveOption);
    if (mono.match(face).hasMatch()) {
        return QStringLiteral("monospace");
    }
    if (cursive.match(face).hasMatch()) {
        return QStringLiteral("cursive");
    }
    if (!sans.match(face).hasMatch() && serif.match(face).hasMatch()) {
        return QStringLiteral("serif");
    }
    // Also the answer for a name that no pattern knows, the empty one included.
    return QStringLiteral("sans-serif");
}
