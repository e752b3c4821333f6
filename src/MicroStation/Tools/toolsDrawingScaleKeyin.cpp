// toolsDrawingScaleKeyin: the drawing-scale key-ins (command numbers
// TOOLSDRAWINGSCALE_CMD_*): the settings dialog, saving and deleting the
// design file's records, choosing the sources and sizing the dialog.
#include "dgnData.h"
#include "mainSettings.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlTChar.h"
#include "toolsDrawingScale.h"

namespace {

DICTIONARY_SETTINGS& s() { return gSettings; }

bool isEmpty(const TChar* text) { return !text || !*text; }

DgnModelRef* activeModel() { return tlDgnFile_getActiveModel(); }

const TChar* borderSheets() { return gSettings.config.lists.pBorderSheets; }

}  // namespace

// Opens the dialog, then has the active and the multiple scales written straight into the settings
// for the active model.
int cmd_trelvamond_settings_drawingscale(const TChar* /*unparsed*/)
{
    tlDialog_open(TOOLSDRAWINGSCALE_DIALOG);
    toolsDrawingScale_get(&s().ActiveScale, s().MultiScales, borderSheets(), false, activeModel());
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_tools_drawingscale_savescale(const TChar* unparsed)
{
    // The dialog's button sends no argument, so it saves the active scale. A typed argument is
    // saved instead, and ActiveScale itself is not changed here.
    const double scale = isEmpty(unparsed) ? s().ActiveScale : tlTChar_atof(unparsed);
    return toolsDrawingScale_save(scale);
}

int cmd_trelvamond_tools_drawingscale_deletescale(const TChar* /*unparsed*/) { return toolsDrawingScale_deleteScale(); }

int cmd_trelvamond_tools_drawingscale_savemultiscale(const TChar* unparsed)
{
    if (!isEmpty(unparsed))
        return toolsDrawingScale_saveMultiScale(unparsed);
    // The setting is narrow text and the save takes wide text. The converted temporary lives until
    // the end of this statement, so its pointer is valid for the whole call but must not be kept
    // in a variable.
    return toolsDrawingScale_saveMultiScale(tlConv_fromNarrow(s().MultiScales).c_str());
}

int cmd_trelvamond_tools_drawingscale_deletemultiscale(const TChar* /*unparsed*/)
{
    return toolsDrawingscale_deleteMultiscale();
}

// Makes the design file the source of the active scale. The value, the source and the refresh come
// in this order, so the dialog is refreshed with both already in place.
int cmd_trelvamond_tools_drawingscale_fromdgn(const TChar* /*unparsed*/)
{
    // Cleared first, so that a read which finds no record cannot leave the scale of an earlier
    // read standing.
    s().ScaleFromDgn = 0.0;
    dgnData_readDrawingScaleFromDGN(&s().ScaleFromDgn, activeModel());
    s().DrawingScaleSource = TOOLSDRAWINGSCALE_SOURCE_DGN;
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

// Same pattern as the other sources: fetch the value, record the source, refresh.
int cmd_trelvamond_tools_drawingscale_fromanns(const TChar* /*unparsed*/)
{
    toolsDrawingScale_getAnnotationScale(&s().ScaleFromAnnS, activeModel());
    s().DrawingScaleSource = TOOLSDRAWINGSCALE_SOURCE_ANNOTATION;
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_tools_drawingscale_fromref(const TChar* /*unparsed*/)
{
    toolsDrawingScale_getMultiScaleFromDgn(s().MultiScalesFromDgn, activeModel());
    s().ScaleFromRef = 0.0;
    // Null is passed for the list of scales: only the single scale is wanted here, and
    // MultiScalesFromRef is not handed over.
    toolsDrawingScale_readBorderRef(&s().ScaleFromRef, nullptr, borderSheets(), activeModel());
    s().DrawingScaleSource = TOOLSDRAWINGSCALE_SOURCE_REF;
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_tools_drawingscale_fromcell(const TChar* /*unparsed*/)
{
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_tools_drawingscale_multifromdgn(const TChar* /*unparsed*/)
{
    toolsDrawingScale_getMultiScaleFromDgn(s().MultiScalesFromDgn, activeModel());
    // The multiple scales have a source setting separate from DrawingScaleSource, so choosing one
    // leaves the other as it was.
    s().MultiScaleSource = TOOLSDRAWINGSCALE_SOURCE_DGN;
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_tools_drawingscale_multifromref(const TChar* /*unparsed*/)
{
    // Shared with the single-scale key-in above, so this command also replaces the reference scale
    // which that one read.
    s().ScaleFromRef = 0.0;
    toolsDrawingScale_readBorderRef(&s().ScaleFromRef, s().MultiScalesFromRef, borderSheets(), activeModel());
    // When the reference yields no list, its single scale stands in as a list of one member.
    if (!s().MultiScalesFromRef[0]) {
        TChar scale[TOOLSDRAWINGSCALE_TEXT_SIZE];
        // Writes two decimals more than the design file shows: with 2 places the precision is 4,
        // and a scale of 50 becomes "50.0000".
        tlTChar_snprintf(scale, TOOLSDRAWINGSCALE_TEXT_SIZE - 1, u"%.*lf", tlDgnFile_getNumDecPlaces() + 2,
                         s().ScaleFromRef);
        tlConv_toNarrowN(s().MultiScalesFromRef, TOOLSDRAWINGSCALE_LIST_SIZE, scale);  // a number: it fits
    }
    s().MultiScaleSource = TOOLSDRAWINGSCALE_SOURCE_REF;
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_tools_drawingscale_multifromcell(const TChar* /*unparsed*/)
{
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_tools_drawingscale_expanddown(const TChar* /*unparsed*/)
{
    // Only the flag is stored here; the refresh that follows is what lets the dialog take it up.
    // The shrink key-in is the counterpart with 0.
    s().ExpandedMenu = 1;
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_tools_drawingscale_shrinkup(const TChar* /*unparsed*/)
{
    s().ExpandedMenu = 0;
    toolsDrawingScale_refreshDialog();
    return TLLIB_SUCCESS;
}
