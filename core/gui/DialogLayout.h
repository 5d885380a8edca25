#pragma once
// Placing a dialog's controls from their rectangles in dialog units, so
// that they read in the font the dialog really has: the units come from that
// font's metrics, a drop-down combo box is one line high however tall its
// rectangle (which counts its open list), and a caption that the font makes
// wider than its control takes the free room beside it.
#include <vector>

class QAbstractButton;
class QComboBox;
class QString;
class QWidget;

// DialogUnitsToPixels (declared with the dialog base) makes a horizontal
// unit a quarter of the font's average letter width and a vertical unit an
// eighth of its height, unrounded; it rounds edges, not sizes, so controls
// that touch in dialog units touch in pixels and never overlap by a pixel.

// The height of a closed drop-down combo box placed in a rectangle `height`
// pixels high: the style's height for its font, or less when the rectangle
// is lower but still holds a line of text.
int ClosedComboHeight(const QComboBox* combo, int height);

// Widens each label, check box, radio button and push button of `controls`
// whose caption is wider than the control, to the right as far as its
// caption needs and the room allows: up to the next control beside it
// (visible or hidden), the edge of the group box holding it, or the edge of
// its parent. Still too narrow, a caption high enough for two lines wraps
// its words (a check box's or radio button's caption then holds line
// breaks); where only the dialog's edge (or that of a group box reaching
// it) stops the caption, the dialog widens for it; a one-line caption hemmed
// in by its neighbours takes a font up to a fifth smaller. A drop-down list
// is fitted the same way to its widest item.
void FitCaptionsToText(const std::vector<QWidget*>& controls);

// A button's caption as the program set it, without the line breaks that
// FitCaptionsToText put in.
QString CaptionAsSet(const QAbstractButton* button);
