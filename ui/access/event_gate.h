#pragma once
// What the window tells assistive technology, thinned to what a listener can use.
//
// Typing one claim rewrites the fields of every page, most of them not shown: a
// screen reader hearing each of those changes would have nothing to say of them,
// and spends its time on them instead. Text and value events of controls that are
// not shown are dropped here, and the page tabs' focus is put on the shown page's
// tab; everything else passes as Qt sends it.

class QObject;

namespace a11y {

// Safe to call more than once.
void InstallEventGate();

// While a Quiet lives, description changes of `object` are not passed on: the
// announcer writes a field's description and puts it back without being heard.
class Quiet {
public:
    explicit Quiet(const QObject* object);
    ~Quiet();
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    const QObject* previous_;
};

} // namespace a11y
