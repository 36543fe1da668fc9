#pragma once
// The zip layer of a workbook: minizip over a Qt device, read through a bound on what a part may
// unpack to, and written either part by part or, for a part we leave alone, as the very bytes
// the input holds (copied compressed, so it is neither inflated nor deflated again).

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <memory>

namespace cases {

// minizip reads and writes through a QIODevice: the "file name" it opens is the device.
zlib_filefunc64_def DeviceFileFunctions();

struct ZipEntry {
    QString name;
    unz64_file_pos position{};
    quint64 unpacked = 0;
    int method = 0;
    bool encrypted = false;
};

// A zip part read through a bound: bytes are counted as they are inflated, and reading stops
// with an error at the bound, whatever the archive declared.
class BoundedPart final : public QIODevice {
public:
    BoundedPart(unzFile zip, qint64 limit);
    ~BoundedPart() override;
    BoundedPart(const BoundedPart&) = delete;
    BoundedPart& operator=(const BoundedPart&) = delete;

    bool Open(const ZipEntry& entry);
    // From now on the part is inflated on a thread of its own, a little ahead of the reading.
    void ReadAhead();
    qint64 Count() const { return count_; }
    bool OverLimit() const { return overLimit_; }
    bool Failed() const { return failed_; }
    // Closes the part; false when its checksum does not match what was unpacked.
    bool CloseChecked();
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Ahead;
    qint64 ReadAheadData(char* data, qint64 maxSize);

    unzFile zip_;
    qint64 limit_;
    std::unique_ptr<Ahead> ahead_;
    qint64 count_ = 0;
    bool open_ = false;
    bool overLimit_ = false;
    bool failed_ = false;
};

// A zip being written into a device open for writing. Every method throws CaseFileError when
// the archive cannot be written.
class ZipSink {
public:
    explicit ZipSink(QIODevice* device);
    ~ZipSink();
    ZipSink(const ZipSink&) = delete;
    ZipSink& operator=(const ZipSink&) = delete;

    // A part written whole, deflated at `level`.
    void Put(const QString& name, QByteArrayView data, int level);
    // A part written as it comes: Begin, any number of Write, End. With `beside`, the part is
    // deflated on a thread of its own while the caller makes its next bytes; until End, nothing
    // else may be written into the archive.
    void Begin(const QString& name, int level, bool large, bool beside = false);
    void Write(QByteArrayView data);
    void Write(QByteArray&& data);
    void End();
    // The entry `entry` of `from` copied as it is stored: same compressed bytes, same checksum.
    void CopyRaw(unzFile from, const ZipEntry& entry);
    void Close();

private:
    struct Deflater;
    void Deflate(QByteArrayView data);
    void StopDeflater();

    zipFile zip_ = nullptr;
    QString current_;
    std::unique_ptr<Deflater> deflater_;
};

} // namespace cases
