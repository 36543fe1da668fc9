#include "formats/xml_tokenizer.h"

#include "formats/xml_chars.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace formats {

namespace {

// A text handed to the handler in one call is at most this long (its size is an int).
constexpr qsizetype kTextPiece = qsizetype{1} << 30;

} // namespace

XmlTokenizer::XmlTokenizer(XmlHandler& handler) : handler_(handler) {}

std::optional<bool> XmlTokenizer::Reads(QByteArrayView head, bool last) {
    if (head.size() >= 2) {
        const auto a = static_cast<unsigned char>(head[0]), b = static_cast<unsigned char>(head[1]);
        if ((a == 0xFE && b == 0xFF) || (a == 0xFF && b == 0xFE) || a == 0 || b == 0) return false;
    } else if (!last) {
        return std::nullopt;
    }
    if (head.startsWith("\xEF\xBB\xBF")) head = head.sliced(3);
    const QByteArrayView declaration("<?xml");
    if (!head.startsWith(declaration)) {
        if (!last && head.size() < declaration.size() && declaration.startsWith(head)) return std::nullopt;
        return true;
    }
    const qsizetype close = head.indexOf("?>");
    if (close < 0) return last || head.size() > 4096 ? std::optional<bool>(true) : std::nullopt;
    const QByteArrayView text = head.first(close);
    const qsizetype at = text.indexOf("encoding");
    if (at < 0) return true;
    qsizetype i = at + 8;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i == text.size() || text[i] != '=') return true;
    for (++i; i < text.size() && IsSpace(text[i]);) ++i;
    if (i == text.size() || (text[i] != '"' && text[i] != '\'')) return true;
    const qsizetype end = text.indexOf(text[i], i + 1);
    if (end < 0) return true;
    return text.sliced(i + 1, end - i - 1).compare("UTF-8", Qt::CaseInsensitive) == 0;
}

XmlTokenizer::Status XmlTokenizer::Feed(const char* data, qsizetype size, bool last) {
    if (pos_ > 0) {
        buffer_.erase(0, static_cast<std::size_t>(pos_));
        base_ += pos_;
        validEnd_ -= pos_;
        pos_ = 0;
    }
    buffer_.append(data, static_cast<std::size_t>(size));
    last_ = last;
    Validate();
    if (last && validEnd_ < static_cast<qsizetype>(buffer_.size())) invalid_ = true; // cut inside a character
    if (base_ == 0 && pos_ == 0 && phase_ == Phase::Prolog && buffer_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        pos_ = 3;
        declarationAt_ = 3;
    }
    return Run();
}

XmlTokenizer::Status XmlTokenizer::Resume() {
    return Run();
}

void XmlTokenizer::Validate() {
    validEnd_ =
        CheckedEnd(buffer_.data(), validEnd_, static_cast<qsizetype>(buffer_.size()), invalid_, lines_);
}

XmlTokenizer::Status XmlTokenizer::Run() {
    for (;;) {
        if (stop_ || error_ != nullptr || dtd_) return Status::Failed;
        if (suspend_) {
            suspend_ = false;
            return Status::Suspended;
        }
        if (pos_ == validEnd_) break;
        const qsizetype before = pos_;
        const Step step = Token();
        if (step == Step::Failed) return Status::Failed;
        if (step == Step::NeedMore || pos_ == before) {
            if (stop_) return Status::Failed;
            if (invalid_) break;
            if (Complete()) {
                Fail("документ обрывается посреди разметки", pos_);
                return Status::Failed;
            }
            return Status::More;
        }
    }
    if (invalid_) {
        Fail("недопустимый знак или неверная кодировка UTF-8", validEnd_);
        return Status::Failed;
    }
    if (!Complete()) return Status::More;
    if (phase_ != Phase::Epilog) {
        Fail(phase_ == Phase::Prolog ? "нет корневого элемента" : "документ обрывается: элемент не закрыт",
             pos_);
        return Status::Failed;
    }
    return Status::Done;
}

XmlTokenizer::Step XmlTokenizer::Fail(const char* why, qsizetype at) {
    if (error_ == nullptr) {
        error_ = why;
        const qsizetype upTo = std::min(at, static_cast<qsizetype>(buffer_.size()));
        // Lines are counted as the bytes are checked, before a tag's bytes are rewritten in place;
        // the bytes from the failure on are still as the part has them.
        errorLine_ = lines_ - LineBreaks(buffer_.data() + upTo, buffer_.data() + validEnd_) + 1;
    }
    return Step::Failed;
}

QString XmlTokenizer::Error() const {
    return QStringLiteral("строка %1: %2")
        .arg(errorLine_)
        .arg(QString::fromUtf8(error_ != nullptr ? error_ : "разбор прерван"));
}

XmlTokenizer::Step XmlTokenizer::Token() {
    return buffer_[static_cast<std::size_t>(pos_)] == '<' ? Markup() : Text();
}

void XmlTokenizer::Emit(const char* from, const char* to) {
    while (to - from > kTextPiece) {
        handler_.Text(from, static_cast<int>(kTextPiece));
        from += kTextPiece;
    }
    if (to > from) handler_.Text(from, static_cast<int>(to - from));
}

// Before the root and after it only blanks may stand, and nobody hears of them.
XmlTokenizer::Step XmlTokenizer::Blanks(const char* stop) {
    const char* const data = buffer_.data();
    for (const char* q = data + pos_; q < stop; ++q) {
        if (!IsSpace(*q)) return Fail("текст вне корневого элемента", q - data);
    }
    pos_ = stop - data;
    return Step::Done;
}

XmlTokenizer::Step XmlTokenizer::Text() {
    const char* const data = buffer_.data();
    const char* const begin = data + pos_;
    const char* const end = data + validEnd_;
    const auto* lt = static_cast<const char*>(std::memchr(begin, '<', static_cast<std::size_t>(end - begin)));
    const bool whole = lt != nullptr || Complete();
    const char* const stop = lt != nullptr ? lt : end;
    if (phase_ != Phase::Content) return Blanks(stop);
    offset_ = base_ + pos_;
    length_ = 0;
    const char* run = begin;
    const char* q = begin;
    bool more = false;
    while (q < stop && !stop_) {
        const char c = *q;
        if (c != '&' && c != '\r' && c != ']') {
            ++q;
            continue;
        }
        if (c == ']') {
            if (stop - q >= 3) {
                if (q[1] == ']' && q[2] == '>') return Fail("«]]>» в тексте", q - data);
            } else if (!whole && (stop - q == 1 || q[1] == ']')) {
                Emit(run, q); // perhaps "]]>" cut by the chunk's end
                run = q;
                more = true;
                break;
            }
            ++q;
            continue;
        }
        Emit(run, q);
        if (c == '\r') {
            if (q + 1 == stop && !whole) {
                more = true; // CR LF cut in two
                run = q;
                break;
            }
            handler_.Text("\n", 1);
            q += q + 1 < stop && q[1] == '\n' ? 2 : 1;
            run = q;
            continue;
        }
        const char* at = q;
        char32_t code = 0;
        const Step step = Reference(at, stop, code);
        if (step == Step::Failed) return step;
        if (step == Step::NeedMore) {
            if (whole) return Fail("ссылка без «;»", q - data);
            more = true;
            run = q;
            break;
        }
        char bytes[4];
        Emit(bytes, bytes + EncodeUtf8(code, bytes));
        q = run = at;
    }
    if (!more) Emit(run, q);
    pos_ = (more ? run : q) - data;
    return more ? Step::NeedMore : Step::Done;
}

XmlTokenizer::Step XmlTokenizer::Reference(const char*& at, const char* end, char32_t& code) {
    const char* const data = buffer_.data();
    const qint64 place = base_ + (at - data);
    const char* semicolon = at + 1;
    if (referenceAt_ == place) semicolon = std::max(semicolon, data + (referenceLooked_ - base_));
    // A reference is a name or a number: anything else before its ";" leaves it unfinished at
    // once, so no reference is waited for past its own bytes.
    while (semicolon < end && *semicolon != ';' && (IsNameChar(*semicolon) || *semicolon == '#')) ++semicolon;
    if (semicolon == end) {
        referenceAt_ = place;
        referenceLooked_ = base_ + (end - data);
        return Step::NeedMore;
    }
    if (*semicolon != ';') return Fail("ссылка без «;»", at - data);
    const auto c = Referenced(std::string_view(at + 1, static_cast<std::size_t>(semicolon - at - 1)));
    if (!c) return Fail("ссылка на неизвестную сущность или недопустимый знак", at - buffer_.data());
    code = *c;
    at = semicolon + 1;
    return Step::Done;
}

XmlTokenizer::Step XmlTokenizer::Markup() {
    const char* const p = buffer_.data() + pos_;
    if (validEnd_ - pos_ < 2) return Step::NeedMore;
    // Once nothing more is to come, the token is read as it stands, for its own error.
    if (!Complete() && !invalid_ && !MayEnd()) return Step::NeedMore;
    if (p[1] == '/') return EndTag();
    if (p[1] == '?' || p[1] == '!') return Special();
    return StartTag();
}

// Whether the markup at pos_ may end in what has come: a start tag's ">" outside its quoted
// values, an end tag's ">", "?>", "-->" (or the "--" a comment may not hold otherwise), "]]>". A
// "<" that no markup may hold says yes too, so that the reading finds the fault at once.
bool XmlTokenizer::MayEnd() {
    const char* const data = buffer_.data();
    const char* const p = data + pos_;
    const char* const end = data + validEnd_;
    const qint64 token = base_ + pos_;
    if (pendingToken_ != token) {
        pendingToken_ = token;
        pendingLooked_ = token + 1;
        pendingQuote_ = 0;
    }
    const char* q = data + (pendingLooked_ - base_);
    // Where the closing characters may begin, and the sequence they end with.
    const char* from = p + 1;
    std::string_view close;
    if (p[1] == '?') {
        from = p + 2;
        close = "?>";
    } else if (p[1] == '!') {
        const std::string_view available(p, static_cast<std::size_t>(end - p));
        if (available.substr(0, 4) == "<!--") {
            from = p + 4;
            close = "--";
        } else if (available.substr(0, 9) == "<![CDATA[") {
            from = p + 9;
            close = "]]>";
        } else {
            return true; // a few bytes tell what else it is
        }
    } else if (p[1] == '/') {
        close = ">";
    }
    if (close.empty()) {
        // A start tag: quote marks open and close its values, and a ">" inside one ends nothing.
        char quote = pendingQuote_;
        for (; q < end; ++q) {
            const char c = *q;
            if (c == '<') return true;
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '>') {
                return true;
            } else if (c == '"' || c == '\'') {
                quote = c;
            }
        }
        pendingQuote_ = quote;
        pendingLooked_ = base_ + (end - data);
        return false;
    }
    // The sequence may have begun before the last look ended.
    q = std::max(from, q);
    q -= std::min<std::ptrdiff_t>(q - from, static_cast<std::ptrdiff_t>(close.size()) - 1);
    const auto size = static_cast<std::size_t>(end - q);
    if (q < end && std::string_view(q, size).find(close) != std::string_view::npos) return true;
    pendingLooked_ = base_ + (end - data);
    return false;
}

XmlTokenizer::Step XmlTokenizer::Special() {
    const char* const data = buffer_.data();
    const char* const end = data + validEnd_;
    const char* const p = data + pos_;
    if (p[1] == '?') {
        const char* const close = Find(p + 2, end, "?>");
        if (close == nullptr) return Step::NeedMore;
        const char* target = p + 2;
        const char* targetEnd = target;
        while (targetEnd < close && IsNameChar(*targetEnd)) ++targetEnd;
        if (targetEnd == target || !IsNameStart(*target) || (targetEnd < close && !IsSpace(*targetEnd)))
            return Fail("неверная инструкция обработки", pos_);
        const std::string_view name(target, static_cast<std::size_t>(targetEnd - target));
        // "xml" in any case is reserved: only the declaration, spelt so, at the very start.
        const bool reserved =
            name.size() == 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l';
        if (reserved && (name != "xml" || base_ + pos_ != declarationAt_))
            return Fail("объявление XML не в начале документа или написано не так", pos_);
        pos_ = close + 2 - data;
        return Step::Done;
    }
    const std::string_view available(p, static_cast<std::size_t>(end - p));
    static constexpr std::string_view kComment = "<!--", kCdata = "<![CDATA[", kDoctype = "<!DOCTYPE";
    const auto startsWith = [&](std::string_view what) { return available.substr(0, what.size()) == what; };
    const auto cutShort = [&](std::string_view what) {
        return available.size() < what.size() && what.substr(0, available.size()) == available;
    };
    if (startsWith(kComment)) {
        const char* const close = Find(p + kComment.size(), end, "--");
        if (close == nullptr || close + 2 == end) return Step::NeedMore;
        if (close[2] != '>') return Fail("«--» внутри комментария", close - data);
        pos_ = close + 3 - data;
        return Step::Done;
    }
    if (startsWith(kCdata)) {
        if (phase_ != Phase::Content) return Fail("раздел CDATA вне корневого элемента", pos_);
        const char* const close = Find(p + kCdata.size(), end, "]]>");
        if (close == nullptr) return Step::NeedMore;
        offset_ = base_ + pos_;
        length_ = 0;
        const char* run = p + kCdata.size();
        for (const char* q = run; q < close; ++q) {
            if (*q != '\r') continue;
            Emit(run, q);
            handler_.Text("\n", 1);
            if (q + 1 < close && q[1] == '\n') ++q;
            run = q + 1;
        }
        Emit(run, close);
        pos_ = close + 3 - data;
        return Step::Done;
    }
    if (startsWith(kDoctype)) {
        dtd_ = true;
        Fail("объявление DTD", pos_);
        return Step::Failed;
    }
    if (cutShort(kComment) || cutShort(kCdata) || cutShort(kDoctype)) return Step::NeedMore;
    return Fail("неизвестная разметка после «<!»", pos_);
}

} // namespace formats
