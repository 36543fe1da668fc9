#include "cases/xlsx_zip.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "cases/table.h"

namespace cases {

namespace {

voidpf ZCALLBACK DeviceOpen(voidpf, const void* device, int) {
    return const_cast<void*>(device);
}
uLong ZCALLBACK DeviceRead(voidpf, voidpf stream, void* buffer, uLong size) {
    const qint64 n =
        static_cast<QIODevice*>(stream)->read(static_cast<char*>(buffer), static_cast<qint64>(size));
    return n < 0 ? 0 : static_cast<uLong>(n);
}
uLong ZCALLBACK DeviceWrite(voidpf, voidpf stream, const void* data, uLong size) {
    const qint64 n =
        static_cast<QIODevice*>(stream)->write(static_cast<const char*>(data), static_cast<qint64>(size));
    return n < 0 ? 0 : static_cast<uLong>(n);
}
ZPOS64_T ZCALLBACK DeviceTell(voidpf, voidpf stream) {
    return static_cast<ZPOS64_T>(static_cast<QIODevice*>(stream)->pos());
}
long ZCALLBACK DeviceSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* device = static_cast<QIODevice*>(stream);
    if (offset > static_cast<ZPOS64_T>(LLONG_MAX)) return -1;
    qint64 to = static_cast<qint64>(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) to += device->pos();
    if (origin == ZLIB_FILEFUNC_SEEK_END) to += device->size();
    return to >= 0 && device->seek(to) ? 0 : -1;
}
int ZCALLBACK DeviceClose(voidpf, voidpf) {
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

// The deflating of a streamed part, on a thread of its own: the caller hands over blocks of the
// part, at most a few ahead, and the thread deflates and writes them in order. A block that
// cannot be written stops the thread; the caller learns it at its next block or at the end.
struct ZipSink::Deflater {
    static constexpr std::size_t kAhead = 4;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<QByteArray> blocks;
    bool finished = false; // no more blocks will come
    bool failed = false;
    std::thread thread;

    explicit Deflater(ZipSink& sink) {
        thread = std::thread([this, &sink] { Run(sink); });
    }
    void Run(ZipSink& sink) {
        for (;;) {
            QByteArray block;
            {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [this] { return !blocks.empty() || finished; });
                if (blocks.empty()) return;
                block = std::move(blocks.front());
                blocks.pop_front();
            }
            changed.notify_all();
            bool ok = true;
            try {
                sink.Deflate(block);
            } catch (const CaseFileError&) {
                ok = false;
            }
            if (!ok) {
                const std::lock_guard<std::mutex> hold(lock);
                failed = true;
                blocks.clear();
                changed.notify_all();
                return;
            }
        }
    }
    // False where the thread has failed.
    bool Push(QByteArray&& block) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [this] { return blocks.size() < kAhead || failed; });
        if (failed) return false;
        blocks.push_back(std::move(block));
        hold.unlock();
        changed.notify_all();
        return true;
    }
    // Waits for the thread to write what it was given; false where it failed.
    bool Finish() {
        {
            const std::lock_guard<std::mutex> hold(lock);
            finished = true;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
        return !failed;
    }
};

zlib_filefunc64_def DeviceFileFunctions() {
    return {DeviceOpen, DeviceRead, DeviceWrite, DeviceTell, DeviceSeek, DeviceClose, DeviceError, nullptr};
}

BoundedPart::~BoundedPart() {
    if (open_) unzCloseCurrentFile(zip_);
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
    if (!open_) return true;
    open_ = false;
    return unzCloseCurrentFile(zip_) == UNZ_OK;
}

qint64 BoundedPart::readData(char* data, qint64 maxSize) {
    if (overLimit_ || failed_ || !open_) return -1;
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
    if (!deflater_->Push(std::move(data))) {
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
