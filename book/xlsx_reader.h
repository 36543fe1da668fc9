#pragma once
// A table read from an Excel workbook (.xlsx) one row at a time. The book is a zip of
// XML parts; the sheet is streamed, so memory holds one row, the book's shared strings and its
// cell styles, never the whole sheet. A number cell keeps the decimal text the book stores; a
// cell whose style is a date format becomes a date.
//
// The book is an outside file and may be hostile: everything it can make us unpack, hold or
// walk through is bounded, and each refusal is a formats::FileError in Russian.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>

#include "book/xlsx_limits.h"
#include "formats/cells.h"

class QIODevice;

namespace book {

struct XlsxPackage;
struct RowXml;
struct SheetFrame;

// The names of the book's sheets in their order, for a choice of sheet.
QStringList XlsxSheetNames(const QString& path);

class XlsxReader final : public formats::TableReader {
public:
    // Opens the sheet named `sheet` of the book at `path` (in another case, where no sheet has
    // the name as it is typed), or the first sheet when `sheet` is empty. Throws
    // formats::FileError when the book cannot be read or has no such sheet.
    XlsxReader(const QString& path, const QString& sheet, const XlsxLimits& limits = {});
    // The same over a device open for reading that holds the whole book (a buffer).
    XlsxReader(QIODevice* device, const QString& sheet, const XlsxLimits& limits = {});
    ~XlsxReader() override;

    XlsxReader(const XlsxReader&) = delete;
    XlsxReader& operator=(const XlsxReader&) = delete;

    bool ReadRow(formats::Row& row) override;
    int Permille() const override;

    // The sheet being read, and all the book's sheets.
    QString SheetName() const;
    QStringList SheetNames() const;

    // For a writer that patches this very book instead of writing a new one: the package, the
    // bytes of the row last read (null for a row the sheet skipped) and what surrounds the rows.
    const XlsxPackage& Package() const;
    const RowXml* CurrentRowXml() const;
    // The bytes of the rows read before the current one, as the sheet has them: kept while the
    // header may still be ahead (the first kHeaderSearchRows + 1 rows), so that the rows above
    // the header can be written as they stood once the header is known.
    QByteArrayView RowsBeforeCurrent() const;
    const SheetFrame& Frame() const;

private:
    friend QStringList XlsxSheetNames(const QString& path);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace book
