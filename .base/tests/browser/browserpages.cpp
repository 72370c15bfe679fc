// seqdock-browserpages: fills the shipped web search forms through the main window's WebBlast
// commands, as a user would, and copies each page it opens into OUTPUT_FOLDER together with
// expectations.json (what the page's first text area must hold) for check-pages.mjs.
// Usage: seqdock-browserpages OUTPUT_FOLDER
#include "recordingopener.h"
#include "scriptedprompter.h"
#include "testappfolder.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistview.h"
#include "web/webforms.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using namespace seqdock;

namespace
{

struct Record {
    QByteArray residues;
    QByteArray name;
};

// Row 0 plain, row 1 non-ASCII and quotes, row 2 a name that tries to end the text area and
// run a script, row 3 one that tries an attribute and an entity.
const Record kRecords[] = {
    {"MVHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDLSTPDAVMGNPKVKAHGKKVLGAFSDGLAHLDNLKGTFATLSELH"
     "CDKLHVDPENFRLLGNVLVCVLAHHFGKEFTPPVQAAYQKVVAGVANALAHKYH",
     "HBB_HUMAN hemoglobin beta"},
    {"ATGGCCATTGTAATGGGCCGCTGAAAGGGTGCCCGATAG", "\xCE\xB1-globin \"test\" & 'more'"},
    {"MKV", "x</textarea><script>window.__injected=true;alert(1)</script><textarea>"},
    {"ACGT", "y\" onfocus=\"window.__injected=true\" autofocus x=\"&lt;b&gt;"},
};

QByteArray expected(const Record &record)
{
    return '>' + record.name + "\r\n" + record.residues;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: seqdock-browserpages OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir out(args[1]);
    QDir().mkpath(out.path());

    TestAppFolder app;
    for (int i = 0; i < webFormCount; ++i) {
        if (!QFile::copy(QStringLiteral(SEQDOCK_APP_DIR "/data/") + webFormFile(i),
                         app.path(QStringLiteral("data/") + webFormFile(i)))) {
            QTextStream(stderr) << "missing page " << webFormFile(i) << '\n';
            return 1;
        }
    }
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    w.startUp({});
    for (const Record &record : kRecords)
        w.workspace().addSequence(record.residues, record.name);

    SequenceListView *list = w.list();
    QJsonArray expectations;
    // Each form, filled with the chosen row; blastp also once per hostile name and once with
    // two rows chosen (no text goes in).
    auto run = [&](int form, const QList<int> &rows, const QString &file, const QByteArray &value,
                   bool standalone = false) {
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select);
        if (rows.size() == 1)
            list->selectionModel()->setCurrentIndex(list->model()->index(rows[0], 0),
                                                    QItemSelectionModel::NoUpdate);
        w.findChild<QAction *>(QStringLiteral("mnuWebBlast_%1").arg(form))->trigger();
        const QString opened =
            opener.opened.isEmpty() ? QString() : opener.opened.last().toLocalFile();
        QFile::remove(out.filePath(file));
        if (opened.isEmpty() || !QFile::copy(opened, out.filePath(file))) {
            QTextStream(stderr) << "no page opened for " << webFormFile(form) << '\n';
            return false;
        }
        opener.opened.clear();
        expectations.append(QJsonObject{{QStringLiteral("file"), file},
                                        {QStringLiteral("form"), webFormFile(form)},
                                        {QStringLiteral("value"), QString::fromUtf8(value)},
                                        {QStringLiteral("standalone"), standalone}});
        return true;
    };
    bool ok = true;
    for (int i = 0; i < webFormCount; ++i) {
        // A protein query for blastp, tblastn and PSI-/PHI-BLAST, a nucleotide one for the rest.
        const int row = (i == 0 || i == 3 || i == 5) ? 0 : 1;
        ok = run(i, {row}, webFormFile(i).chopped(4) + QStringLiteral(".html"),
                 expected(kRecords[row])) &&
             ok;
    }
    ok = run(0, {2}, QStringLiteral("hostile-textarea.html"), expected(kRecords[2])) && ok;
    ok = run(1, {3}, QStringLiteral("hostile-attribute.html"), expected(kRecords[3])) && ok;
    ok = run(0, {0, 1}, QStringLiteral("two-chosen.html"), {}) && ok;
    // A page a browser saved, put in place of a shipped one: its copy shows with its own
    // image and style sheet and no network.
    const QString saved = app.path(QStringLiteral("data/") + webFormFile(2));
    QFile::remove(saved);
    if (!QFile::copy(QStringLiteral(SEQDOCK_SOURCE_DIR "/tests/web/data/chromium-saved.mht"),
                     saved)) {
        QTextStream(stderr) << "missing the saved archive fixture\n";
        return 1;
    }
    ok = run(2, {1}, QStringLiteral("browser-saved.html"), expected(kRecords[1]), true) && ok;

    QFile json(out.filePath(QStringLiteral("expectations.json")));
    if (!json.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        json.write(QJsonDocument(expectations).toJson()) < 0) {
        QTextStream(stderr) << "cannot write " << json.fileName() << '\n';
        return 1;
    }
    return ok ? 0 : 1;
}
