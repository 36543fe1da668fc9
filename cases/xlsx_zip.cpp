#include "cases/xlsx_zip.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "cases/block_queue.h"
#include "cases/table.h"

namespace cases {

namespace {

// Each archive opened on a device reads it at a place of its own, and each read or write is a
// seek and the read or write under one lock: a book's sheet is inflated ahead on a thread of its
// own while the writer of the patched book copies the book's other parts from the same file.
struct DeviceStream {
    QIODevice* device;
    qint64 pos = 0;
};

std::mutex& DeviceLock() {
    static std::mutex lock;
    return lock;
}

bool SeekTo(DeviceStream& s) {
    return s.device->pos() == s.pos || s.device->seek(s.pos);
}

voidpf ZCALLBACK DeviceOpen(voidpf, const void* device, int) {
    auto* d = static_cast<QIODevice*>(const_cast<void*>(device));
    const std::lock_guard<std::mutex> hold(DeviceLock());
    return new DeviceStream{d, d->pos()};
}
uLong ZCALLBACK DeviceRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto& s = *static_cast<DeviceStream*>(stream);
    const std::lock_guard<std::mutex> hold(DeviceLock());
    if (!SeekTo(s)) return 0;
    const qint64 n = s.device->read(static_cast<char*>(buffer), static_cast<qint64>(size));
    if (n > 0) s.pos += n;
    return n < 0 ? 0 : static_cast<uLong>(n);
}
uLong ZCALLBACK DeviceWrite(voidpf, voidpf stream, const void* data, uLong size) {
    auto& s = *static_cast<DeviceStream*>(stream);
    const std::lock_guard<std::mutex> hold(DeviceLock());
    if (!SeekTo(s)) return 0;
    const qint64 n = s.device->write(static_cast<const char*>(data), static_cast<qint64>(size));
    if (n > 0) s.pos += n;
    return n < 0 ? 0 : static_cast<uLong>(n);
}
ZPOS64_T ZCALLBACK DeviceTell(voidpf, voidpf stream) {
    return static_cast<ZPOS64_T>(static_cast<DeviceStream*>(stream)->pos);
}
long ZCALLBACK DeviceSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto& s = *static_cast<DeviceStream*>(stream);
    if (offset > static_cast<ZPOS64_T>(LLONG_MAX)) return -1;
    const std::lock_guard<std::mutex> hold(DeviceLock());
    qint64 to = static_cast<qint64>(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) to += s.pos;
    if (origin == ZLIB_FILEFUNC_SEEK_END) to += s.device->size();
    if (to < 0 || !s.device->seek(to)) return -1;
    s.pos = to;
    return 0;
}
int ZCALLBACK DeviceClose(voidpf, voidpf stream) {
    delete static_cast<DeviceStream*>(stream);
    return 0;
}
int ZCALLBACK DeviceError(voidpf, voidpf) {
    return 0;
}

[[noreturn]] void NotWritten(const QString& part) {
    throw CaseFileError(
        QStringLiteral("Книга .xlsx не записывается: часть «%1» не ложится в архив.").arg(part));
}

// Parts above 4 GiB need the zip64 fields; a part that may grow past it while it is written
// (the priced sheet) is given them from the start.
constexpr quint64 kZip64From = 0xFFFFFFFFULL;

} // namespace

// The deflating of a streamed part, on a thread of its own: the caller gives blocks of the part,
// at most a few ahead, and the thread deflates and writes them in order. A block that cannot be
// written stops the thread and closes the queue; the caller learns it at its next block or at
// the end.
struct ZipSink::Deflater {
    BlockQueue<QByteArray> blocks{4};
    bool failed = false; // read once the thread has ended
    std::thread thread;

    explicit Deflater(ZipSink& sink) {
        thread = std::thread([this, &sink] {
            while (std::optional<QByteArray> block = blocks.Take()) {
                try {
                    sink.Deflate(*block);
                } catch (const CaseFileError&) {
                    failed = true;
                    blocks.Close();
                    return;
                }
            }
        });
    }
    // Waits for the thread to write what it was given; false where it failed.
    bool Finish() {
        blocks.Close();
        if (thread.joinable()) thread.join();
        return !failed;
    }
};

zlib_filefunc64_def DeviceFileFunctions() {
    return {DeviceOpen, DeviceRead, DeviceWrite, DeviceTell, DeviceSeek, DeviceClose, DeviceError, nullptr};
}

// A part inflated ahead on a thread of its own, a few blocks at a time, while the caller parses
// what it has: inflating a sheet and checking its sum are a fifth of reading it. Until the part
// is closed, only this thread reads from the archive's handle.
struct BoundedPart::Ahead {
    static constexpr int kBlock = 1 << 18;
    struct Block {
        QByteArray bytes;
        int size = 0; // 0 at the part's end, below 0 where minizip failed
    };
    BlockQueue<Block> ready{4};
    std::thread thread;
    Block current;     // the block being taken
    qsizetype at = 0;  // how much of it has been
    bool over = false; // its end or its failure has been taken

    Ahead(unzFile zip, qint64 limit) {
        thread = std::thread([this, zip, limit] { Run(zip, limit); });
    }
    ~Ahead() {
        ready.Close();
        if (thread.joinable()) thread.join();
    }
    void Run(unzFile zip, qint64 limit) {
        for (qint64 total = 0;;) {
            QByteArray bytes(kBlock, Qt::Uninitialized);
            const int n = unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(kBlock));
            if (n > 0) total += n;
            // Past the bound nothing more is inflated: the reader refuses the part there.
            if (!ready.Give({std::move(bytes), n}) || n <= 0 || total > limit) break;
        }
        ready.Close();
    }
    // The next block into `current`; false where there is none to come.
    bool Next() {
        std::optional<Block> next = ready.Take();
        if (!next) return false;
        current = std::move(*next);
        at = 0;
        return true;
    }
};

BoundedPart::BoundedPart(unzFile zip, qint64 limit) : zip_(zip), limit_(limit) {}

BoundedPart::~BoundedPart() {
    ahead_.reset();
    if (open_) unzCloseCurrentFile(zip_);
}

void BoundedPart::ReadAhead() {
    if (open_ && !ahead_) ahead_ = std::make_unique<Ahead>(zip_, limit_);
}

bool BoundedPart::Open(const ZipEntry& entry) {
    unz64_file_pos position = entry.position;
    if (unzGoToFilePos64(zip_, &position) != UNZ_OK || unzOpenCurrentFile(zip_) != UNZ_OK) return false;
    open_ = true;
    // The XML readers keep their own buffers; a second one here would only copy.
    return QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool BoundedPart::CloseChecked() {
    QIODevice::close();
    ahead_.reset();
    if (!open_) return true;
    open_ = false;
    return unzCloseCurrentFile(zip_) == UNZ_OK;
}

qint64 BoundedPart::readData(char* data, qint64 maxSize) {
    if (overLimit_ || failed_ || !open_) return -1;
    if (ahead_) return ReadAheadData(data, maxSize);
    const auto ask = static_cast<unsigned>(std::min<qint64>(maxSize, qint64{1} << 20));
    const int n = unzReadCurrentFile(zip_, data, ask);
    if (n < 0) {
        failed_ = true;
        return -1;
    }
    if (n == 0) return -1; // the end of the part
    count_ += n;
    if (count_ > limit_) {
        overLimit_ = true;
        return -1;
    }
    return n;
}

qint64 BoundedPart::ReadAheadData(char* data, qint64 maxSize) {
    Ahead& a = *ahead_;
    if (a.over) return -1;
    if (a.at == a.current.size || a.current.size <= 0) {
        if (!a.Next() || a.current.size < 0) {
            failed_ = true;
            a.over = true;
            return -1;
        }
        if (a.current.size == 0) {
            a.over = true;
            return -1; // the end of the part
        }
    }
    const qsizetype n = std::min<qsizetype>(maxSize, a.current.size - a.at);
    std::memcpy(data, a.current.bytes.constData() + a.at, static_cast<std::size_t>(n));
    a.at += n;
    count_ += n;
    if (count_ > limit_) {
        overLimit_ = true;
        return -1;
    }
    return n;
}

ZipSink::ZipSink(QIODevice* device) {
    zlib_filefunc64_def io = DeviceFileFunctions();
    zip_ = zipOpen2_64(device, APPEND_STATUS_CREATE, nullptr, &io);
    if (!zip_)
        throw CaseFileError(QStringLiteral("Книга .xlsx не создаётся: архив не открывается для записи."));
}

ZipSink::~ZipSink() {
    if (deflater_) deflater_->Finish();
    deflater_.reset();
    if (zip_) zipClose(zip_, nullptr);
}

void ZipSink::Put(const QString& name, QByteArrayView data, int level) {
    Begin(name, level, static_cast<quint64>(data.size()) >= kZip64From);
    Write(data);
    End();
}

void ZipSink::Begin(const QString& name, int level, bool large, bool beside) {
    current_ = name;
    const QByteArray utf8 = name.toUtf8();
    zip_fileinfo info{};
    // Names in UTF-8 (bit 11), as Excel writes them.
    if (zipOpenNewFileInZip4_64(zip_, utf8.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                level, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 1 << 11,
                                large ? 1 : 0) != ZIP_OK)
        NotWritten(name);
    if (beside) deflater_ = std::make_unique<Deflater>(*this);
}

void ZipSink::Deflate(QByteArrayView data) {
    while (!data.isEmpty()) {
        const auto n = static_cast<unsigned>(std::min<qsizetype>(data.size(), qsizetype{1} << 30));
        if (zipWriteInFileInZip(zip_, data.data(), n) != ZIP_OK) NotWritten(current_);
        data = data.sliced(n);
    }
}

void ZipSink::Write(QByteArrayView data) {
    if (deflater_) {
        Write(data.toByteArray());
        return;
    }
    Deflate(data);
}

void ZipSink::Write(QByteArray&& data) {
    if (!deflater_) {
        Deflate(data);
        return;
    }
    if (!deflater_->blocks.Give(std::move(data))) {
        StopDeflater();
        NotWritten(current_);
    }
}

void ZipSink::StopDeflater() {
    if (!deflater_) return;
    const bool ok = deflater_->Finish();
    deflater_.reset();
    if (!ok) NotWritten(current_);
}

void ZipSink::End() {
    StopDeflater();
    if (zipCloseFileInZip(zip_) != ZIP_OK) NotWritten(current_);
}

void ZipSink::CopyRaw(unzFile from, const ZipEntry& entry) {
    unz64_file_pos position = entry.position;
    unz_file_info64 info{};
    int method = 0, level = 0;
    if (unzGoToFilePos64(from, &position) != UNZ_OK ||
        unzGetCurrentFileInfo64(from, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile2(from, &method, &level, 1) != UNZ_OK)
        throw CaseFileError(
            QStringLiteral("Книга .xlsx повреждена: часть «%1» не читается.").arg(entry.name));
    zip_fileinfo out{};
    out.dosDate = info.dosDate;
    out.internal_fa = info.internal_fa;
    out.external_fa = info.external_fa;
    const QByteArray utf8 = entry.name.toUtf8();
    const bool large = info.uncompressed_size >= kZip64From || info.compressed_size >= kZip64From;
    bool ok = zipOpenNewFileInZip4_64(zip_, utf8.constData(), &out, nullptr, 0, nullptr, 0, nullptr, method,
                                      level, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 1 << 11,
                                      large ? 1 : 0) == ZIP_OK;
    std::vector<char> buffer(std::size_t{1} << 16);
    for (int n;
         ok && (n = unzReadCurrentFile(from, buffer.data(), static_cast<unsigned>(buffer.size()))) != 0;)
        ok = n > 0 && zipWriteInFileInZip(zip_, buffer.data(), static_cast<unsigned>(n)) == ZIP_OK;
    unzCloseCurrentFile(from);
    ok = ok && zipCloseFileInZipRaw64(zip_, info.uncompressed_size, info.crc) == ZIP_OK;
    if (!ok) NotWritten(entry.name);
}

void ZipSink::Close() {
    zipFile zip = zip_;
    zip_ = nullptr;
    if (zipClose(zip, nullptr) != ZIP_OK)
        throw CaseFileError(QStringLiteral("Книга .xlsx не записывается: оглавление архива не ложится."));
}

} // namespace cases
