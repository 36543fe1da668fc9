#pragma once
// LibreOffice as the tests run it: headless, with a profile of its own, converting a file into
// another format; and the CSV it writes read back field by field, with whether each was quoted.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <vector>

struct Field {
    QString text;
    bool quoted = false; // LibreOffice quotes the text cells only: a bare field is a number or a date
    bool operator==(const Field&) const = default;
};
using CsvRow = std::vector<Field>;

inline std::vector<CsvRow> ParseCsv(const QString& text) {
    std::vector<CsvRow> rows(1);
    Field field;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field.text += c;
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                field.text += c;
            }
        } else if (c == u'"') {
            inQuotes = field.quoted = true;
        } else if (c == u';') {
            rows.back().push_back(field);
            field = {};
        } else if (c == u'\n') {
            rows.back().push_back(field);
            field = {};
            rows.emplace_back();
        } else if (c != u'\r') {
            field.text += c;
        }
    }
    if (!field.text.isEmpty() || field.quoted || !rows.back().empty()) rows.back().push_back(field);
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

class LibreOffice {
public:
    LibreOffice() : program_(QStandardPaths::findExecutable(QStringLiteral("soffice"))) {}
    bool Installed() const { return !program_.isEmpty(); }

    // Converts `file` into `format` in `folder`; the result's path, empty when it failed.
    QString Convert(const QString& file, const QString& format, const QString& folder) {
        QProcess process;
        // A profile of its own: the run neither touches nor waits on another LibreOffice.
        process.start(program_, {QStringLiteral("-env:UserInstallation=file://") + profile_.path(),
                                 QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                                 QStringLiteral("--outdir"), folder, file});
        if (!process.waitForFinished(240000) || process.exitCode() != 0) return {};
        const QString suffix = format.section(u':', 0, 0);
        const QString result = QDir(folder).filePath(QFileInfo(file).completeBaseName() + u'.' + suffix);
        return QFile::exists(result) ? result : QString();
    }

    // Every sheet of `file` as CSV (";", quotes around texts, UTF-8), each cell as the sheet shows
    // it and a formula as its formula, by sheet name; empty when the conversion failed.
    std::map<QString, std::vector<CsvRow>> Sheets(const QString& file, const QString& folder) {
        std::map<QString, std::vector<CsvRow>> sheets;
        QDir(folder).mkpath(QStringLiteral("."));
        if (Convert(
                file,
                QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,true,true,true,false,-1"),
                folder)
                .isNull() &&
            QDir(folder).isEmpty())
            return sheets;
        const QString base = QFileInfo(file).completeBaseName() + u'-';
        for (const QFileInfo& csv :
             QDir(folder).entryInfoList({base + QStringLiteral("*.csv")}, QDir::Files)) {
            QFile f(csv.filePath());
            if (f.open(QIODevice::ReadOnly))
                sheets[csv.completeBaseName().mid(base.size())] = ParseCsv(QString::fromUtf8(f.readAll()));
        }
        return sheets;
    }

private:
    QString program_;
    QTemporaryDir profile_;
};

inline QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
