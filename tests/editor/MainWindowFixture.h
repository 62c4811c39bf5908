#pragma once

#include <gtest/gtest.h>
#include <memory>

#include <QAction>
#include <QTest>

#include "editor/Dm_Main.h"
#include "editor/Fm_Main.h"
#include "editor/MessageBuffer.h"
#include "tests/editor/FakeCommandUi.h"
#include "tests/support/TestSupport.h"

// The data module and the main window over a temporary program folder that
// holds the shipped data, shown and active, with the dialogs answered by the
// test. A settings file is there unless the test asks for a first start.
class MainWindowFixture : public ::testing::Test {
protected:
    explicit MainWindowFixture(bool firstStart = false) : folder_(true) {
        if (!firstStart) {
            folder_.Write(QStringLiteral("quillora.ini"), "");
        }
    }

    void SetUp() override { Start(); }

    // With focusEditor false the test sees where the window itself puts the focus.
    void Start(bool focusEditor = true) {
        dm_ = std::make_unique<TDmMain>();
        auto ui = std::make_unique<TFakeCommandUi>();
        ui_ = ui.get();
        dm_->SetCommandUi(std::move(ui));
        fm_ = std::make_unique<TFmMain>(*dm_);
        fm_->show();
        fm_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(fm_.get()));
        if (focusEditor) {
            Memo()->setFocus();
        }
    }

    void TearDown() override {
        fm_.reset();
        dm_.reset();
    }

    // The window's parts by their documented names.
    template <typename T>
    T* Find(const char* name) const {
        T* found = fm_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* Item(const char* name) const { return Find<QAction>(name); }
    TMessageBuffer* Memo() const { return Find<TMessageBuffer>("memo_Main"); }
    QByteArray AutoSaved() const { return folder_.Read(QStringLiteral("message.txt")); }

    static QByteArray Utf16File(const QString& text) {
        return QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }

    ErrorRecorder recorder_;
    TempProgramFolder folder_;
    std::unique_ptr<TDmMain> dm_;
    std::unique_ptr<TFmMain> fm_;
    TFakeCommandUi* ui_ = nullptr;
};
