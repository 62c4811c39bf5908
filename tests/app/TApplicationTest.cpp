#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>

#include "app/DialogSupport.h"
#include "app/Fonts.h"
#include "app/ProgramArguments.h"

namespace {

// Set in the copy of this test program that the test below starts with Qt's
// own options on its command line.
const char* const kChildVariable = "QUILLORA_QT_OPTIONS_CHILD";

// The ink of a line of text in font: how dark it draws.
qint64 InkOf(const QFont& font) {
    const QString sample = QStringLiteral("Bold words Quote Жирный");
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(sample) + 4, metrics.height() + 4,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(2, 2 + metrics.ascent()), sample);
    painter.end();
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += qAlpha(image.pixel(x, y));
        }
    }
    return ink;
}

}  // namespace

TEST(Application, QtsOwnCommandLineOptionsChangeNothing) {
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        // The child: none of the options below may have taken effect.
        EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
        EXPECT_TRUE(qApp->styleSheet().isEmpty());
        EXPECT_EQ(QCoreApplication::arguments().size(), 1);
        // The whole command line is still known, for the guard to hand on.
        EXPECT_TRUE(ProgramArguments().contains(QStringLiteral("-reverse")));
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Application.QtsOwnCommandLineOptionsChangeNothing"),
                 QStringLiteral("-reverse"), QStringLiteral("-stylesheet"),
                 QStringLiteral("QWidget { color: red; }"), QStringLiteral("-qwindowtitle"),
                 QStringLiteral("Other")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(Application, WindowTitlesGetNoApplicationNameAppended) {
    // The platform appends the display name to every window title once one
    // has been set; until then the display name follows the application name.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    const QString displayName = QGuiApplication::applicationDisplayName();
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(displayName, QStringLiteral("probe"));
    EXPECT_EQ(name, QStringLiteral("Korvane Quillora"));
}

TEST(Fonts, TheDocumentedFacesAreFoundByNameOrByTheirStandIns) {
    const struct {
        const char* name;
        QFont font;
        const char* family;  // what the desktop shows
        int pixels;
        int points;
    } cases[] = {
        {"window", WindowFont(), "Nimbus Sans [urw]", 11, -1},
        {"editor", EditorFont(), "DejaVu Sans", 13, -1},
        {"dialogs", DialogFont(), "Nimbus Sans [urw]", -1, 8},
    };
    for (const auto& c : cases) {
        const QFontInfo shown(c.font);
        EXPECT_EQ(shown.family(), QLatin1String(c.family)) << c.name;
        EXPECT_EQ(c.font.pixelSize(), c.pixels) << c.name;
        EXPECT_EQ(c.font.pointSize(), c.points) << c.name;
        // A bold face that draws the regular outlines is no bold at all.
        QFont bold = c.font;
        bold.setBold(true);
        EXPECT_GT(double(InkOf(bold)), 1.3 * double(InkOf(c.font))) << c.name;
    }
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Verdana"))).family(), QStringLiteral("DejaVu Sans"));
}

TEST(TextPrompt, ShowsItsWholeCaptionALabelAndTheTextAtAFixedSize) {
    const QString caption = QStringLiteral("Insert Link Description");
    const std::unique_ptr<QInputDialog> prompt =
        MakeTextPrompt(nullptr, caption, QStringLiteral("Description:"), QStringLiteral("x"));
    EXPECT_EQ(prompt->windowTitle(), caption);
    EXPECT_EQ(prompt->labelText(), QStringLiteral("Description:"));
    EXPECT_EQ(prompt->textValue(), QStringLiteral("x"));
    EXPECT_EQ(prompt->font().family(), QStringLiteral("Tahoma"));
    prompt->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt->minimumSize(), prompt->maximumSize());
    EXPECT_EQ(prompt->size(), prompt->minimumSize());
    // Wide enough for the caption in the title bar, beside its buttons.
    EXPECT_GE(prompt->width(), QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 100);
    const Qt::WindowFlags flags = prompt->windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    auto* label = prompt->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    prompt->reject();
}
