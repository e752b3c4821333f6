// conformPreviewHooks: the two pictures of the conform run (the unmatched
// element and what it would look like after the change), in the conform
// dialog's preview and in the differences window (dialog 85), which carries
// the same items with the same ids; their balloon texts; the choice of a
// preview cell by clicking the replacement picture; the window's layout.
//
// A picture that cannot show an element shows a label instead (see
// conformPreview.h), drawn upper-cased as a text node. The stand-in host
// draws nothing, so the label last drawn into each picture is kept for
// whoever asks (conformPreview_shownLabel).
#pragma once
#include <string>

#include "conformItemIds.h"
#include "dialogIds.h"
#include "tlTypes.h"

class MSDialog;
struct DialogMessage;
struct DialogItemMessage;

constexpr long CONFORMPREVIEW_HOOK_DIALOG = 41093;
constexpr long CONFORMPREVIEW_HOOK_PICTURES = 41094;
// Items of dialog 85: the conform dialog's, under the same ids (conformItemIds.h).
// The window's size in dialog units: the start size and the smallest.
constexpr int CONFORMPREVIEW_START_WIDTH = 300;
constexpr int CONFORMPREVIEW_START_HEIGHT = 384;
constexpr int CONFORMPREVIEW_MIN_WIDTH = 240;
constexpr int CONFORMPREVIEW_MIN_HEIGHT = 288;

// Hook 41093 of dialog 85: sizes the window from the remembered size
// (gSettings.dialog.conform.diffs, pixels; the start size when either is
// 0), keeps it at least 240 by 288 units, lays it out and stores its size;
// action buttons other than Cancel leave it open; the focus sets
// lastFocusedDialog, destroying clears it.
void conformPreviewHooks_dialog(DialogMessage* message);
// Hook 41094 of the pictures 40669 (element) and 40670 (replacement) in
// both dialogs: draws them, sets their balloon texts, and a click on the
// replacement picture of a cell candidate that leaves its name or library
// open asks for the preview cell.
void conformPreviewHooks_preview(DialogItemMessage* message);
// Lays dialog 85 out for a size in pixels: the element's frame on the left
// half, the replacement's on the right, the descriptions under each half
// and the difference text under both.
void conformPreviewHooks_layout(MSDialog* dialog, int widthPixels, int heightPixels);

// The label the picture (40669 or 40670) of the dialog showed when it was
// last drawn, as drawn (upper-cased); empty when it showed an element or
// was not drawn.
std::u16string conformPreview_shownLabel(MSDialog* dialog, int itemId);
// The balloon text of a picture by balloon.sPreviewMode: empty unless an
// element error other than a shared-cell definition is shown and a row is
// chosen. 0 with a text, else 0x8000. out holds capacity characters.
int conformPreview_buildBalloon(int itemId, TChar* out, int capacity);
// Copies the element, replacement and difference texts of the conform
// dialog into dialog 85 and redraws its pictures (nothing without both).
void conformPreview_updateWindow();
