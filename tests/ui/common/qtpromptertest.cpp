// The program's own file dialog, driven offscreen as a user drives it: the name chosen last is
// offered exactly, choosing a file type never changes the name, and the file types read as the
// commands give them. Through the main window: Ctrl+S after opening x.fa replaces x.fa.
#include "ui/common/qtprompter.h"
#include "filedialogready.h"
#include "recordingopener.h"
#include "testappfolder.h"
#include "ui/common/commondialog.h"
#include "ui/main/mainwindow.h"
#include "ui/main/sequencelistmodel.h"
#include "ui/main/sequencelistview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace seqdock;

namespace
{

QComboBox *typeBox(QFileDialog *dialog)
{
    return dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
}

QLineEdit *nameEdit(QFileDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

QStringList typeLabels(QFileDialog *dialog)
{
    QStringList labels;
    QComboBox *box = typeBox(dialog);
    for (int i = 0; box && i < box->count(); ++i)
        labels << box->itemText(i);
    return labels;
}

// The name box with the keyboard focus, as when the user has clicked into it; typing into a
// box without it lets the dialog replace the text with the file it selects.
QLineEdit *focusedName(QFileDialog *dialog)
{
    QLineEdit *name = nameEdit(dialog);
    QApplication::setActiveWindow(dialog);
    name->setFocus();
    if (!QTest::qWaitFor([name] { return name->hasFocus(); }))
        qWarning("the name box has no focus");
    return name;
}

// The main window's list with the focus, its window active, so that shortcuts reach it.
QWidget *focusedList(MainWindow &w)
{
    QApplication::setActiveWindow(&w);
    w.list()->setFocus();
    if (!QTest::qWaitFor([&w] { return w.isActiveWindow() && w.list()->hasFocus(); }))
        qWarning("the main window is not active");
    return w.list();
}

// Chooses a file type as a user does: "click:*.*" opens the box's list with the mouse and
// clicks the entry, "key:down" presses that key on the box.
void chooseType(QFileDialog *dialog, const QString &how)
{
    QComboBox *box = typeBox(dialog);
    QVERIFY(box);
    if (how.startsWith(QLatin1String("key:"))) {
        box->setFocus();
        QTest::keyClick(box, how.endsWith(QLatin1String("down")) ? Qt::Key_Down : Qt::Key_Up);
        return;
    }
    const int row = box->findText(how.mid(6));
    QVERIFY(row >= 0);
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView *view = box->view();
    QTRY_VERIFY(view->isVisible());
    // The list takes no click as quick as a double-click after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(box->currentIndex(), row);
}

// Runs act on the next file dialog from inside its own loop; anything else that comes up
// modally, and a dialog act leaves open, is closed so that a failing test cannot hang.
void onFileDialog(std::function<void(QFileDialog *)> act, QStringList *unexpected = nullptr)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, unexpected] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            if (unexpected)
                unexpected->append(QString::fromLatin1(modal->metaObject()->className()));
            modal->close();
            return;
        }
        poll->stop();
        poll->deleteLater();
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

} // namespace

class QtPrompterTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveKeepsName_data();
    void saveKeepsName();
    void openOffersLastName();
    void mainWindowReplacesOpenedFile_data();
    void mainWindowReplacesOpenedFile();
    void messageStandsOnItsWindow();
};

void QtPrompterTest::saveKeepsName_data()
{
    QTest::addColumn<QString>("offered"); // in the temporary folder; empty: none
    QTest::addColumn<QString>("startType");
    QTest::addColumn<QString>("typed"); // replaces the offered name; empty: nothing typed
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<QString>("type");

    const QString txt = QStringLiteral("*.txt");
    const QString all = QStringLiteral("*.*");
    QTest::newRow("x.fa on *.txt") << QStringLiteral("x.fa") << txt << QString() << QStringList()
                                   << QStringLiteral("x.fa") << txt;
    QTest::newRow("x.fa, *.* then *.txt with the mouse")
        << QStringLiteral("x.fa") << txt << QString()
        << QStringList{QStringLiteral("click:*.*"), QStringLiteral("click:*.txt")}
        << QStringLiteral("x.fa") << txt;
    QTest::newRow("the same type again")
        << QStringLiteral("x.fa") << txt << QString() << QStringList{QStringLiteral("click:*.txt")}
        << QStringLiteral("x.fa") << txt;
    QTest::newRow("x.fa, types by keys")
        << QStringLiteral("x.fa") << all << QString()
        << QStringList{QStringLiteral("key:up"), QStringLiteral("key:down")}
        << QStringLiteral("x.fa") << all;
    QTest::newRow("typed suffix stays")
        << QStringLiteral("x.fa") << txt << QStringLiteral("y.seq")
        << QStringList{QStringLiteral("click:*.*"), QStringLiteral("click:*.txt")}
        << QStringLiteral("y.seq") << txt;
    QTest::newRow("typed name without suffix stays")
        << QStringLiteral("x.fa") << all << QStringLiteral("out")
        << QStringList{QStringLiteral("click:*.txt")} << QStringLiteral("out") << txt;
    QTest::newRow("x.txt on *.*") << QStringLiteral("x.txt") << all << QString()
                                  << QStringList{QStringLiteral("click:*.*")}
                                  << QStringLiteral("x.txt") << all;
}

void QtPrompterTest::saveKeepsName()
{
    QFETCH(QString, offered);
    QFETCH(QString, startType);
    QFETCH(QString, typed);
    QFETCH(QStringList, choices);
    QFETCH(QString, returned);
    QFETCH(QString, type);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QtPrompter prompter;
    QStringList labels;
    QStringList namesSeen;
    onFileDialog([&](QFileDialog *dialog) {
        labels = typeLabels(dialog);
        QLineEdit *name = nameEdit(dialog);
        QVERIFY(name);
        namesSeen << name->text();
        if (!typed.isEmpty()) {
            focusedName(dialog);
            name->selectAll();
            QTest::keyClicks(name, typed);
        }
        for (const QString &how : choices) {
            chooseType(dialog, how);
            namesSeen << name->text();
        }
        QTest::keyClick(focusedName(dialog), Qt::Key_Return);
    });
    QString chosenType = startType;
    const QString path = prompter.saveFileNameWithChoice(
        nullptr, QString(), folder.filePath(offered),
        CommonDialog::toQtFilter(QStringLiteral("*.txt|*.txt|*.*|*.*")), &chosenType);
    QCOMPARE(labels, (QStringList{QStringLiteral("*.txt"), QStringLiteral("*.*")}));
    QCOMPARE(namesSeen.value(0), offered);
    for (const QString &seen : namesSeen.mid(1))
        QCOMPARE(seen, typed.isEmpty() ? offered : typed);
    QCOMPARE(path, folder.filePath(returned));
    QCOMPARE(chosenType, type);
}

void QtPrompterTest::openOffersLastName()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString last = folder.filePath(QStringLiteral("x.fa"));
    QFile file(last);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QtPrompter prompter;
    QStringList labels;
    QString shown;
    onFileDialog([&](QFileDialog *dialog) {
        labels = typeLabels(dialog);
        shown = nameEdit(dialog)->text();
        chooseType(dialog, QStringLiteral("click:*.txt"));
        QVERIFY(waitUntilAcceptable(dialog));
        QTest::keyClick(nameEdit(dialog), Qt::Key_Return);
    });
    const QString path = prompter.openFileName(
        nullptr, QString(), last, CommonDialog::toQtFilter(QStringLiteral("*.*|*.*|*.txt|*.txt")));
    QCOMPARE(labels, (QStringList{QStringLiteral("*.*"), QStringLiteral("*.txt")}));
    QCOMPARE(shown, QStringLiteral("x.fa"));
    QCOMPARE(path, last);
}

void QtPrompterTest::mainWindowReplacesOpenedFile_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("Save, Ctrl+S") << int(Qt::Key_S) << QByteArray(">b\r\nMVHL\r\n");
    QTest::newRow("SaveSeqs, Ctrl+W")
        << int(Qt::Key_W) << QByteArray(">a\r\nMKV\r\n>b\r\nMVHL\r\n");
}

void QtPrompterTest::mainWindowReplacesOpenedFile()
{
    QFETCH(int, key);
    QFETCH(QByteArray, written);
    TestAppFolder app;
    QVERIFY(app.write(QStringLiteral("seqs/x.fa"), ">a\nMKV\n>b\nMVHL\n"));
    const QString opened = app.path(QStringLiteral("seqs/x.fa"));
    QtPrompter prompter;
    RecordingOpener opener;
    MainWindow w(app.paths(), prompter, opener);
    w.startUp({});
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QStringList unexpected;

    // Ctrl+O: the user types the file's path.
    onFileDialog(
        [&](QFileDialog *dialog) {
            QLineEdit *name = focusedName(dialog);
            QTest::keyClicks(name, opened);
            QVERIFY(waitUntilAcceptable(dialog));
            QTest::keyClick(name, Qt::Key_Return);
        },
        &unexpected);
    QTest::keyClick(focusedList(w), Qt::Key_O, Qt::ControlModifier);
    QTRY_COMPARE(w.listModel()->rowCount(), 2);

    QString shown;
    QString type;
    QStringList labels;
    onFileDialog(
        [&](QFileDialog *dialog) {
            shown = nameEdit(dialog)->text();
            type = dialog->selectedNameFilter();
            labels = typeLabels(dialog);
            QTest::keyClick(focusedName(dialog), Qt::Key_Return);
        },
        &unexpected);
    QTest::keyClick(focusedList(w), Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(shown, QStringLiteral("x.fa"));
    QCOMPARE(type, QStringLiteral("*.txt"));
    QCOMPARE(labels, (QStringList{QStringLiteral("*.txt"), QStringLiteral("*.*")}));
    QCOMPARE(TestAppFolder::read(opened), written);
    QCOMPARE(QDir(app.path(QStringLiteral("seqs"))).entryList(QDir::Files),
             QStringList{QStringLiteral("x.fa")});
    QCOMPARE(unexpected, QStringList());
}

void QtPrompterTest::messageStandsOnItsWindow()
{
    // Asked for by a widget inside the window, the box belongs to the window, is centred on
    // it, and the widget that had the keyboard focus has it again after OK.
    QWidget window;
    window.setGeometry(300, 200, 640, 480);
    auto *edit = new QLineEdit(&window);
    edit->move(20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QWidget *boxParent = nullptr;
    QPoint boxCentre;
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &boxParent, &boxCentre] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        boxParent = box->parentWidget();
        boxCentre = box->frameGeometry().center();
        box->button(QMessageBox::Ok)->click();
        poll->deleteLater();
    });
    poll->start();
    QtPrompter prompter;
    prompter.message(edit, QStringLiteral("\"x.fa.gz\" is damaged."), Prompter::Icon::Warning);
    QCOMPARE(boxParent, &window);
    // Within the rounding of halving odd sizes.
    const QPoint off = boxCentre - window.frameGeometry().center();
    QVERIFY2(qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
    QTRY_VERIFY(edit->hasFocus());
}

QTEST_MAIN(QtPrompterTest)
#include "qtpromptertest.moc"
