#pragma once
// The refusals of a book's parts, worded once for every reader of them.

#include <QString>

#include "book/xlsx_limits.h"

namespace formats {
class BoundedPart;
class XmlScan;
} // namespace formats

namespace book {

QString Mib(qint64 bytes);
QString PartTitle(const QString& part);
QString DamagedText(const QString& why);
[[noreturn]] void Damaged(const QString& why);

// Why a part's reading stopped: a bound passed, inflating failed, a DTD, a handler's refusal, or
// its XML; thrown as formats::FileError.
struct PartScanFailure {
    const formats::XmlScan* scan; // null for a part read otherwise
    const formats::BoundedPart& part;
    const QString& name;
    bool sharedStrings;
    const XlsxLimits& limits;
    qint64 fileSize;
};
[[noreturn]] void Refuse(const PartScanFailure& failure);

// A part's stream that could not be read on: the bound, or inflating. Returns where neither.
void RefuseStream(const PartScanFailure& failure);

} // namespace book
