// A complete application folder for end-to-end tests: the built bin/ tools, a real protein
// database "globins" (BLAST+ files and the source copy, identifiers indexed) and the main
// window started on it, with one or more records in the list.
#pragma once

#include "recordingopener.h"
#include "scriptedprompter.h"
#include "signalwaits.h"
#include "testappfolder.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace seqdock
{

inline const QString kGlobins =
    QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/globins45.fa");
inline const QString kHbb = QStringLiteral("/usr/share/doc/hmmer/examples/tutorial/HBB_HUMAN");

/// Builds the database name in the application folder appDir from fasta with the real
/// bin/formatdb, as the database manager does.
inline bool makeDatabase(const QString &appDir, const QString &name, const QByteArray &fasta)
{
    QFile copy(appDir + QStringLiteral("/data/db/") + name);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(fasta) != fasta.size())
        return false;
    copy.close();
    QProcess make;
    make.setWorkingDirectory(appDir);
    make.start(appDir + QStringLiteral("/bin/formatdb"),
               {QStringLiteral("-i"), QStringLiteral("data/db/") + name, QStringLiteral("-p"),
                QStringLiteral("T"), QStringLiteral("-o"), QStringLiteral("T")});
    return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit &&
           make.exitCode() == 0;
}

/// Every file under root, relative to it, with its size: what a test compares before and after.
inline QMap<QString, qint64> filesUnder(const QString &root)
{
    QMap<QString, qint64> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The built tools are a link to the build: their insides are not this folder's.
        const QString relative = QDir(root).relativeFilePath(it.filePath());
        if (!relative.startsWith(QStringLiteral("bin/")))
            files.insert(relative, it.fileInfo().size());
    }
    return files;
}

/// filesUnder without the JSON results that searches keep beside their reports: a ".json"
/// file counts only when no ".htm" report of the same name stands beside it.
inline QMap<QString, qint64> reportsUnder(const QString &root)
{
    QMap<QString, qint64> files = filesUnder(root);
    for (auto it = files.begin(); it != files.end();) {
        const QString &name = it.key();
        if (name.endsWith(QLatin1String(".json")) &&
            files.contains(name.chopped(5) + QStringLiteral(".htm")))
            it = files.erase(it);
        else
            ++it;
    }
    return files;
}

struct SearchFixture {
    SearchFixture()
    {
        QDir().mkpath(app.paths().dbPath);
        databaseReady = makeDatabase(app.paths().appDir, QStringLiteral("globins"),
                                     TestAppFolder::read(kGlobins));
    }
    /// Starts the window with the given files read at start-up.
    bool start(const QStringList &files = {kHbb})
    {
        if (!startUpOrRefuseAndWait(w, files))
            return false;
        w.show();
        return true;
    }
    void selectRow(int row)
    {
        const QModelIndex index = w.listModel()->index(row);
        w.list()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    }
    // A click that starts a search returns once that search has ended.
    void clickBlast()
    {
        QSignalSpy ended(&w, &MainWindow::searchEnded);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("cmdDoBlast")), Qt::LeftButton);
        QVERIFY(ended.count() > 0 || ended.wait(60000));
    }
    QByteArray read(const QString &relative) const
    {
        return TestAppFolder::read(app.path(relative));
    }

    TestAppFolder app{true};
    bool databaseReady = false;
    ScriptedPrompter prompter;
    RecordingOpener opener;
    MainWindow w{app.paths(), prompter, opener};
};

/// Puts a folder of stand-in programs in front of PATH (or instead of it) for its life.
class FakePath
{
public:
    explicit FakePath(bool keepSystem = true) : m_old(qgetenv("PATH"))
    {
        qputenv("PATH", keepSystem ? QFile::encodeName(m_dir.path()) + ':' + m_old
                                   : QFile::encodeName(m_dir.path()));
    }
    ~FakePath() { qputenv("PATH", m_old); }
    /// A shell script named name in the folder.
    void script(const QString &name, const QByteArray &body) const
    {
        QFile f(m_dir.path() + u'/' + name);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n" + body + '\n');
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    /// A link to a system program, for a PATH that holds only what a test allows.
    void link(const QString &program) const
    {
        QFile::link(program, m_dir.path() + u'/' + QFileInfo(program).fileName());
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace seqdock
