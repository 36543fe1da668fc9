#pragma once
// The frame of the mass lists, drawn whole at any scale.
//
// At a fractional scale (125 %, 150 %) a style's one-pixel frame falls between device
// pixels, and the viewport and the scroll bar, placed on rounded pixels, paint over
// what is left of it. This frame is two logical pixels wide: its line sits on the
// outermost device pixels the list owns, and the pixel of room inside it takes up
// the rounding, so nothing the list holds reaches the line.

class QFrame;

namespace entry {

// Gives the list the frame's width; the list then paints its frame with PaintListFrame
// in place of the style's.
void SetUpListFrame(QFrame& list);

// Paints the frame of `list`, from inside its paint event.
void PaintListFrame(QFrame& list);

} // namespace entry
