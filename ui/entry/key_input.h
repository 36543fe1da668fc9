#pragma once
// Turns a Qt key event into the one character a key-press handler sees, the way
// the classic toolkit delivers it: Ctrl+letter as its control character, Backspace
// as 8, Enter as 13. Keys that produce no character give no character.

#include <optional>

class QKeyEvent;

namespace entry {

// Which keys were held down when the character being handled was typed.
struct KeysDown {
    bool control = false;
    bool v = false; // the key that carries V (М on a Russian layout)
    bool c = false; // the key that carries C (С on a Russian layout)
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

} // namespace entry
