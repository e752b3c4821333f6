// draft: feature activation and the key-in sender.
#include "draft.h"

#include <cstring>
#include <string>
#include <vector>

#include "comConfig.h"
#include "commandNumbers.h"
#include "comSymb.h"
#include "comSymbName.h"
#include "conform.h"
#include "conformDialog.h"
#include "draftByRangesHooks.h"
#include "draftDialog.h"
#include "feature.h"
#include "featureKeyin.h"
#include "featureSettings.h"
#include "featureSym.h"
#include "featureTable.h"
#include "fteRecord.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlInput.h"
#include "mdlModelRef.h"
#include "mdlParams.h"
#include "mdlSelect.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msTcb.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlLevel.h"
#include "toolsSet.h"
// The utility library's level check shares its header name with the
// plug-in's configuration block.
#include "tlMath.h"
#include "tlParams.h"
#include "tlStringMatch.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlText.h"
#include "toolsDrawingScale.h"
#include "toolsLocate.h"

namespace {
// A longer key-in text is cut to this length before it is split, so whatever lies beyond it is not
// sent.
constexpr int KEYIN_COPY_SIZE = 8192;    // characters of the key-in text the sender works on
constexpr int PENDING_TEXT_SIZE = 1023;  // characters of the colour addition to the pending text
constexpr int ANNOTATION_LOCK = 520;
constexpr int ANNOTATION_MODEL_FLAG = 38;
constexpr int CONFORM_TO_COMMAND_NAME = 3;
constexpr int CONFORM_TO_PROMPT = 100;
// For this line-spacing type an "ls=" value is sent as written; for the others it is multiplied by
// the drawing scale.
constexpr int LINE_SPACING_AT_LEAST = 3;
constexpr TChar UNKNOWN_FEATURE[] = u"Unknown feature activated in Draft menu.\n\nTry reloading the Feature Tables.";
constexpr TChar DRAFTING_MENU_TITLE[] = u"Drafting Menu";

using Text = std::u16string;

// Returns a reference, so a write through it changes the shared gSettings record that the other
// draft functions read.
DRAFT_SETTINGS& draftSettings() { return gSettings.dialog.draft; }

// The comparison ignores case, so "AS=2" and "as=2" take the same path.
bool startsWith(const Text& piece, const TChar* prefix)
{
    return tlStringMatch_cmpPrefixNoCase(piece.c_str(), prefix) == 0;
}

// Cuts by the length of the prefix without comparing it, so call it only after startsWith has
// matched. A prefix longer than the piece would make substr throw.
Text after(const Text& piece, const TChar* prefix) { return piece.substr(std::char_traits<TChar>::length(prefix)); }

Text format(const TChar* formatText, double value)
{
    // The zeroed buffer is one character longer than the limit passed on, so the text stays
    // terminated even when it is cut.
    TChar out[128] = {};
    tlTChar_snprintf(out, 127, formatText, value);
    return out;
}

Text formatText(const TChar* formatText, const TChar* value)
{
    TChar out[1200] = {};
    tlTChar_snprintf(out, 1199, formatText, value);
    return out;
}

// Each text joins the end of the input queue, so the host gets the pieces in the order in which
// the stages send them.
void sendKeyin(const Text& keyin, int literal = 0, int source = DRAFT_KEYIN_SOURCE)
{
    mdlInput_sendSynchronizedKeyinFrom(keyin.c_str(), literal, INPUTQ_EOQ, nullptr, source);
}

// What the sender keeps while it goes through the pieces of one key-in text.
struct Sender
{
    // Borrowed from the loaded feature tree and looked up anew for each key-in text; a Sender must
    // not be kept beyond the call that made it.
    const TLLIB_SYMBOLOGYFEATURE* feature = nullptr;  // the feature whose rules apply (may be null)
    int lineSpaceType = 0;                            // the remembered line-spacing type
    bool drawingScaleOn = false;
    double drawingScale = 1.0;
    bool annotationOn = false;
    double annotationScale = 1.0;
    Text pending;  // the text sent after the loop
    bool pendingStarted = false;
};

// Gives false without a feature, so the extra key-ins for notes are then left out.
bool isNoteFeature(const Sender& s) { return s.feature && s.feature->settings.featureType == FEATURE_TYPE_NOTE; }

// The first value of a scale piece: the text up to the first "," (0 and
// unreadable text count as 1).
double firstScaleValue(const Text& value)
{
    // "2,3,1" gives "2". Only this first value is sent on, so one factor stands for the whole
    // list.
    Text first = value.substr(0, value.find_first_of(u",;\r\n"));
    double v = tlTChar_atof(first.c_str());
    return v == 0.0 ? 1.0 : v;
}

// Stage 1: the drawing-scale rewrites, only while the drawing scale is on.
bool rewriteForDrawingScale(Sender& s, const Text& piece)
{
    static const TChar* const CELL_SCALES[] = {u"as=", u"xs=", u"ys=", u"zs=", u"ps=", u"ts="};
    // Each of these prefixes is three characters long, which the substr(0, 3) below relies on when
    // it puts the prefix back.
    for (const TChar* prefix : CELL_SCALES)
        if (startsWith(piece, prefix)) {
            double value = firstScaleValue(after(piece, prefix));
            // Without a feature, or when its symbology and the dialog's setting do not ask for it,
            // the value stays unscaled but is still sent in the one-value form.
            if (s.feature && comSymb_draftScaleCellByDrawingScale(&s.feature->settings.symbology,
                                                                  draftSettings().chooseCell.iApplyDrawingScale != 0))
                value *= s.drawingScale;
            // With a drawing scale of 50 that applies to the cell, "as=2,2,2" goes out as
            // "as=100.000000".
            sendKeyin(piece.substr(0, 3) + format(u"%lf", value));
            return true;
        }
    static const TChar* const TEXT_SIZES[][2] = {{u"tw=", u"tw=%f"}, {u"th=", u"th=%f"}, {u"tx=", u"tx=%f"}};
    for (const auto& size : TEXT_SIZES)
        if (startsWith(piece, size[0])) {
            // Text sizes are multiplied whether or not a feature is known: "th=2.5" at a drawing
            // scale of 100 becomes "th=250.000000".
            sendKeyin(format(size[1], tlTChar_atof(after(piece, size[0]).c_str()) * s.drawingScale));
            return true;
        }
    if (startsWith(piece, u"lspace ")) {
        // Remembered for the "ls=" pieces that follow in the same key-in text, so "lspace" has to
        // come before them to count. Until then the type read in makeSender applies.
        s.lineSpaceType = comSymbName_getLineSpaceTypeFromName(after(piece, u"lspace ").c_str());
        sendKeyin(piece);
        return true;
    }
    for (const TChar* prefix : {u"ls=", u"active line space "})
        if (startsWith(piece, prefix)) {
            double value = tlTChar_atof(after(piece, prefix).c_str());
            if (s.lineSpaceType != LINE_SPACING_AT_LEAST)
                value *= s.drawingScale;
            sendKeyin(format(u"ls=%f", value));
            return true;
        }
    if (startsWith(piece, u"linestyle scale ")) {
        double value = tlTChar_atof(after(piece, u"linestyle scale ").c_str());
        // The line style is scaled only when the feature asks for it; without a feature the value
        // is sent as read.
        if (s.feature && s.feature->settings.symbology.lineStyleScaleByScale)
            value *= s.drawingScale;
        sendKeyin(format(u"linestyle scale %f", value));
        return true;
    }
    // False hands the piece to the later stages. A rewritten piece must not reach them, or the
    // unscaled original would be sent after the scaled one and replace its value.
    return false;
}

// Stage 2: a colour piece is followed at once by "active color" with the
// colour as the host names it; the piece itself goes on.
void announceColour(const Text& piece)
{
    for (const TChar* prefix : {u"co=", u"active color "})
        if (startsWith(piece, prefix)) {
            UInt32 colour = 0;
            uint8_t rgb[4] = {};
            // A colour that cannot be read or named only loses this extra key-in; the piece still
            // goes through the later stages and is sent there.
            if (tlSymb_getColourFromString(&colour, rgb, after(piece, prefix).c_str()) != TLLIB_SUCCESS)
                return;
            TChar name[256] = {};
            if (tlSymb_getColourAsStringExt(name, colour, rgb, false, mdlModelRef_getActive(), 0) != TLLIB_SUCCESS)
                return;
            sendKeyin(formatText(u"active color %s", name));
            return;
        }
}

// Stage 3: the dimension text sizes (divided by the annotation scale) and
// the note feature's text settings.
bool sendDimensionText(const Sender& s, const Text& piece)
{
    static const TChar* const SIZES[][3] = {{u"dimension text height ", u"dimension text height %lf", u"th=%f"},
                                            {u"dimension text width ", u"dimension text width %lf", u"tw=%f"}};
    for (const auto& size : SIZES)
        if (startsWith(piece, size[0])) {
            double value = tlTChar_atof(after(piece, size[0]).c_str());
            // With an annotation scale of 50, "dimension text height 5" is sent as 0.100000. A
            // scale of 1 or less leaves the piece as written.
            if (s.annotationOn && s.annotationScale > 1.0)
                sendKeyin(format(size[1], value / s.annotationScale));
            else
                sendKeyin(piece);
            // Uses the value as written in the piece, not the one divided by the annotation scale:
            // height 5 at a drawing scale of 100 also sends "th=500.000000" for a note.
            if (s.drawingScaleOn && isNoteFeature(s) && value * s.drawingScale > 0.0)
                sendKeyin(format(size[2], value * s.drawingScale));
            return true;
        }
    static const TChar* const NOTE_TEXTS[][2] = {{u"dimension text color ", u"textstyle color %s"},
                                                 {u"dimension text weight ", u"wt=%s"}};
    for (const auto& text : NOTE_TEXTS)
        if (startsWith(piece, text[0])) {
            sendKeyin(piece);
            Text value = after(piece, text[0]);
            // The dimension key-in has already gone out; a note also needs the same value as a
            // text setting. An empty value adds nothing.
            if (isNoteFeature(s) && !value.empty())
                sendKeyin(formatText(text[1], value.c_str()));
            return true;
        }
    return false;
}

// "dimstyle active " and "textstyle active ": the first word of the rest,
// without double quotes, is sent in double quotes.
bool sendQuotedStyle(const Text& piece, const TChar* prefix)
{
    Text rest = after(piece, prefix);
    Text name;
    size_t start = rest.find_first_not_of(u' ');
    // When no blank follows the word, find gives npos, and npos minus start is still more than
    // what is left, so substr takes the rest of the text.
    if (start != Text::npos)
        name = rest.substr(start, rest.find(u' ', start) - start);
    std::erase(name, u'"');
    // Nothing but blanks or quotes after the prefix leaves no name, and the piece is sent as
    // written rather than with empty quotes.
    if (name.empty())
        sendKeyin(piece);
    else
        sendKeyin(Text(prefix) + u"\"" + name + u"\"");
    return true;
}

// Holds the text of a "string=" piece back until draft_callFeatureKeyin has sent all the other
// pieces. It reads the feature's settings, so the caller must have checked that there is a
// feature.
void startPendingText(Sender& s, const Text& piece)
{
    s.pendingStarted = true;
    int command = s.feature->settings.textPlaceTool;
    // For these tools the whole piece, with its "string=", is added to the pending text. For the
    // others only the text after the prefix is kept, without single or double quotes, and it
    // replaces whatever was pending.
    if (command == 0 || command == 4 || command == 7) {
        s.pending += piece;
        return;
    }
    Text rest = after(piece, u"string=");
    std::erase(rest, u'\'');
    std::erase(rest, u'"');
    s.pending = rest;
}

// The text-style colour that the dialog-text placement adds to the pending
// text when the feature's colour is checked but not allowed to override.
void addTextStyleColour(Sender& s)
{
    const TLLIB_SYMBOLOGYDIALOG& body = s.feature->settings;
    UInt32 levelId = 0;
    Text levelName = tlConv_fromNarrow(body.symbology.levelName);
    tlLevel_getIdFromName(&levelId, levelName.c_str(), mdlModelRef_getActive(), false, false);
    // All three must hold for the colour to be added: the feature's colour is switched on, the
    // feature does not allow an override, and the configuration forces the match.
    if (!body.colourToggle || comSymb_allowColourOverride(&body) || !gSettings.config.bTextForceColourOverrideMatch)
        return;
    TChar colour[256] = {};
    tlSymb_getColourAsStringExt(colour, body.symbology.colour, body.symbology.colourRgb, false, mdlModelRef_getActive(),
                                levelId);
    s.pending += formatText(u"textstyle color %s", colour);
    // The limit covers the whole pending text, not just the colour added here.
    s.pending = tlConv_cutAt(s.pending, PENDING_TEXT_SIZE);
    // Marks the text as pending even when the key-in has no "string=" piece, so the colour is
    // still sent after the loop.
    s.pendingStarted = true;
}

// "aax=" and "aay=": text mirroring in the host's text word.
void setMirror(const Text& piece, bool aboutX)
{
    double value = tlTChar_atof(after(piece, aboutX ? u"aax=" : u"aay=").c_str());
    UInt32& word = tcb->textFlags;
    UInt32 axis = word & TCB_TEXT_MirrorAxisMask;
    // Only 0 and 180, compared with a tolerance of 0.25, change the text word; other values leave
    // it alone.
    if (tlMath_compareDoubles(value, 0.0, 0.25)) {
        // Zero switches mirroring off only when the word holds an axis that belongs to this
        // key-in, so "aax=0" does not undo a mirroring stored with axis 0, nor "aay=0" one stored
        // with axis X.
        bool axisMatches = aboutX ? (axis == TCB_TEXT_MirrorAxisX || axis == TCB_TEXT_MirrorAxisY) : axis == 0;
        if ((word & TCB_TEXT_Mirror) && axisMatches)
            word &= ~TCB_TEXT_Mirror;
    } else if (tlMath_compareDoubles(value, 180.0, 0.25)) {
        word |= TCB_TEXT_Mirror;
        if (aboutX)
            word |= TCB_TEXT_MirrorAxisX;
    }
    tlDialog_syncToolSettings();
}

// Stage 4: the special pieces, first match only. True when consumed.
bool handleSpecial(Sender& s, const Text& piece)
{
    // A single character followed by a comma, as in "t,abc", goes unchanged, before any of the
    // prefix tests below can look at it.
    if (piece.size() > 1 && piece[1] == u',') {
        sendKeyin(piece);
        return true;
    }
    if (startsWith(piece, u"string=")) {
        if (!s.feature)
            return false;
        startPendingText(s, piece);
        return true;
    }
    if (startsWith(piece, u"dimstyle active "))
        return sendQuotedStyle(piece, u"dimstyle active ");
    if (startsWith(piece, u"textstyle active "))
        return sendQuotedStyle(piece, u"textstyle active ");
    if (startsWith(piece, u"place dialogtext") || startsWith(piece, u"wordprocessor `")) {
        if (s.feature)
            addTextStyleColour(s);
        // Not consumed: the placing command itself is still sent by sendLast, while the colour
        // waits in the pending text.
        return false;
    }
    if (startsWith(piece, u"place text")) {
        // The literal form with its own source number goes first; returning false then lets
        // sendLast send the same piece in the ordinary way.
        sendKeyin(piece, 1, DRAFT_LITERAL_KEYIN_SOURCE);
        return false;
    }
    if (startsWith(piece, u"place note")) {
        // Whatever follows "place note" in the piece is dropped.
        sendKeyin(u"place note");
        return true;
    }
    if (startsWith(piece, u"aax=") || startsWith(piece, u"aay=")) {
        setMirror(piece, startsWith(piece, u"aax="));
        return true;
    }
    if (startsWith(piece, u"Trelvamond draftcmd selectcell dialog")) {
        if (!s.feature)
            return false;
        TChar text[128] = {};
        // The id of the active feature replaces whatever follows the prefix, so the cell dialog is
        // started for this feature. Without a feature the piece goes on unchanged.
        tlTChar_snprintf(text, 127, u"Trelvamond draftcmd selectcell dialog %d", s.feature->id);
        sendKeyin(text);
        return true;
    }
    return false;
}

// Stage 5: a level piece makes sure the level exists and quotes a name with
// a blank or of digits only; every other piece goes unchanged.
void sendLast(const Text& piece)
{
    if (!startsWith(piece, u"lv=")) {
        sendKeyin(piece);
        return;
    }
    Text name = after(piece, u"lv=");
    // Runs before the key-in is queued, so the level has been looked after by the time the host is
    // told to make it active.
    comConfig_checkLevelExists(name.c_str(), true, nullptr);
    // "lv=12" becomes lv="12" and a name such as A WALL is quoted too, while "lv=WALL" is sent as
    // it stands.
    if (name.find(u' ') != Text::npos || tlStringMatch_isNumeric(name.c_str(), true, false, false))
        sendKeyin(u"lv=\"" + name + u"\"");
    else
        sendKeyin(piece);
}

// The order of the stages matters. The first one that consumes a piece ends its handling, so the
// scaled forms come first and the plain sending last; announceColour is the exception, as it only
// adds a key-in and lets the piece go on.
void sendPiece(Sender& s, const Text& piece)
{
    if (s.drawingScaleOn && rewriteForDrawingScale(s, piece))
        return;
    announceColour(piece);
    if (sendDimensionText(s, piece))
        return;
    if (handleSpecial(s, piece))
        return;
    sendLast(piece);
}

// Takes the scales, the line spacing and the feature once, before the first piece, so all pieces
// of one key-in text are treated by the same state. An id of 0 or less means no feature.
Sender makeSender(int featureId)
{
    Sender s;
    s.feature = featureId > 0 ? feature_getById(gSettings.featureTableRoot, featureId) : nullptr;
    s.lineSpaceType = tlText_getActiveLineSpaceType();
    s.drawingScale = toolsDrawingScale_getEffective();
    // A scale of exactly 1.0 counts as off, which skips the whole rewriting stage and sends the
    // pieces in their own wording.
    s.drawingScaleOn = gSettings.UseScale && s.drawingScale != 1.0;
    DgnModelRef* model = mdlModelRef_getActive();
    // The annotation scale counts only when both the lock and the model's flag are on. If it
    // cannot be read it becomes 1.0, which sendDimensionText treats as no scaling.
    s.annotationOn = mdlParams_getLock(ANNOTATION_LOCK) && mdlModelRef_getModelFlag(model, ANNOTATION_MODEL_FLAG) > 0;
    if (s.annotationOn && mdlModelRef_getEffectiveAnnotationScale(model, &s.annotationScale) != SUCCESS)
        s.annotationScale = 1.0;
    return s;
}

// Removes line ends anywhere in the text, not just at its end, so a key-in broken over several
// lines is joined without a blank.
Text dropLineEnds(Text text)
{
    std::erase(text, u'\r');
    std::erase(text, u'\n');
    return text;
}

// ---- activation ----------------------------------------------------------------------------

// The feature's warning when the active model does not allow it (box
// MSGBOX_ERROR); true when refused.
bool refusedInModel(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    TChar message[FEATURE_MESSAGE_SIZE] = {};
    // A null feature counts as not refused; draft_callByFeature relies on this when it has only an
    // id to place.
    if (!feature || feature_isAllowedInModel(feature, mdlModelRef_getActive(), message))
        return false;
    tlDialog_openMessageBox(MSGBOX_ERROR, message, MSGBOX_ICON_Warning);
    return true;
}

Text title(const TChar* formatText_, const TChar* name) { return formatText(formatText_, name ? name : u""); }

bool conformHasCurrentError() { return conformDialog_get() && gSettings.errorFilePos != 0; }

// After every activation the draft-by-ranges dialog follows the active
// feature: reopened for a feature drafted by ranges, else closed.
void followDraftByRanges()
{
    if (draftByRangesHooks_isFeatureDraftByRanges()) {
        // Closed first even when it is about to be opened again, so that it starts afresh with the
        // feature just activated.
        draftByRangesHooks_close();
        tlDialog_open(DRAFT_BYRANGES_DIALOG_ID);
        draftByRangesHooks_initialiseFeature();
    } else
        draftByRangesHooks_close();
}

// A known feature is sent at once and its settings that have no key-in are set afterwards. With
// only an id, the work is queued as a feature key-in command with the id as its text, and success
// means no more than that it was queued.
int placeFeature(TLLIB_SYMBOLOGYFEATURE* feature, const TChar* keyin, int id)
{
    if (feature) {
        int result = draft_callFeatureKeyin(keyin, id);
        draft_setNonKeyinSettings(&feature->settings);
        return result;
    }
    if (id > 0) {
        TChar text[32] = {};
        tlTChar_snprintf(text, 31, u"%d", id);
        mdlDialog_cmdNumberQueue(false, CMD_FEATUREKEYIN, text, 0);
        return TLLIB_SUCCESS;
    }
    tlDialog_openMessageBox(MSGBOX_INFO, UNKNOWN_FEATURE, MSGBOX_ICON_Warning);
    return TLLIB_ERROR;
}

// Gives draft_dataFunc a body of its own, so that the symbology chosen by ranges does not change
// the loaded feature.
void copyToBody(TLLIB_SYMBOLOGYDIALOG* body, const TLLIB_SYMBOLOGYFEATURE* feature)
{
    std::memcpy(body, &feature->settings, sizeof(*body));
}
}  // namespace

void draft_copyField(char* field, size_t capacity, const char* text)
{
    tlConv_copyUTF8N(field, capacity, text ? text : "");
}

// Sets the positions, the model and the chain ids back together, so that no position is left
// paired with a model that has been forgotten.
void draft_clearChain()
{
    gSettings.lastAddedFilePos = gSettings.lastAddedCellFilePos = 0;
    gSettings.lastAddedLinearFilePos = gSettings.lastAddedTextFilePos = 0;
    gSettings.lastModifiedFilePos = gSettings.lastModifiedCellFilePos = 0;
    gSettings.lastModifiedLinearFilePos = gSettings.lastModifiedTextFilePos = 0;
    gSettings.lastChangedModel = nullptr;
    gSettings.iDraftFirstChainId = gSettings.iDraftNextChainId = 0;
    gSettings.bDraftWait = gSettings.bDraftReset = 0;
}

// Keeps the id with copies of the name and key-in instead of a pointer, so draft_dataFunc can look
// the feature up again in the current tree and fall back on the texts when it is gone. Null clears
// all three.
void draft_setActiveFeature(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    DRAFT_SETTINGS& d = draftSettings();
    draft_copyField(d.cActiveFeatureNameA, sizeof(d.cActiveFeatureNameA), feature ? feature->settings.name : "");
    draft_copyField(d.cActiveKeyinA, sizeof(d.cActiveKeyinA), feature ? feature->settings.keyin : "");
    d.iActiveFeatureID = feature ? feature->id : 0;
}

int draft_callFeatureKeyin(const TChar* keyin, int featureId)
{
    if (!keyin || !keyin[0])
        return TLLIB_ERROR;
    Text work(keyin, std::min<size_t>(std::char_traits<TChar>::length(keyin), KEYIN_COPY_SIZE));
    Sender s = makeSender(featureId);
    for (;;) {
        size_t cut = work.find(u';');
        // "lv=12;co=3;" gives the pieces "lv=12" and "co=3"; the last ";" leaves nothing, which
        // ends the loop. Line ends are removed only from the text after the first ";".
        sendPiece(s, work.substr(0, cut));
        if (cut == Text::npos)
            break;
        work = dropLineEnds(work.substr(cut + 1));
        if (work.empty())
            break;
    }
    // Sent last, so that the command started by the other pieces is there to receive the text.
    if (s.pendingStarted && !s.pending.empty())
        sendKeyin(s.pending);
    return TLLIB_SUCCESS;
}

// Picks one of three actions: change the current conform error, conform the selected elements, or
// place. It does not record the active feature itself; draft_setActiveFeature has to be called
// before it, because draft_dataFunc later reads the id from the settings.
int draft_callByFeature(MSDialog* window, TLLIB_SYMBOLOGYFEATURE* root, TLLIB_SYMBOLOGYFEATURE* feature,
                        const TChar* name, const TChar* keyin, int id)
{
    if (feature && feature->settings.featureType == FEATURE_TYPE_SEPARATOR)
        return TLLIB_ERROR;
    DRAFT_SETTINGS& d = draftSettings();
    Text newTitle;
    int result = TLLIB_SUCCESS;
    bool placed = false;
    if (conformHasCurrentError()) {
        // The feature may come as an id only, and is then looked up in the tree passed in, not in
        // the loaded one.
        TLLIB_SYMBOLOGYFEATURE* chosen = feature ? feature : feature_getById(root, id);
        if (!chosen)
            result = TLLIB_ERROR;
        else {
            if (refusedInModel(chosen))
                return TLLIB_ERROR;
            d.iActiveCmdType = DRAFT_CMD_CONFORM_CHANGE;
            newTitle = title(u"Conform Change to '%s'", name);
            result = draft_matchConformFeature(chosen);
        }
        // Set even when the change failed or no feature was found, so that a current conform error
        // never falls through to placing.
        placed = true;
    } else if (!conformDialog_get() && mdlSelect_isActive() && feature &&
               feature->settings.featureType != FEATURE_TYPE_ELEMENT) {
        if (refusedInModel(feature))
            return TLLIB_SUCCESS;
        d.iActiveCmdType = DRAFT_CMD_CONFORM_TO;
        newTitle = title(u"Conform to '%s'", name);
        // Nothing is changed yet: the selected elements get the feature when the user gives a data
        // point, and a reset drops the command.
        mdlState_startPrimitive(draft_dataFunc, draft_resetFunc, CONFORM_TO_COMMAND_NAME, CONFORM_TO_PROMPT);
        placed = true;
    }
    if (!placed) {
        if (refusedInModel(feature))
            return TLLIB_ERROR;
        d.iActiveCmdType = DRAFT_CMD_PLACE;
        newTitle = title(u"Place '%s'", name);
        result = placeFeature(feature, keyin, id);
    }
    // The title stays empty when no action was chosen, and the window then keeps the one it has.
    if (window && !newTitle.empty())
        mdlWindow_titleSet(window, newTitle.c_str());
    followDraftByRanges();
    return result;
}

// The point and the view are not used: the data point only confirms, and the elements come from
// the selection set.
void draft_dataFunc(const DPoint3d* /*point*/, int /*view*/)
{
    DRAFT_SETTINGS& d = draftSettings();
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    DRAFT_DIALOG_SETTINGS* record = draftDialog_getCurrentSettings();
    // The id is looked up in the tree that the drafting dialog shows, which need not be the loaded
    // one.
    TLLIB_SYMBOLOGYFEATURE* tree = record ? draftDialog_getTree(record) : nullptr;
    TLLIB_SYMBOLOGYFEATURE* feature = tree ? feature_getById(tree, d.iActiveFeatureID) : nullptr;
    if (feature)
        copyToBody(&body, feature);
    else {
        // Without the feature, a body is built from the stored name and the settings that can be
        // read out of its key-in.
        draft_copyField(body.name, sizeof(body.name), d.cActiveFeatureNameA);
        draft_copyField(body.keyin, sizeof(body.keyin), d.cActiveKeyinA);
        Text keyin = tlConv_fromNarrow(body.keyin);
        featureKeyin_getDialogFromKeyin(&body, keyin.c_str(), gSettings.config.bCheckShapesAsLinear != 0, true, true,
                                        nullptr, nullptr);
    }
    // Has to come before feature_setBySelection, which applies the symbology that the body holds
    // at that moment.
    if (gSettings.config.bDraftByRanges && body.draftByRangesToggle)
        featureSym_getSymbologyByRanges(&body.symbology, &d.byRanges);
    feature_setBySelection(&body);
    draft_resetFunc();
    // Freed last, because the selection is what feature_setBySelection works on.
    mdlSelect_freeAll();
}

// Also the normal end of draft_dataFunc. The title and the conform run are reset only when a
// drafting dialog is open, but the default command is started either way.
void draft_resetFunc()
{
    if (MSDialog* dialog = draftDialog_get(false)) {
        mdlWindow_titleSet(dialog, DRAFTING_MENU_TITLE);
        conform_stop(false);
    }
    mdlState_startDefaultCommand();
}

// The drafting dialog follows every load of the feature tables: Feature
// calls it through its loaded hook, registered when the plug-in is loaded so
// that every load, at start-up or later, reaches it.
namespace {
// The comma expression runs the registration and then gives true, so the call is made while the
// file's static variables are initialised.
[[maybe_unused]] const bool loadedHookRegistered = (featureTable_setLoadedHook(draft_initialise), true);

// Drafting on identify (the locate tools): the identified feature becomes
// the active drafting feature and is activated (placing, or changing the
// conform error).
int activateIdentified(TLLIB_SYMBOLOGYFEATURE* match)
{
    // Comes first because draft_callByFeature may start the conform command, whose data point
    // reads this id. The match must not be null.
    draft_setActiveFeature(match);
    std::u16string name = tlConv_fromNarrow(match->settings.name), keyin = tlConv_fromNarrow(match->settings.keyin);
    return draft_callByFeature(nullptr, gSettings.featureTableRoot, match, name.c_str(), keyin.c_str(), match->id);
}
[[maybe_unused]] const bool identifyHookRegistered = (toolsLocate_setDraftHook(activateIdentified), true);

// The editor's key-in recorder sends what it recorded through the sender.
[[maybe_unused]] const bool keyinSenderRegistered = (fte_setKeyinSender(draft_callFeatureKeyin), true);

// A loaded tree thrown away takes the drafting dialogs that show it along.
int closeDraftDialogs() { return draftDialog_close(nullptr, true); }
[[maybe_unused]] const bool droppedHookRegistered = (featureTable_setDroppedHook(closeDraftDialogs), true);
}  // namespace

int draft_initialise()
{
    if (!draftDialog_get(true))
        return TLLIB_ERROR;
    // Closed and opened again, so that the dialog shows the tree just loaded and not the one it
    // was opened with. Without a drafting dialog nothing is opened and the result is an error.
    draftDialog_close(nullptr, false);
    draftDialog_open(gSettings.featureTableRoot);
    return TLLIB_SUCCESS;
}

// The feature is used without a check and must not be null; draft_callByFeature makes sure of that
// before the call.
int draft_matchConformFeature(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    if (!conformDialog_get())
        return TLLIB_ERROR;
    return conformDialog_selectChosenFeature(gSettings.matchCandidates, feature, &feature->settings.symbology,
                                             &gSettings.errorSymbology, gSettings.config.bCheckShapesAsLinear != 0);
}

// Walks the list and its children depth first and returns the first feature for which the visitor
// gives nonzero, or null. A hidden or flagged feature is skipped together with everything below
// it.
TLLIB_SYMBOLOGYFEATURE* draft_modifyFeatureList(TLLIB_SYMBOLOGYFEATURE* first, DRAFT_VisitFunc visit, void* userBlock)
{
    // A user block must be an array of at least five pointers, because its fifth one is read and
    // written here for every feature visited.
    void** saved = userBlock ? static_cast<void**>(userBlock) + 4 : nullptr;
    for (TLLIB_SYMBOLOGYFEATURE* f = first; f; f = f->next) {
        if (draft_isFeatureHidden(f, draft_getHideDraftHidden()) || (f->flags & FEATURE_FLAG_FLAGGED))
            continue;
        void* fifth = saved ? *saved : nullptr;
        if (visit && visit(f, userBlock))
            return f;
        if (f->firstChild)
            if (TLLIB_SYMBOLOGYFEATURE* found = draft_modifyFeatureList(f->firstChild, visit, userBlock))
                return found;
        if (saved)
            *saved = fifth;
    }
    return nullptr;
}
