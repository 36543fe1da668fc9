#pragma once
// The zip layer of a workbook: minizip over a Qt device, read through a bound on what a part may
// unpack to, and written either part by part or, for a part we leave alone, as the very bytes
// the input holds (copied compressed, so it is neither inflated nor deflated again).

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace formats {

// minizip reads and writes through a QIODevice: the "file name" it opens is the device. Each
// archive opened on it keeps a place of its own; where two archives share one device and two
// threads may reach it (the book's sheet inflated ahead while its other parts are copied from the
// same file), every read and seek takes `lock`, one per device. An archive whose device one thread
// at a time owns takes none.
zlib_filefunc64_def DeviceFileFunctions(std::mutex* lock = nullptr);

// The threads a part may have of its own.
enum class PartThread { ReadAhead, Deflate };

// For tests: called on each of those threads before each block it handles; whatever it throws is
// that thread's failure, as if inflating or deflating had thrown it. Set it only while no such
// thread runs.
void SetPartThreadFault(std::function<void(PartThread)> fault);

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
    // From now on the part is inflated on a thread of its own, a little ahead of the reading;
    // until the part is closed, nothing else may use the archive's handle (debug builds assert
    // it). What that thread throws (short of memory, say) is thrown by the read that reaches it.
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

// A zip being written into a device open for writing. Every method throws FileError when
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
    // else may be written into the archive (debug builds assert it). A failure of that thread,
    // whatever it threw, is thrown by the next Write or by End.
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

} // namespace formats
