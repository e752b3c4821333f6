// draftCmdSettings: the drafting setting key-ins.
#include "draftCmdSettings.h"

#include "ActiveParams.h"
#include "comSymb.h"
#include "comSymbName.h"
#include "featureKeyin.h"
#include "mdlInput.h"
#include "mdlLineStyle.h"
#include "msTcb.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDimActive.h"
#include "tlDimStyle.h"
#include "tlInput.h"
#include "tlLevel.h"
#include "tlParams.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "tlText.h"
#include "tlTextStyle.h"
#include "toolsDrawingScale.h"

namespace {
// Turns the argument text of setting key-ins into values for the host's active dimension, text and
// line style settings. Simple handlers name a setter and pass it to a helper such as withColour or
// withReal, which checks the argument, reads it by its kind and calls the setter. The terminator
// symbols share setSymbol in the same way, through handlers generated by a macro. Handlers that
// need the drawing scale, a name lookup or a special word do those steps themselves. No state is
// kept here between calls; the values live in the host's settings.
constexpr TChar CLEAR_DIM_STYLE_KEYIN[] = u"dimstyle active style:(none)";
constexpr TChar TEXT_COLOUR_DIALOG_CMD[] = u"textstyleset colorflag on; textstyleset colorvalue %s";
// Longest argument the text colour's dialog command carries.
constexpr int COLOUR_ARGUMENT_LIMIT = 255;
// The uniform scale compares at most this many characters of "on".
constexpr size_t SWITCH_COMPARE_LIMIT = 32;

// Only null and empty text count as missing; a single blank passes. The number readers below do
// not test for null, so this check has to come before them.
bool missing(const TChar* text) { return !text || !text[0]; }

double number(const TChar* text) { return tlTChar_atof(text); }

int whole(const TChar* text) { return tlTChar_atoi(text); }

// A distance multiplied by the effective drawing scale: 1 when the drawing
// scale is off.
double drawingScaled(const TChar* text) { return number(text) * toolsDrawingScale_getEffective(); }

// True for a text that is wholly a whole number (blanks around it allowed).
bool isWholeNumber(const TChar* text)
{
    // If no digit was read, end still points at the start of the text. After trailing blanks only
    // the terminator may follow: "12 " is a whole number, "12a" and "Arial" are not.
    TChar* end = nullptr;
    tlTChar_strtol(text, &end, 10);
    if (!end || end == text)
        return false;
    while (*end == u' ' || *end == u'\t')
        ++end;
    return *end == 0;
}

// ---- a value read by its kind, given to the setter with override ------------------------
int withColour(void (*setter)(UInt32, bool), const TChar* text)
{
    UInt32 colour = 0;
    // The missing test stands first so that the parser is not given a null text. On failure the
    // setter is not called and the setting keeps its value. The setter returns nothing, so success
    // means that the text could be read.
    if (missing(text) || tlSymb_getColourFromString(&colour, nullptr, text) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    setter(colour, true);
    return TLLIB_SUCCESS;
}

int withWeight(void (*setter)(UInt32, bool), const TChar* text)
{
    UInt32 weight = 0;
    if (missing(text) || tlSymb_getWeightFromString(&weight, text) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    setter(weight, true);
    return TLLIB_SUCCESS;
}

int withStyle(void (*setter)(int, bool), const TChar* text)
{
    // Styles are signed, unlike colours and weights, so the setter takes an int.
    Int32 style = 0;
    if (missing(text) || tlSymb_getStyleFromString(&style, text) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    setter(style, true);
    return TLLIB_SUCCESS;
}

int withReal(void (*setter)(double), const TChar* text)
{
    // Only the presence of a text is checked; the value goes to the setter as it was read, without
    // the drawing scale.
    if (missing(text))
        return TLLIB_ERROR;
    setter(number(text));
    return TLLIB_SUCCESS;
}

int withWhole(void (*setter)(int), const TChar* text)
{
    if (missing(text))
        return TLLIB_ERROR;
    setter(whole(text));
    return TLLIB_SUCCESS;
}

// A note property of the active dimension style.
int withNote(void (*setter)(DimensionStyle*, int), int value)
{
    // Note properties are written into a dimension style object and not through an active-setting
    // call, so without an active style there is nothing to change and the key-in is refused.
    DimensionStyle* style = tlDimStyle_getActive();
    if (!style)
        return TLLIB_ERROR;
    setter(style, value);
    return TLLIB_SUCCESS;
}

// ---- terminator symbols -----------------------------------------------------------------------
using TerminatorSetter = int (*)(int type, const TChar* character, const UInt32* font, const TChar* cellName);

// Character and Font both lead to the symbol type and differ only in which pointer is filled.
enum class SymbolKind
{
    Default,
    Character,
    Font,
    Cell
};

constexpr int SYMBOL_TYPE_DEFAULT = 0;
constexpr int SYMBOL_TYPE_SYMBOL = 1;
constexpr int SYMBOL_TYPE_CELL = 2;

// The one value each kind sets: none, the argument's first character, the
// argument read as a font number, the argument as a cell name.
int setSymbol(TerminatorSetter setter, SymbolKind kind, const TChar* text)
{
    // Handled before the missing test because the default needs no argument; whatever text came
    // with the key-in is ignored.
    if (kind == SymbolKind::Default)
        return setter(SYMBOL_TYPE_DEFAULT, nullptr, nullptr, nullptr);
    if (missing(text))
        return TLLIB_ERROR;
    switch (kind) {
    case SymbolKind::Character: {
        // The setter takes a string, so the first character gets its own terminator: "ab" is
        // passed as "a".
        const TChar character[2] = {text[0], 0};
        return setter(SYMBOL_TYPE_SYMBOL, character, nullptr, nullptr);
    }
    case SymbolKind::Font: {
        // The setter receives the address of this local, which is valid only during the call.
        const UInt32 font = static_cast<UInt32>(whole(text));
        return setter(SYMBOL_TYPE_SYMBOL, nullptr, &font, nullptr);
    }
    // Only Cell is left here, and the whole argument is its name.
    default: return setter(SYMBOL_TYPE_CELL, nullptr, nullptr, text);
    }
}

// These small wrappers give the library calls the exact signatures that the helpers' function
// pointers ask for. setTermFit also converts the number to the enum type its setter takes, which a
// pointer to a function with an int parameter could not do.
void setNoteRotation(DimensionStyle* style, int value) { tlDim_setNoteTextRotation(style, value); }
void setNoteFrame(DimensionStyle* style, int value) { tlDim_setNoteTextFrame(style, value); }
void setTermFit(int value) { tlDim_setActiveTermTerm(static_cast<DimStyleProp_FitOptions>(value)); }
void setStackOffset(double value) { tlDim_setActiveStackOffset(value); }
}  // namespace

// ---- dimension settings ---------------------------------------------------------------
int draftCmd_setDimLineStyle(const TChar* unparsed) { return withStyle(tlDim_setActiveDimLineStyle, unparsed); }

int draftCmd_setDimStackOffset(const TChar* unparsed)
{
    if (missing(unparsed))
        return TLLIB_ERROR;
    // Offset, text width and text height are entered in drawing units and multiplied by the
    // drawing scale: 2.5 at an effective scale of 500 is set as 1250. The extension line and
    // terminator sizes go through withReal and are not multiplied.
    setStackOffset(drawingScaled(unparsed));
    return TLLIB_SUCCESS;
}

int draftCmd_setDimLevel(const TChar* unparsed)
{
    UInt32 id = 0;
    // The name must resolve to a level id for the active model; otherwise the dimension level is
    // left as it was.
    if (missing(unparsed) ||
        tlLevel_getIdFromName(&id, unparsed, tlDgnFile_getActiveModel(), false, false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    tlDim_setActiveDimLevel(id, false);
    return TLLIB_SUCCESS;
}

int draftCmd_setDimAnnotationScale(const TChar* unparsed)
{
    if (missing(unparsed))
        return TLLIB_ERROR;
    // "off", in either case, means a scale of 1. Any other text is read as a number, so "0.5" sets
    // 0.5. The setter's status is the result.
    const double scale = tlTChar_strcmpi(unparsed, u"off") == 0 ? 1.0 : number(unparsed);
    return tlDim_setActiveAnnotationScale(scale, false);
}

int draftCmd_setDimExtColour(const TChar* unparsed) { return withColour(tlDim_setActiveExtColour, unparsed); }
int draftCmd_setDimExtWeight(const TChar* unparsed) { return withWeight(tlDim_setActiveExtWeight, unparsed); }
int draftCmd_setDimExtStyle(const TChar* unparsed) { return withStyle(tlDim_setActiveExtStyle, unparsed); }
int draftCmd_setDimExtOffset(const TChar* unparsed) { return withReal(tlDim_setActiveExtOffset, unparsed); }
int draftCmd_setDimExtExtent(const TChar* unparsed) { return withReal(tlDim_setActiveExtExtent, unparsed); }
int draftCmd_setDimTermColour(const TChar* unparsed) { return withColour(tlDim_setActiveTermColour, unparsed); }
int draftCmd_setDimTermWeight(const TChar* unparsed) { return withWeight(tlDim_setActiveTermWeight, unparsed); }
int draftCmd_setDimTermStyle(const TChar* unparsed) { return withStyle(tlDim_setActiveTermStyle, unparsed); }
int draftCmd_setDimTermFit(const TChar* unparsed) { return withWhole(setTermFit, unparsed); }
int draftCmd_setDimTermArrowhead(const TChar* unparsed) { return withWhole(tlDim_setActiveTermHead, unparsed); }
int draftCmd_setDimTermWidth(const TChar* unparsed) { return withReal(tlDim_setActiveTermWidth, unparsed); }
int draftCmd_setDimTermHeight(const TChar* unparsed) { return withReal(tlDim_setActiveTermHeight, unparsed); }
int draftCmd_setDimTermMinLeader(const TChar* unparsed) { return withReal(tlDim_setActiveTermMinLeader, unparsed); }

int draftCmd_setDimTextWidth(const TChar* unparsed)
{
    if (missing(unparsed))
        return TLLIB_ERROR;
    // Multiplied by the drawing scale in the same way as the stack offset, so text and stacking
    // keep their proportion when the scale changes.
    tlDim_setActiveTextWidth(drawingScaled(unparsed), true, false);
    return TLLIB_SUCCESS;
}

int draftCmd_setDimTextHeight(const TChar* unparsed)
{
    if (missing(unparsed))
        return TLLIB_ERROR;
    tlDim_setActiveTextHeight(drawingScaled(unparsed), true, false);
    return TLLIB_SUCCESS;
}

int draftCmd_setDimTextHorizontalMargin(const TChar* unparsed)
{
    return withReal(tlDim_setActiveTextHorizontalMargin, unparsed);
}
int draftCmd_setDimTextOrientation(const TChar* unparsed) { return withWhole(tlDim_setActiveTextOrient, unparsed); }
int draftCmd_setDimTextVerticalMargin(const TChar* unparsed)
{
    return withReal(tlDim_setActiveTextVerticalMargin, unparsed);
}
int draftCmd_setDimTextLocation(const TChar* unparsed) { return withWhole(tlDim_setActiveTextLocation, unparsed); }

int draftCmd_setDimTextFont(const TChar* unparsed)
{
    if (missing(unparsed))
        return TLLIB_ERROR;
    // Only a text that is a number throughout is taken as a font number. "3" means font 3, while a
    // name that merely begins with a digit is still looked up by name.
    const int font = isWholeNumber(unparsed) ? whole(unparsed) : tlText_getFontNumFromName(unparsed);
    // Turns away negative numbers typed by the user as well as a negative lookup result, and so
    // keeps the conversion to an unsigned number below from wrapping round to a huge value.
    if (font < 0)
        return TLLIB_ERROR;
    tlDim_setActiveTextFont(static_cast<UInt32>(font), true);
    return TLLIB_SUCCESS;
}

int draftCmd_setDimTextStyle(const TChar* unparsed)
{
    if (missing(unparsed))
        return TLLIB_ERROR;
    // A text that stands for no style is passed on as null, so the setter is not asked to look for
    // a style of that name.
    return tlDim_setActiveTextStyle(comSymb_textStyleIsNone(unparsed) ? nullptr : unparsed);
}

int draftCmd_setDimTextJustification(const TChar* unparsed)
{
    if (missing(unparsed))
        return TLLIB_ERROR;
    // The keyword is translated into a justification number first. A result of 0 or less is
    // refused before the active setting is touched.
    const int just = featureKeyin_getDimTextJustDialogFromKeyin(unparsed);
    if (just <= 0)
        return TLLIB_ERROR;
    tlDim_setActiveTextJust(just);
    return TLLIB_SUCCESS;
}

// A second key-in with the same effect; a change to the justification handling belongs in the
// function it calls.
int draftCmd_setDimTextJustificationAlt(const TChar* unparsed) { return draftCmd_setDimTextJustification(unparsed); }

int draftCmd_setNoteTextRotation(const TChar* unparsed)
{
    // The missing test comes first because whole() reads the text before withNote looks for the
    // active style.
    return missing(unparsed) ? TLLIB_ERROR : withNote(setNoteRotation, whole(unparsed));
}

int draftCmd_setNoteTextFrame(const TChar* unparsed)
{
    return missing(unparsed) ? TLLIB_ERROR : withNote(setNoteFrame, whole(unparsed));
}

int draftCmd_setNoteLeaderType(const TChar* unparsed)
{
    DimensionStyle* style = tlDimStyle_getActive();
    if (missing(unparsed) || !style)
        return TLLIB_ERROR;
    // The sense is reversed: "0" passes true to the setter, and any other number passes false.
    tlDim_setNoteLeaderType(style, whole(unparsed) == 0);
    return TLLIB_SUCCESS;
}

int draftCmd_setDimTermUniformScale(const TChar* unparsed)
{
    if (missing(unparsed))
        return TLLIB_ERROR;
    // The buffer is zeroed and has one element more than is copied, so the word stays terminated
    // even when 32 characters are taken. Every word other than "on" switches the uniform scale
    // off, "yes" included.
    TChar word[SWITCH_COMPARE_LIMIT + 1] = {};
    tlTChar_strncpy(word, unparsed, SWITCH_COMPARE_LIMIT);
    return tlDim_setActiveTerminatorSymbolUniformScale(tlTChar_strcmpi(word, u"on") == 0);
}

// ---- terminator symbols ------------------------------------------------------------------------
#define DRAFTCMD_TERMINATOR(name, setter)                                                                              \
    int draftCmd_set##name##Default(const TChar* unparsed)                                                             \
    {                                                                                                                  \
        return setSymbol(setter, SymbolKind::Default, unparsed);                                                       \
    }                                                                                                                  \
    int draftCmd_set##name##Char(const TChar* unparsed) { return setSymbol(setter, SymbolKind::Character, unparsed); } \
    int draftCmd_set##name##Font(const TChar* unparsed) { return setSymbol(setter, SymbolKind::Font, unparsed); }      \
    int draftCmd_set##name##Cell(const TChar* unparsed) { return setSymbol(setter, SymbolKind::Cell, unparsed); }

// Each use expands to four handlers, ending in Default, Char, Font and Cell; this one yields
// draftCmd_setArrowDefault and its three siblings. The names are pasted together, so a text search
// for a full handler name will not find its definition here.
DRAFTCMD_TERMINATOR(Arrow, tlDim_setActiveTerminatorSymbolArrow)
DRAFTCMD_TERMINATOR(Stroke, tlDim_setActiveTerminatorSymbolStroke)
DRAFTCMD_TERMINATOR(Origin, tlDim_setActiveTerminatorSymbolOrigin)
DRAFTCMD_TERMINATOR(DotSymbol, tlDim_setActiveTerminatorSymbolDot)
DRAFTCMD_TERMINATOR(NoteTerm, tlDim_setActiveTerminatorSymbolNote)
#undef DRAFTCMD_TERMINATOR

// ---- other settings ---------------------------------------------------------------------
int draftCmd_setTextSlant(const TChar* unparsed)
{
    // The slant is passed on in the unit it was typed in, and the setter's own status is returned.
    return missing(unparsed) ? TLLIB_ERROR : tlText_setActiveSlant(number(unparsed));
}

int draftCmd_setTextNodeNumber(const TChar* unparsed)
{
    // A missing argument is allowed here and resets the numbering to 0. Both host fields get the
    // same value, so the stored number and the running counter agree.
    const UInt32 node = missing(unparsed) ? 0 : static_cast<UInt32>(whole(unparsed));
    tcb->textNodeNumber = tcb->textNodeCounter = node;
    return TLLIB_SUCCESS;
}

int draftCmd_uprightActiveAngle(const TChar*)
{
    double angle = 0.0;
    if (tlParams_getActiveDouble(&angle, ACTIVEPARAM_ANGLE) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // Text between 90 and 270 degrees would read upside down, so it gets a half turn: 120 becomes
    // 300. Exactly 90 and 270 stay as they are. The sum is passed on without reducing it, so 200
    // is set as 380.
    if (angle > 90.0 && angle < 270.0)
        return tlParams_setActiveDouble(angle + 180.0, ACTIVEPARAM_ANGLE);
    return TLLIB_SUCCESS;
}

int draftCmd_setLineStyleScale(const TChar* unparsed)
{
    if (missing(unparsed))
        return TLLIB_ERROR;
    LineStyleParams params{};
    // The current parameters are read first so that the other line style settings survive when the
    // whole record is written back.
    tlParams_getActiveLineStyleParams(&params, ACTIVEPARAM_LINESTYLEPARAMS);
    params.scale = number(unparsed);
    // The modifier bit tells the host whether the scale applies. A scale of 0 clears it, which
    // turns scaling off; any other value sets it. The remaining bits are not touched.
    if (params.scale != 0.0)
        params.modifiers |= STYLEMOD_SCALE;
    else
        params.modifiers &= ~STYLEMOD_SCALE;
    return tlParams_setActiveLineStyleParams(&params, ACTIVEPARAM_LINESTYLEPARAMS);
}

int draftCmd_setTextColour(const TChar* unparsed)
{
    UInt32 colour = 0;
    if (missing(unparsed) || tlSymb_getColourFromString(&colour, nullptr, unparsed) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The active colour is set from the value that was read, and this status is what the key-in
    // returns. The command for the text style dialog below is sent whatever the status is.
    const int status = tlParams_setActiveUInteger(colour, ACTIVEPARAM_COLOR);
    TChar argument[COLOUR_ARGUMENT_LIMIT + 1] = {};
    // The field has a fixed size: a longer text is cut at a whole character.
    (void)tlConv_copyN(argument, COLOUR_ARGUMENT_LIMIT + 1, unparsed);
    // The size counts the format with its "%s" and its terminator, so there is room for an
    // argument of the full 255 characters.
    TChar command[sizeof TEXT_COLOUR_DIALOG_CMD / sizeof(TChar) + COLOUR_ARGUMENT_LIMIT] = {};
    tlTChar_snprintf(command, sizeof command / sizeof(TChar) - 1, TEXT_COLOUR_DIALOG_CMD, argument);
    // The dialog command carries the text as typed, not the colour number that was read from it.
    tlInput_sendStringAsDialogCmd(command, false);
    return status;
}

int draftCmd_clearTextStyle(const TChar*) { return tlTextStyle_setActiveNone(); }

int draftCmd_clearDimStyle(const TChar*)
{
    // Clearing goes through the host's own key-in. The host's result is mapped to the two status
    // values that the other handlers return.
    return mdlInput_sendSynchronizedKeyin(CLEAR_DIM_STYLE_KEYIN, 1, INPUTQ_EOQ, nullptr) == SUCCESS ? TLLIB_SUCCESS
                                                                                                    : TLLIB_ERROR;
}

int draftCmd_setLineSpacing(const TChar* unparsed)
{
    if (missing(unparsed))
        return TLLIB_ERROR;
    // The argument is the name of a spacing type, not a number; the setter's status is handed back
    // to the caller.
    return tlText_setActiveLineSpaceType(comSymbName_getLineSpaceTypeFromName(unparsed));
}
