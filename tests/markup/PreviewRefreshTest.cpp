#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include "app/AppError.h"
#include "markup/Frm_Html.h"
#include "markup/PreviewRefresh.h"
#include "tests/support/TestSupport.h"

namespace {

// A page long enough to scroll, holding the message.
QString Page(const QString& message) {
    QString html = QStringLiteral("<html><body>");
    for (int i = 0; i < 200; ++i) {
        html += QStringLiteral("<p>Line %1 of %2</p>").arg(i).arg(message);
    }
    return html + QStringLiteral("</body></html>");
}

QString BuildPage(const QString& message) {
    return Page(message);
}

// A builder whose template cannot be read, as the data module's raises it.
TPreviewRefresh::Builder Failing(const QString& reason) {
    return [reason](const QString&) -> QString { throw AppError(reason); };
}

}  // namespace

// While the document cannot be built the view shows the notice; the report
// and the signal come when the failing starts or its reason changes, not at
// every change of the text; once it works again the page is back where it
// was scrolled before the failing began.
TEST(PreviewRefresh, AFailureIsShownAndReportedOnceAndThePageComesBackInPlace) {
    TFrmHtml view;
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QStringList reports;
    TPreviewRefresh refresh(view, [&](const QString& text) { reports.append(text); });
    QSignalSpy changed(&refresh, &TPreviewRefresh::FailureChanged);

    refresh.Refresh(QStringLiteral("first"), BuildPage);
    EXPECT_EQ(view.Document(), Page(QStringLiteral("first")));
    view.SetVerticalScrollPosition(400);
    ASSERT_EQ(view.VerticalScrollPosition(), 400);
    EXPECT_EQ(changed.count(), 0);

    const QString missing = QStringLiteral("Cannot open file \"t.html\". No such file");
    refresh.Refresh(QStringLiteral("second"), Failing(missing));
    refresh.Refresh(QStringLiteral("third"), Failing(missing));
    EXPECT_TRUE(refresh.Failure().Failing());
    EXPECT_EQ(refresh.Failure().LastError(), missing);
    EXPECT_TRUE(view.Document().contains(QStringLiteral("The preview cannot be shown.")));
    EXPECT_EQ(reports, QStringList{missing});
    EXPECT_EQ(changed.count(), 1);

    const QString denied = QStringLiteral("Cannot open file \"t.html\". Permission denied");
    refresh.Refresh(QStringLiteral("fourth"), Failing(denied));
    EXPECT_EQ(refresh.Failure().LastError(), denied);
    EXPECT_EQ(reports, QStringList{missing});
    EXPECT_EQ(changed.count(), 2);

    refresh.Refresh(QStringLiteral("fifth"), BuildPage);
    EXPECT_FALSE(refresh.Failure().Failing());
    EXPECT_EQ(view.Document(), Page(QStringLiteral("fifth")));
    EXPECT_EQ(view.VerticalScrollPosition(), 400);
    EXPECT_EQ(changed.count(), 3);
}
