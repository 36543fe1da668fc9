#pragma once
// stavron-batch as the tests run it: the real program, started as a script would start it.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

struct BatchRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline QString BatchProgram() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(STAVRON_BATCH_RELATIVE));
}

inline BatchRun RunBatch(const QStringList& arguments, const QString& workingDirectory = QString()) {
    QProcess process;
    if (!workingDirectory.isEmpty()) process.setWorkingDirectory(workingDirectory);
    process.start(BatchProgram(), arguments);
    BatchRun run;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// stavron-batch in a pipe: `input` on its standard input, its standard output kept as bytes.
struct BatchPipe {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

inline BatchPipe RunBatchPiped(const QStringList& arguments, const QByteArray& input,
                               const QString& workingDirectory = QString()) {
    QProcess process;
    if (!workingDirectory.isEmpty()) process.setWorkingDirectory(workingDirectory);
    process.start(BatchProgram(), arguments);
    BatchPipe run;
    if (!process.waitForStarted(60000)) return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A figure of the summary the program prints, by its caption.
inline QString SummaryFigure(const QString& out, const QString& caption) {
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(caption + QStringLiteral(": "))) {
            QString value = line.mid(caption.size() + 2).trimmed();
            if (value.endsWith(QStringLiteral(" руб."))) value.chop(5);
            return value;
        }
    }
    return {};
}
