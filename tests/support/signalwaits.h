// Waiting in tests and benchmarks for what a window does without waiting: the main window's
// reads and the batch dialog's runs tell their end by signals; these run the event loop until
// those signals come.
#pragma once

#include "eventwait.h"
#include "ui/main/mainwindow.h"
#include "ui/search/batchsearchdialog.h"

#include <optional>

namespace seqdock
{

/// Runs the event loop until @p window has nothing being read or waiting to be (its
/// readingFinished()), or @p timeoutMs have passed. True when nothing is being read.
inline bool waitForReads(MainWindow &window, int timeoutMs = 600000)
{
    return runEventsUntil([&window] { return !window.isReading(); }, &window,
                          &MainWindow::readingFinished, timeoutMs);
}

/// openSequenceFile, then the event loop until that file's read has ended and been told.
/// How it ended; Cancelled when it had not ended within @p timeoutMs.
inline FastaReader::Status openAndWait(MainWindow &window, const QString &path,
                                       int timeoutMs = 600000)
{
    std::optional<FastaReader::Status> status;
    const QMetaObject::Connection watch = QObject::connect(
        &window, &MainWindow::fileRead, &window, [&](const QString &file, FastaReader::Status s) {
            if (file == path && !status)
                status = s;
        });
    window.openSequenceFile(path);
    runEventsUntil([&status] { return status.has_value(); }, &window, &MainWindow::fileRead,
                   timeoutMs);
    QObject::disconnect(watch);
    return status.value_or(FastaReader::Status::Cancelled);
}

/// startUp, then the event loop until the files it reads have been read; AccessRefused also
/// when a file's access was refused.
inline MainWindow::StartupResult startUpAndWait(MainWindow &window, const QStringList &files)
{
    std::optional<MainWindow::StartupResult> read;
    const QMetaObject::Connection watch =
        QObject::connect(&window, &MainWindow::startupFilesRead, &window,
                         [&read](MainWindow::StartupResult result) { read = result; });
    const MainWindow::StartupResult steps = window.startUp(files);
    waitForReads(window);
    QObject::disconnect(watch);
    return steps == MainWindow::StartupResult::Ok && read ? *read : steps;
}

/// startUpOrRefuse, then the event loop until the files it reads have been read; false also
/// when a file's access was refused (its message shown).
inline bool startUpOrRefuseAndWait(MainWindow &window, const QStringList &files)
{
    bool refused = false;
    const QMetaObject::Connection watch = QObject::connect(
        &window, &MainWindow::startupFilesRead, &window, [&refused](MainWindow::StartupResult r) {
            refused = r == MainWindow::StartupResult::AccessRefused;
        });
    const bool goOn = window.startUpOrRefuse(files);
    waitForReads(window);
    QObject::disconnect(watch);
    return goOn && !refused;
}

/// Runs the event loop until the run of @p dialog has ended (its runFinished()), or
/// @p timeoutMs have passed. True when no run is under way.
inline bool waitForBatch(BatchSearchDialog &dialog, int timeoutMs = 600000)
{
    return runEventsUntil([&dialog] { return !dialog.isRunning(); }, &dialog,
                          &BatchSearchDialog::runFinished, timeoutMs);
}

} // namespace seqdock
