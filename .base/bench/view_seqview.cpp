// How the sequence view copes with a genome-sized residue string: the first paint after a new
// text, scrolling to its end, and select-all + copy, each timed inside one process; and the
// memory the view adds on top of the string it is given (none: it shares the string).
//
//   view_seqview [--residues N] [--runs R] [--widget seqview|plaintext] [--phases all|none]
//                [--paste yes|no]
//
// --widget plaintext times Qt's QPlainTextEdit on the same steps, as a yardstick; keep N small
// for it (a million residues already takes seconds). --phases none only builds the string,
// so that two whole-process runs (all against none) show what the view adds; --paste no leaves
// out the one step that makes a copy (the pasted bytes), for comparing peak memory.
#include "ui/common/sequenceview.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace seqdock;

namespace
{
// Resident memory of this process in MiB.
double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * 4096 / (1 << 20);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void key(QWidget *w, Qt::Key k, Qt::KeyboardModifiers mods)
{
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(w, &press);
}

struct Steps {
    virtual ~Steps() = default;
    virtual QWidget *widget() = 0;
    virtual void setText(const QByteArray &text) = 0;
    virtual void toEnd() = 0;
    virtual void selectAllAndCopy() = 0;
    /// Selects all but the first residue (so the copy cannot share the string) and copies.
    virtual void selectMostAndCopy(qsizetype length) = 0;
    /// Drags the scroll bar's slider to the middle.
    virtual void scrollToMiddle() = 0;
    virtual qsizetype copiedSize() = 0;
};

struct SequenceViewSteps : Steps {
    SequenceView view;
    QWidget *widget() override { return &view; }
    void setText(const QByteArray &text) override { view.setText(text); }
    void toEnd() override { key(&view, Qt::Key_End, Qt::ControlModifier); }
    void selectAllAndCopy() override
    {
        view.selectAll();
        view.copySelection();
    }
    void selectMostAndCopy(qsizetype length) override
    {
        view.setSelection(1, length - 1);
        view.copySelection();
    }
    void scrollToMiddle() override
    {
        QScrollBar *bar = view.verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
    }
    qsizetype copiedSize() override
    {
        return QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain")).size();
    }
};

struct PlainTextSteps : Steps {
    QPlainTextEdit edit;
    PlainTextSteps() { edit.setReadOnly(true); }
    QWidget *widget() override { return &edit; }
    void setText(const QByteArray &text) override { edit.setPlainText(QString::fromLatin1(text)); }
    void toEnd() override { edit.moveCursor(QTextCursor::End); }
    void selectAllAndCopy() override
    {
        edit.selectAll();
        edit.copy();
    }
    void selectMostAndCopy(qsizetype length) override
    {
        QTextCursor c = edit.textCursor();
        c.setPosition(1);
        c.setPosition(int(length), QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
        edit.copy();
    }
    void scrollToMiddle() override
    {
        QScrollBar *bar = edit.verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
    }
    qsizetype copiedSize() override { return QGuiApplication::clipboard()->text().size(); }
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qsizetype residues = 250'000'000;
    int runs = 5;
    bool plain = false;
    bool phases = true;
    bool pasteStep = true;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QStringLiteral("--residues"))
            residues = args[i + 1].toLongLong();
        else if (args[i] == QStringLiteral("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QStringLiteral("--widget"))
            plain = args[i + 1] == QStringLiteral("plaintext");
        else if (args[i] == QStringLiteral("--phases"))
            phases = args[i + 1] != QStringLiteral("none");
        else if (args[i] == QStringLiteral("--paste"))
            pasteStep = args[i + 1] != QStringLiteral("no");
    }

    QByteArray text(residues, 'A');
    static const char letters[] = "ACDEFGHIKLMNPQRSTVWY";
    for (qsizetype i = 0; i < residues; ++i)
        text[i] = letters[i % 20];
    const double withString = residentMiB();
    if (!phases) {
        std::printf("residues %lld, string only, resident %.0f MiB\n", (long long)residues,
                    withString);
        return 0;
    }

    std::unique_ptr<Steps> steps;
    if (plain)
        steps = std::make_unique<PlainTextSteps>();
    else
        steps = std::make_unique<SequenceViewSteps>();
    QWidget *w = steps->widget();
    w->resize(385, 281); // the main window's view
    w->show();
    QApplication::processEvents();

    std::vector<double> firstPaint, middle, toEnd, copy, copyMost, paste;
    double addedMiB = 0;
    QElapsedTimer t;
    for (int r = 0; r < runs; ++r) {
        steps->setText(QByteArrayLiteral("No Sequence."));
        QGuiApplication::clipboard()->clear();
        w->grab();
        const double before = residentMiB();
        t.start();
        steps->setText(text);
        w->grab(); // paints synchronously
        firstPaint.push_back(t.nsecsElapsed() / 1e6);
        addedMiB = std::max(addedMiB, residentMiB() - before);

        t.start();
        steps->scrollToMiddle();
        w->grab();
        middle.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        steps->toEnd();
        w->grab();
        toEnd.push_back(t.nsecsElapsed() / 1e6);

        t.start();
        steps->selectAllAndCopy();
        w->grab();
        copy.push_back(t.nsecsElapsed() / 1e6);
        if (steps->copiedSize() != residues) {
            std::fprintf(stderr, "copied %lld of %lld\n", (long long)steps->copiedSize(),
                         (long long)residues);
            return 1;
        }

        t.start();
        steps->selectMostAndCopy(residues);
        w->grab();
        copyMost.push_back(t.nsecsElapsed() / 1e6);

        // What a program pasting that selection waits for: its bytes, made on request.
        if (!pasteStep)
            continue;
        t.start();
        const qsizetype pasted = steps->copiedSize();
        paste.push_back(t.nsecsElapsed() / 1e6);
        if (pasted != residues - 1) {
            std::fprintf(stderr, "pasted %lld of %lld\n", (long long)pasted,
                         (long long)residues - 1);
            return 1;
        }
    }
    std::printf("%s, residues %lld, runs %d (median ms)\n", plain ? "QPlainTextEdit" : "SeqView",
                (long long)residues, runs);
    std::printf("  set text + first paint   %10.3f\n", median(firstPaint));
    std::printf("  scroll bar to middle     %10.3f\n", median(middle));
    std::printf("  Ctrl+End + paint         %10.3f\n", median(toEnd));
    std::printf("  select all + copy + paint%10.3f\n", median(copy));
    std::printf("  all but one + copy       %10.3f\n", median(copyMost));
    std::printf("  ... its bytes pasted     %10.3f\n", median(paste));
    std::printf("  resident: string %.0f MiB, added by showing it %.1f MiB\n", withString,
                addedMiB);
    return 0;
}
