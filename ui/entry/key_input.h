#pragma once
// Turns a Qt key event into the one character a key-press handler sees, the way
// the classic toolkit delivers it: Ctrl+letter as its control character, Backspace
// as 8, Enter as 13. Keys that produce no character give no character.

#include <QKeyEvent>
#include <optional>

namespace entry {

// Which keys were held down when the character being handled was typed.
struct KeysDown {
    bool control = false;
    bool v = false; // the key that carries V (М on a Russian layout)
    bool c = false; // the key that carries C (С on a Russian layout)
    bool a = false; // the key that carries A (Ф on a Russian layout)
};

struct TypedChar {
    char16_t key = 0;
    KeysDown down;
};

std::optional<TypedChar> TranslateKey(const QKeyEvent& event);

// The keys held down for the character now being handled; outside a key-press
// handler nothing counts as held.
KeysDown CurrentKeysDown();

// Sets the held keys for the duration of one key-press handler.
class KeysDownScope {
public:
    explicit KeysDownScope(KeysDown down);
    ~KeysDownScope();
    KeysDownScope(const KeysDownScope&) = delete;
    KeysDownScope& operator=(const KeysDownScope&) = delete;

private:
    KeysDown saved_;
};

// A key press as our controls take it: the handler sees the typed character first
// and may drop or replace it; the control's own key handling (`base`) then acts
// only on what survived. Keys that type nothing go straight to `base`.
template <typename Handler, typename Base>
void DeliverKeyPress(QKeyEvent* event, Handler&& handler, Base&& base) {
    const std::optional<TypedChar> typed = TranslateKey(*event);
    if (!typed) {
        base(event);
        return;
    }
    char16_t key = typed->key;
    {
        const KeysDownScope scope(typed->down);
        handler(key);
    }
    if (key == 0) {
        event->accept();
        return;
    }
    // The control gets the surviving character alone, without the modifiers it was
    // typed with: Shift+Enter must break the line like Enter, and Alt+digit must
    // not reach a control that might treat it as a command.
    const int plainKey = key == 8 ? Qt::Key_Backspace : key == 13 ? Qt::Key_Return : 0;
    QKeyEvent plain(event->type(), plainKey, Qt::NoModifier, QString(QChar(key)), event->isAutoRepeat());
    base(&plain);
    event->setAccepted(plain.isAccepted());
}

} // namespace entry
