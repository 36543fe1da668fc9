#pragma once
// Says a text to a screen reader the way the platform's readers listen for it.
//
// Qt 6.4 has no announcement of its own, and what it sends for a changed
// description is no use: over AT-SPI it names the object instead of the new text
// (Orca then says nothing), and its UI Automation bridge sends no description or
// name change of a text field at all. So the announcement goes out here, beside Qt.

class QString;
class QWidget;

namespace a11y {

// `speaker` is the control with the focus, whose description already reads `text`.
// Returns whether a reader could be told (a bus or an automation client is there).
bool AnnounceOnPlatform(QWidget* speaker, const QString& text);

} // namespace a11y
