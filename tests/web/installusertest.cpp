// The per-user install: the application folder, the menu entry with the FASTA types and the
// icon land under the user's data folder; a reinstall keeps the user's databases and settings.
#include "lockedfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Gives an empty array when the file can't be opened, so a missing file shows up as a failed
// comparison or contains() in the calling test. A check that some text is absent would pass on a
// missing file, and so needs a positive check on the same bytes beside it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, so a test can plant a file at any depth. True only when the file
// opened and took every byte; the file is closed on return, before an install looks at it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Runs the install script with dataHome as the user's data folder; returns its exit code.
int install(const QString &dataHome, QByteArray *output)
{
    QProcess script;
    // The process gets this environment in place of the inherited one, so it starts as a copy:
    // bash and the tools the script calls still need PATH and the rest.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    script.setProcessEnvironment(env);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(SEQDOCK_SOURCE_DIR "/scripts/install-user.sh"),
                  QStringLiteral(SEQDOCK_BUILD_DIR)});
    // A script that doesn't start or runs over two minutes gives -1 and leaves output untouched.
    if (!script.waitForFinished(120000))
        return -1;
    *output = script.readAll();
    // An exit code means something only after a normal exit; a crash becomes -1, so callers need
    // to compare with 0 alone.
    return script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
}

} // namespace

// Each test points the script at a data folder inside its own temporary folder, so the real user's
// data folder is not the one installed into.
class InstallUserTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void installAndReinstall_data()
    {
        QTest::addColumn<QString>("folderName");
        QTest::newRow("plain") << QStringLiteral("share");
        // Exec quotes the folder; these characters need escaping inside the quotes.
        QTest::newRow("awkward characters") << QStringLiteral("my data $HOME \"q\" 100% a&b");
    }
    void installAndReinstall()
    {
        QFETCH(QString, folderName);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // Only a path so far: nothing creates this folder before the first install, which has to
        // make it.
        const QString home = tmp.filePath(folderName);
        const QString app = home + QStringLiteral("/seqdock");
        QByteArray output;
        QCOMPARE(install(home, &output), 0);

        for (const char *file :
             {"seqdock", "bin/blastall", "bin/hmmsearch.sh", "bin/sms2/index.html",
              "data/blastp.mht", "data/seqdock.ini", "help/help.html"})
            QVERIFY2(QFile::exists(app + u'/' + QLatin1String(file)), file);
        QVERIFY(QFileInfo(app + QStringLiteral("/seqdock")).isExecutable());
        QVERIFY(QFileInfo(app + QStringLiteral("/data")).isWritable());
        QVERIFY(QFile::exists(home + QStringLiteral("/icons/hicolor/scalable/apps/seqdock.svg")));
        const QByteArray types = readAll(home + QStringLiteral("/mime/packages/seqdock-fasta.xml"));
        QVERIFY(types.contains("<glob pattern=\"*.fasta\"/>"));

        const QString desktop = home + QStringLiteral("/applications/seqdock.desktop");
        const QByteArray entry = readAll(desktop);
        QVERIFY(
            entry.contains("MimeType=chemical/seq-aa-fasta;chemical/seq-na-fasta;text/x-fasta;"));
        // The line end pins the whole value: "Icon=seqdock.svg" would not match.
        QVERIFY(entry.contains("Icon=seqdock\n"));
        QVERIFY(!entry.contains("@APPDIR@"));
        // Only the plain row can be compared with the raw path; with the awkward name the path in
        // the Exec line differs from app by its escapes.
        if (folderName == u"share")
            QVERIFY(entry.contains("Exec=\"" + app.toUtf8() + "/seqdock\" %F\n"));
        // The validator is optional: without it the path is empty and this check is passed over,
        // not failed.
        if (const QString validate =
                QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
            !validate.isEmpty()) {
            QProcess check;
            check.setProcessChannelMode(QProcess::MergedChannels);
            check.start(validate, {desktop});
            QVERIFY(check.waitForFinished(30000));
            QVERIFY2(check.exitCode() == 0, check.readAll().constData());
        }

        // The user's own files survive a reinstall; the scratch folder does not.
        QVERIFY(writeFile(app + QStringLiteral("/data/db/mine.phr"), "db"));
        QVERIFY(writeFile(app + QStringLiteral("/data/pdb.des"), "mine\r\n"));
        // Replaces the whole settings file of the first install with one line, so the exact
        // comparison below fails if the reinstall rewrites the file or adds to it.
        QVERIFY(writeFile(app + QStringLiteral("/data/seqdock.ini"),
                          "PfamSiteAddress=https://example.org/\n"));
        QVERIFY(writeFile(app + QStringLiteral("/temp/blastp1.htm"), "old"));
        QCOMPARE(install(home, &output), 0);
        QCOMPARE(readAll(app + QStringLiteral("/data/db/mine.phr")), QByteArray("db"));
        QCOMPARE(readAll(app + QStringLiteral("/data/pdb.des")), QByteArray("mine\r\n"));
        QCOMPARE(readAll(app + QStringLiteral("/data/seqdock.ini")),
                 QByteArray("PfamSiteAddress=https://example.org/\n"));
        // The folder itself must be gone, not just the old file in it.
        QVERIFY(!QFile::exists(app + QStringLiteral("/temp")));
    }

    // A system install's start made the folder first, with bin and help linked into the
    // system's read-only folders: the install makes folders of its own and writes nothing
    // through the links; the user's data stay.
    void installOverSystemUserFolder()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString system = tmp.filePath(QStringLiteral("usr/lib/seqdock"));
        const QString home = tmp.filePath(QStringLiteral("share"));
        const QString app = home + QStringLiteral("/seqdock");
        // The short marker texts tell the system's files from the installed ones afterwards.
        QVERIFY(writeFile(system + QStringLiteral("/bin/blastall"), "system tool"));
        QVERIFY(writeFile(system + QStringLiteral("/help/help.html"), "system help"));
        QVERIFY(writeFile(app + QStringLiteral("/data/db/mine.phr"), "db"));
        // The link's target comes first, its own path second. The application folder must exist by
        // now; writing mine.phr above made it.
        QVERIFY(QFile::link(system + QStringLiteral("/bin"), app + QStringLiteral("/bin")));
        QVERIFY(QFile::link(system + QStringLiteral("/help"), app + QStringLiteral("/help")));
        // Locked only after the system files are written. Both objects last to the end of the test
        // and, declared after tmp, are destroyed before it removes its tree.
        const seqdock::LockedFolder lockedBin(system + QStringLiteral("/bin"));
        const seqdock::LockedFolder lockedHelp(system + QStringLiteral("/help"));
        // Without the locks a write through a link would succeed, and the test would not show what
        // it is for.
        if (!lockedBin.isLocked() || !lockedHelp.isLocked())
            QSKIP("this file system cannot lock a folder");

        QByteArray output;
        QVERIFY2(install(home, &output) == 0, output.constData());
        for (const char *folder : {"bin", "help"}) {
            // isDir() follows links, so a link to a folder passes it too; isSymLink() is what
            // tells the folder made by the install from the old link.
            const QFileInfo info(app + u'/' + QLatin1String(folder));
            QVERIFY2(info.isDir() && !info.isSymLink(), folder);
        }
        // The marker "system tool" is 11 bytes, so a size over 100 shows that the program was
        // installed and the marker not copied.
        QVERIFY(QFileInfo(app + QStringLiteral("/bin/blastall")).size() > 100);
        QCOMPARE(readAll(system + QStringLiteral("/bin/blastall")), QByteArray("system tool"));
        // The listing catches files added beside blastall, which comparing its content alone would
        // miss.
        QCOMPARE(QDir(system + QStringLiteral("/bin")).entryList(QDir::Files),
                 QStringList{QStringLiteral("blastall")});
        QCOMPARE(readAll(system + QStringLiteral("/help/help.html")), QByteArray("system help"));
        QCOMPARE(readAll(app + QStringLiteral("/data/db/mine.phr")), QByteArray("db"));
    }
};

QTEST_GUILESS_MAIN(InstallUserTest)
#include "installusertest.moc"
