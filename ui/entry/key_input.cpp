#include "ui/entry/key_input.h"

namespace entry {

namespace {

KeysDown g_keysDown;

// Under a Cyrillic layout the V and C keys carry М and С; Qt usually reports the
// Latin key while Ctrl is held, but not on every platform.
constexpr int kCyrillicEm = 0x041C;
constexpr int kCyrillicEs = 0x0421;
constexpr int kCyrillicEf = 0x0424;

bool IsKeyV(const QKeyEvent& e) {
    return e.key() == Qt::Key_V || e.key() == kCyrillicEm;
}
bool IsKeyC(const QKeyEvent& e) {
    return e.key() == Qt::Key_C || e.key() == kCyrillicEs;
}
bool IsKeyA(const QKeyEvent& e) {
    return e.key() == Qt::Key_A || e.key() == kCyrillicEf;
}

// The control character that Ctrl+key types, for keys that have one.
char16_t ControlCharacter(const QKeyEvent& e) {
    if (IsKeyV(e)) return 22;
    if (IsKeyC(e)) return 3;
    if (IsKeyA(e)) return 1;
    const int key = e.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char16_t>(key - Qt::Key_A + 1);
    const QString text = e.text();
    if (text.size() == 1 && text.at(0).unicode() < 32) return text.at(0).unicode();
    return 0;
}

} // namespace

std::optional<TypedChar> TranslateKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool control = mods.testFlag(Qt::ControlModifier);
    const bool alt = mods.testFlag(Qt::AltModifier);
    TypedChar typed;
    typed.down.control = control;
    typed.down.v = IsKeyV(event);
    typed.down.c = IsKeyC(event);
    typed.down.a = IsKeyA(event);

    switch (event.key()) {
    case Qt::Key_Backspace:
        if (alt) return std::nullopt;
        // Ctrl+Backspace types DEL, which no amount field takes.
        typed.key = control ? 127 : 8;
        return typed;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alt) return std::nullopt;
        // Ctrl+Enter types a bare line feed; Shift+Enter is Enter.
        typed.key = control ? 10 : 13;
        return typed;
    default:
        break;
    }
    // Ctrl together with Alt is AltGr on some platforms, which types the character
    // its key shows; Ctrl alone types a control character.
    if (control && !alt) {
        const char16_t ch = ControlCharacter(event);
        if (ch == 0) return std::nullopt;
        typed.key = ch;
        return typed;
    }
    // Whatever else puts a character into the text goes through the handler, Alt
    // held or not: Qt's editors insert the text of Alt+letter, and the key filter
    // must see it first.
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    const char16_t ch = text.at(0).unicode();
    // Tab, Escape and other control codes without Ctrl are navigation, not typing.
    if (ch < 32 || ch == 127) return std::nullopt;
    typed.key = ch;
    return typed;
}

KeysDown CurrentKeysDown() {
    return g_keysDown;
}

KeysDownScope::KeysDownScope(KeysDown down) : saved_(g_keysDown) {
    g_keysDown = down;
}

KeysDownScope::~KeysDownScope() {
    g_keysDown = saved_;
}

} // namespace entry
