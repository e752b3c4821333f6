// watermarkDialog: the watermark dialog (40), its texts (stamp, status,
// model text, the multi-line scope text), the checking-flags list and the
// changes since certification; and the watermark key-ins of group 0x031E
// and the watermarking toolbox (250).
//
// The dialog record is this module's state: the fields the dialog shows,
// the shown cell's position and model, and the next position find-next
// continues from.
#pragma once
#include <string>

#include "dialogIds.h"
#include "tlTypes.h"
#include "watermarkItemIds.h"

struct DgnModelRef;
struct WatermarkInfo;
struct MSDialog;

// What the dialog shows (wide here; the dialog's items take them as they
// are).
struct WatermarkDialogRecord
{
    std::u16string cellName;  // at most 31 characters
    std::u16string stamp;     // at most 255
    std::u16string featureTables;
    std::u16string user;
    std::u16string certified;
    Int32 totalElements = 0;
    std::u16string status;  // at most 31
    std::u16string modelText;
    UInt32 filePos = 0;
    DgnModelRef* model = nullptr;
    UInt32 nextPos = 0;
    Int32 modelCount = 0;
    Int32 referenceElements = 0;
    std::u16string scope;  // at most 1499
    std::u16string expires;
    std::u16string computer;
    std::u16string excludedCells;
};
const WatermarkDialogRecord& watermarkDialog_record();

// The stamp text of a record (at most 255 characters).
std::u16string watermarkDialog_stampText(const WatermarkInfo* info);
// Fills the dialog record from a read record; 0x8000 for a null record.
int watermarkInfo_copyToDialog(const WatermarkInfo* info, UInt32 filePos, DgnModelRef* model);
// "'%s' (%s): Pos = %ld": the display name cut at its last "," to 21
// characters, "Master", "Ref" or "Unknown". Empty when the model has no
// display name.
std::u16string waterMarkInfo_getModelString(UInt32 filePos, DgnModelRef* model);
// Reads the cell at the position: 0x8000 for position 0, an unreadable
// element or one that is no cell; else the linkage read's result. The cell
// name goes into the dialog record.
int watermark_readAtFilePos(WatermarkInfo* info, UInt32 filePos, DgnModelRef* model);
// Shows the cell at the position in dialog 40 ("NOT A WATERMARK" when it is
// none): 0, or 0x8000 for position 0 or a dialog that cannot be opened.
int watermarkRead_showDialog(UInt32 filePos, DgnModelRef* model);
// Closes dialog 40 and forgets the shown cell.
void watermarkRead_closeDialog();
// The checking-flags list of the shown watermark ("Watermark Checking
// Flags"); its rows are "%d,%s" pairs.
int watermarkDialog_showFlags();
std::u16string watermarkDialog_flagsList(const WatermarkInfo* info);
// The changes since certification of the shown watermark.
int watermark_showChanges();

// ---- key-ins ---------------------------------------------------------------------------
int cmd_trelvamond_watermark_findfirst(const TChar* unparsed);           // 0x031E0500
int cmd_trelvamond_watermark_findnext(const TChar* unparsed);            // 0x031E0600
int cmd_trelvamond_watermark_readwatermark(const TChar* unparsed);       // 0x031E0700
int cmd_trelvamond_watermark_removeinvalidation(const TChar* unparsed);  // 0x031E0900
int cmd_trelvamond_watermark_removeall(const TChar* unparsed);           // 0x031E0A00
int cmd_trelvamond_watermark_showchanges(const TChar* unparsed);         // 0x031E0B00
int cmd_trelvamond_watermark_blockinvalidation(const TChar* unparsed);   // 0x031E0C00
int cmd_trelvamond_watermark_viewflags(const TChar* unparsed);           // 0x031E0E00
int cmd_trelvamond_dialog_watermarking(const TChar* unparsed);           // 0x031A0500
// Hook 41066 of the watermarking toolbox.
void watermarkToolbox_dialogHook(struct DialogMessage* message);
// What brings the shell's menu check items up to date after the toolbox
// key-in and when the toolbox closes; the shell's menu registers it
// (dialogMenu_updateZORMainMenu) when the plug-in is loaded. Nothing until then.
void watermarkDialog_setMenuUpdater(void (*update)());
