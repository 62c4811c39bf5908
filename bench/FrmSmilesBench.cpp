// The smiles panel with a collection of 200 smiles in four groups of 50: its
// showing (a fresh frame reading the table, making the tabs, building the
// page and loading it into the view, which decodes the pictures), choosing
// another such collection in the open panel, and choosing another tab.
// Goals: 30 ms to open a collection, 10 ms to switch a tab. Showing the panel
// is measured at ten times that collection too (2000 smiles in 40 groups of
// 50): the time must grow no faster than the collection.
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocument>

#include "app/TextCodec.h"
#include "app/U_Cmn_Files.h"
#include "markup/Frm_Html.h"
#include "smiles/Frm_Smiles.h"

namespace {

constexpr int kSmiles = 200;
constexpr int kGroups = 4;
constexpr int kSmilesPerGroup = kSmiles / kGroups;

// A program folder with the collections A and B: tables in UTF-16 with three
// languages, and a picture for every smile, copied from the shipped ones so
// that each is a file of its own to read and decode.
class Collections {
public:
    explicit Collections(int smiles = kSmiles) {
        if (!dir_.isValid()) {
            throw std::runtime_error("no temporary folder");
        }
        exe_ = std::make_unique<ScopedExecutablePath>(dir_.filePath(QStringLiteral("quillora")));
        const QString shipped = QStringLiteral(QUILLORA_DATA_DIR "/smiles/Korvane/");
        const QStringList pictures = QDir(shipped).entryList({QStringLiteral("*.gif")});
        if (pictures.isEmpty()) {
            throw std::runtime_error("no shipped pictures");
        }
        QDir(dir_.path()).mkpath(QStringLiteral("styles"));
        QFile::copy(QStringLiteral(QUILLORA_DATA_DIR "/styles/Korvane.css"),
                    dir_.filePath(QStringLiteral("styles/Korvane.css")));
        for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")}) {
            QDir(dir_.path()).mkpath(QStringLiteral("smiles/") + name);
            QString table = QStringLiteral(
                "Group.English;Name.English;Group.Deutsch;Name.Deutsch;Group.Russian;"
                "Name.Russian;Link\r\n");
            const int groups = smiles / kSmilesPerGroup;
            for (int i = 0; i < smiles; ++i) {
                const QString link = QStringLiteral("smile%1").arg(i, 4, 10, QLatin1Char('0'));
                const int group = i % groups;
                table += QStringLiteral(
                             u"Group %1;Smile number %2;Gruppe %1;Smiley Nummer %2;"
                             u"Группа %1;Смайлик номер %2;%3\r\n")
                             .arg(group)
                             .arg(i)
                             .arg(link);
                QFile::copy(shipped + pictures[i % pictures.size()],
                            dir_.filePath(QStringLiteral("smiles/%1/%2.gif").arg(name, link)));
            }
            QFile file(dir_.filePath(QStringLiteral("smiles/%1.csv").arg(name)));
            file.open(QIODevice::WriteOnly);
            file.write(EncodeUtf16LeWithBom(table));
        }
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ScopedExecutablePath> exe_;
};

// The page laid out whole, as far as the view will ever need it.
void LayOut(TFrmSmiles& frame) {
    benchmark::DoNotOptimize(
        frame.FrmHtml->html_Viewer->document()->documentLayout()->documentSize());
}

std::unique_ptr<TFrmSmiles> MakeFrame(QWidget& panel) {
    auto frame = std::make_unique<TFrmSmiles>(
        QStringList{QStringLiteral("A"), QStringLiteral("B")},
        [](const QString&, const QString&) {}, [] { return QStringLiteral("English"); }, &panel);
    frame->resize(panel.size());
    return frame;
}

void BM_ShowPanel(benchmark::State& state) {
    Collections collections(int(state.range(0)));
    QWidget panel;
    panel.resize(178, 600);
    panel.show();
    for (auto _ : state) {
        auto frame = MakeFrame(panel);
        frame->show();
        LayOut(*frame);
        state.PauseTiming();
        frame.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowPanel)->Arg(kSmiles)->Arg(10 * kSmiles)->Unit(benchmark::kMillisecond);

void BM_ChooseCollection(benchmark::State& state) {
    Collections collections;
    QWidget panel;
    panel.resize(178, 600);
    auto frame = MakeFrame(panel);
    panel.show();
    int chosen = 0;
    for (auto _ : state) {
        chosen = 1 - chosen;
        frame->cmb_Collection->setCurrentIndex(chosen);
        LayOut(*frame);
    }
}
BENCHMARK(BM_ChooseCollection)->Unit(benchmark::kMillisecond);

void BM_SwitchTab(benchmark::State& state) {
    Collections collections;
    QWidget panel;
    panel.resize(178, 600);
    auto frame = MakeFrame(panel);
    panel.show();
    int tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % kGroups;
        frame->pCtrl_Smiles->setCurrentIndex(tab);
        LayOut(*frame);
    }
}
BENCHMARK(BM_SwitchTab)->Unit(benchmark::kMillisecond);

}  // namespace
