/*
 * Reads the shared-strings part in chunks through the XML scan and appends each item's visible
 * text, with phonetic runs left out, to one string, recording where each item ends. StringTable is
 * the scan's handler: it tracks element depth and gathers the characters of each item's text
 * elements. ReadSharedStrings feeds it the part and turns a read or scan failure into a refusal.
 */
#include "book/xlsx_shared_strings.h"

#include <string>

#include "book/xlsx_cell_values.h"
#include "book/xlsx_part_errors.h"
#include "formats/xml_scan.h"
#include "formats/zip_parts.h"

namespace book {

using formats::BoundedPart;
using formats::LocalName;
using formats::XmlScan;

namespace {

// Items are the "si" elements at depth 2, the root being depth 1; an item's text is all its "t"
// text joined, so rich-text runs collapse into one string.
class StringTable final : public XmlScan::Handler {
public:
    StringTable(const XlsxLimits& limits, QString& strings, std::vector<quint32>& ends)
        : limits_(limits), strings_(strings), ends_(ends) {}

    void Start(const char* name, const char**) override {
        ++depth_;
        const std::string_view local = LocalName(name);
        if (depth_ == 2 && local == "si") {
            inItem_ = true;
            text_.clear();
        } else if (inItem_ && skipDepth_ == 0) {
            // A phonetic run and everything inside it is skipped until its own end tag, recorded
            // as skipDepth_, closes.
            if (local == "rPh")
                skipDepth_ = depth_;
            else if (local == "t")
                inText_ = true;
        }
    }
    void End(const char*) override {
        // `ended` is the depth of the element being closed, so an item closes when it equals 2.
        const int ended = depth_--;
        if (ended == skipDepth_) skipDepth_ = 0;
        inText_ = false;
        if (ended != 2 || !inItem_) return;
        inItem_ = false;
        const QString text = DecodeEscapes(QString::fromUtf8(text_));
        if (text.size() > limits_.cellChars) {
            scan.Abort(DamagedText(QStringLiteral("текст ячейки длиннее %1 знаков").arg(limits_.cellChars)));
            return;
        }
        strings_ += text;
        // The part is bounded in bytes; its text in UTF-16 units is at most as long, but an empty
        // item costs an index entry for five bytes, so the count is bounded as well.
        if (ends_.size() >= std::size_t{1} << 24) {
            scan.Abort(DamagedText(QStringLiteral("в таблице общих строк больше 16 миллионов строк")));
            return;
        }
        // Each entry is the cumulative end offset in `strings`, so an item spans from the previous
        // entry (or from where `strings` stood before the call) to its own.
        ends_.push_back(static_cast<quint32>(strings_.size()));
    }
    void Text(const char* data, int size) override {
        if (inText_) text_.append(data, static_cast<std::size_t>(size));
    }

    XmlScan scan{*this};

private:
    const XlsxLimits& limits_;
    QString& strings_;
    std::vector<quint32>& ends_;
    std::string text_;
    int depth_ = 0;
    int skipDepth_ = 0;
    bool inItem_ = false;
    bool inText_ = false;
};

} // namespace

void ReadSharedStrings(BoundedPart& part, const QString& name, const XlsxLimits& limits, qint64 fileSize,
                       QString& strings, std::vector<quint32>& ends) {
    StringTable table(limits, strings, ends);
    const PartScanFailure failure{&table.scan, part, name, true, limits, fileSize};
    // Chunks are 256 KiB, reused for every read.
    QByteArray chunk(qsizetype{1} << 18, Qt::Uninitialized);
    for (;;) {
        const qint64 n = part.read(chunk.data(), chunk.size());
        if (n < 0) RefuseStream(failure);
        // A read of zero bytes marks the end of input, and the scan is told to finish.
        const qsizetype got = n < 0 ? 0 : static_cast<qsizetype>(n);
        const XmlScan::Status status = table.scan.Feed(chunk.constData(), got, got == 0);
        if (status == XmlScan::Status::Failed) Refuse(failure);
        if (status == XmlScan::Status::Done) break;
    }
    // Releases the spare capacity left by repeated appends, since the table stays in memory while
    // the sheet is read.
    strings.squeeze();
}

} // namespace book
