#include "formats/zip_parts.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "formats/block_queue.h"
#include "formats/file_error.h"

namespace formats {

namespace {

// Each archive opened on a device reads it at a place of its own: each read or write is a seek
// and the read or write, under the device's lock where it has one.
struct DeviceStream {
    QIODevice* device;
    std::mutex* lock;
    qint64 pos = 0;

    std::unique_lock<std::mutex> Hold() const {
        return lock != nullptr ? std::unique_lock<std::mutex>(*lock) : std::unique_lock<std::mutex>();
    }
};

bool SeekTo(DeviceStream& s) {
    return s.device->pos() == s.pos || s.device->seek(s.pos);
}

voidpf ZCALLBACK DeviceOpen(voidpf lock, const void* device, int) {
    auto* d = static_cast<QIODevice*>(const_cast<void*>(device));
    auto* stream = new DeviceStream{d, static_cast<std::mutex*>(lock)};
    const auto hold = stream->Hold();
    stream->pos = d->pos();
    return stream;
}
uLong ZCALLBACK DeviceRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto& s = *static_cast<DeviceStream*>(stream);
    const auto hold = s.Hold();
    if (!SeekTo(s)) return 0;
    const qint64 n = s.device->read(static_cast<char*>(buffer), static_cast<qint64>(size));
    if (n > 0) s.pos += n;
    return n < 0 ? 0 : static_cast<uLong>(n);
}
uLong ZCALLBACK DeviceWrite(voidpf, voidpf stream, const void* data, uLong size) {
    auto& s = *static_cast<DeviceStream*>(stream);
    const auto hold = s.Hold();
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
    const auto hold = s.Hold();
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

std::function<void(PartThread)>& PartThreadFault() {
    static std::function<void(PartThread)> fault;
    return fault;
}

// The handles a read-ahead thread holds. minizip keeps one current part per handle, so while a
// part is inflated ahead, any other use of its handle would move that thread's part under it.
#ifndef NDEBUG
std::mutex claimedLock;
std::vector<unzFile> claimed;

void Claim(unzFile zip, bool take) {
    const std::lock_guard<std::mutex> hold(claimedLock);
    if (take)
        claimed.push_back(zip);
    else
        claimed.erase(std::find(claimed.begin(), claimed.end(), zip));
}
bool Claimed(unzFile zip) {
    const std::lock_guard<std::mutex> hold(claimedLock);
    return std::find(claimed.begin(), claimed.end(), zip) != claimed.end();
}
#else
void Claim(unzFile, bool) {}
#endif

[[noreturn]] void NotWritten(const QString& part) {
    throw FileError(QStringLiteral("Книга .xlsx не записывается: часть «%1» не ложится в архив.").arg(part));
}

// Parts above 4 GiB need the zip64 fields; a part that may grow past it while it is written
// (the priced sheet) is given them from the start.
constexpr quint64 kZip64From = 0xFFFFFFFFULL;

} // namespace

// The deflating of a streamed part, on a thread of its own: the caller gives blocks of the part,
// at most a few ahead, and the thread deflates and writes them in order. Whatever stops the
// thread (a block that cannot be written, memory run out) closes the queue and is kept; the
// caller is thrown it at its next block or at the end.
struct ZipSink::Deflater {
    BlockQueue<QByteArray> blocks{4};
    std::exception_ptr failure; // read once the thread has ended
    std::thread thread;

    explicit Deflater(ZipSink& sink) {
        const std::function<void(PartThread)> fault = PartThreadFault();
        thread = std::thread([this, &sink, fault] {
            try {
                while (std::optional<QByteArray> block = blocks.Take()) {
                    if (fault) fault(PartThread::Deflate);
                    sink.Deflate(*block);
                }
            } catch (...) {
                failure = std::current_exception();
                blocks.Close();
            }
        });
    }
    // Waits for the thread to write what it was given, and throws what stopped it.
    void Finish() {
        blocks.Close();
        if (thread.joinable()) thread.join();
        if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    }
};

zlib_filefunc64_def DeviceFileFunctions(std::mutex* lock) {
    return {DeviceOpen, DeviceRead, DeviceWrite, DeviceTell, DeviceSeek, DeviceClose, DeviceError, lock};
}

void SetPartThreadFault(std::function<void(PartThread)> fault) {
    PartThreadFault() = std::move(fault);
}

// A part inflated ahead on a thread of its own, a few blocks at a time, while the caller parses
// what it has: inflating a sheet and checking its sum are a fifth of reading it. Until the part
// is closed, only this thread uses the archive's handle.
struct BoundedPart::Ahead {
    static constexpr int kBlock = 1 << 18;
    struct Block {
        QByteArray bytes;
        int size = 0; // 0 at the part's end, below 0 where minizip failed
    };
    BlockQueue<Block> ready{4};
    std::exception_ptr failure; // what stopped the thread; read once the queue is closed
    std::thread thread;
    unzFile zip;
    Block current;     // the block being taken
    qsizetype at = 0;  // how much of it has been
    bool over = false; // its end or its failure has been taken

    Ahead(unzFile handle, qint64 limit) : zip(handle) {
        Claim(zip, true);
        try {
            thread = std::thread([this, limit, fault = PartThreadFault()] { Run(limit, fault); });
        } catch (...) {
            Claim(zip, false);
            throw;
        }
    }
    ~Ahead() {
        ready.Close();
        if (thread.joinable()) thread.join();
        Claim(zip, false);
    }
    void Run(qint64 limit, const std::function<void(PartThread)>& fault) {
        try {
            for (qint64 total = 0;;) {
                if (fault) fault(PartThread::ReadAhead);
                QByteArray bytes(kBlock, Qt::Uninitialized);
                const int n = unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(kBlock));
                if (n > 0) total += n;
                // Past the bound nothing more is inflated: the reader refuses the part there.
                if (!ready.Give({std::move(bytes), n}) || n <= 0 || total > limit) break;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        ready.Close();
    }
    // The next block into `current`; false where there is none to come. Throws what stopped the
    // thread before the part's end.
    bool Next() {
        std::optional<Block> next = ready.Take();
        if (!next) {
            if (failure) std::rethrow_exception(failure);
            return false;
        }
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
    assert(!Claimed(zip_) && "the handle is being read ahead");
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
    assert(!Claimed(zip_) && "the handle is being read ahead");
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
        bool next = false;
        try {
            next = a.Next();
        } catch (...) {
            failed_ = true;
            a.over = true;
            throw;
        }
        if (!next || a.current.size < 0) {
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
    if (!zip_) throw FileError(QStringLiteral("Книга .xlsx не создаётся: архив не открывается для записи."));
}

ZipSink::~ZipSink() {
    if (deflater_) {
        try {
            deflater_->Finish();
        } catch (...) { // the archive is given up: whatever stopped the thread has been thrown
        }
    }
    deflater_.reset();
    if (zip_) zipClose(zip_, nullptr);
}

void ZipSink::Put(const QString& name, QByteArrayView data, int level) {
    Begin(name, level, static_cast<quint64>(data.size()) >= kZip64From);
    Write(data);
    End();
}

void ZipSink::Begin(const QString& name, int level, bool large, bool beside) {
    assert(!deflater_ && "a part is still being deflated beside");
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
    const std::unique_ptr<Deflater> deflater = std::move(deflater_);
    deflater->Finish();
}

void ZipSink::End() {
    StopDeflater();
    if (zipCloseFileInZip(zip_) != ZIP_OK) NotWritten(current_);
}

void ZipSink::CopyRaw(unzFile from, const ZipEntry& entry) {
    assert(!deflater_ && "a part is still being deflated beside");
    assert(!Claimed(from) && "the handle is being read ahead");
    unz64_file_pos position = entry.position;
    unz_file_info64 info{};
    int method = 0, level = 0;
    if (unzGoToFilePos64(from, &position) != UNZ_OK ||
        unzGetCurrentFileInfo64(from, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        unzOpenCurrentFile2(from, &method, &level, 1) != UNZ_OK)
        throw FileError(QStringLiteral("Книга .xlsx повреждена: часть «%1» не читается.").arg(entry.name));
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
    assert(!deflater_ && "a part is still being deflated beside");
    zipFile zip = zip_;
    zip_ = nullptr;
    if (zipClose(zip, nullptr) != ZIP_OK)
        throw FileError(QStringLiteral("Книга .xlsx не записывается: оглавление архива не ложится."));
}

} // namespace formats
