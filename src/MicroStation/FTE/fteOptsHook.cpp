// fteOptsHook: the option hints of the editor's option dialogs.
#include "fteOptsHook.h"

#include <map>
#include <string>
#include <tuple>

#include "dialog.h"
#include "fteDialog.h"
#include "fteItemIds.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "toolsFilterHooks.h"

namespace {
using U16 = std::u16string;

// One explanation of an option's value.
struct Hint
{
    // Matched by equality in find, not used as an index, so a table may leave gaps in its values.
    int value;
    const TChar* text;
};

// Linear search over a table whose length N is deduced from the array reference, so adding a row
// needs no count to be updated. The first row with the value wins, and the pointer returned is to
// a string literal, which the caller must not free.
template <size_t N>
const TChar* find(const Hint (&table)[N], int value)
{
    for (const Hint& hint : table)
        if (hint.value == value)
            return hint.text;
    // Null is the signal for a value without a hint; show and append both test for it and then do
    // nothing.
    return nullptr;
}

// The values run 0 to 4 and then 7, so 5 and 6 find no row and leave the help text as it is.
// Indexing by position would give the row of 7 for the value 5.
const Hint TEXT_PLACE_METHOD[] = {
    {0, u"Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. "
        u"'Dialog' means that the normal MicroStation Place Text dialog will be used to enter the text when drafting."},
    {1, u"Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. "
        u"'Keyin' means that the text will be entered into the keyin window when drafting."},
    {2, u"Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. "
        u"'Trelvamond' means that the Trelvamond Place Text dialog will be used to enter the text when drafting. This "
        u"placement method is required when a specific string format or case is required, or when the text origin or "
        u"offset is predefined."},
    {3, u"Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. "
        u"'User Defined' means that a special command is used for enetring text, e.g. a VBA macro is launched prior "
        u"to entering the text when drafting. Any valid MicroStation keyin can be entered as the User Defined command "
        u"to run."},
    {4, u"Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. "
        u"'Bilingual Text' means that the Trelvamond Bilingual Text dialog will be used to enter the text when "
        u"drafting. This command is used for entering dual-language text (e.g. English and French) in a design file."},
    {7, u"Defines the placement method for text when placed using the Drafting Menu. This does not affect checking. "
        u"'Text Editor' means that the normal MicroStation Place Text WYSIWYG dialog will be used to enter the text "
        u"when drafting."},
};

// There is no row for 3 here, although CELL_ORIGIN has one. The two tables therefore cannot be
// swapped or merged without checking the values that each option stores.
const Hint TEXT_ORIGIN[] = {
    {0, u"Defines the origin of the text. 'Any Point' means the user is free to place the text origin anywhere in the "
        u"view."},
    {1, u"Defines the origin of the text. 'Origin of Last Element' means the text automatically locks to the origin "
        u"point of the last element placed in the model."},
    {2, u"Defines the origin of the text. 'End-point of Last Element' means the text automatically locks to the last "
        u"point of the last linear element (usually a line-string) placed in the model."},
    {4, u"Defines the origin of the text. 'Start-point of Last Element' means the text automatically locks to the last "
        u"point of the last linear element (usually a line-string) placed in the model."},
};

const Hint CELL_ORIGIN[] = {
    {0, u"Defines the origin of the cell. 'Any Point' means the user is free to place the cell origin anywhere in the "
        u"view."},
    {1, u"Defines the origin of the cell. 'Origin of Last Element' means the cell automatically locks to the origin "
        u"point of the last element placed in the model."},
    {2, u"Defines the origin of the cell. 'End-point of Last Linear Element' means the cell automatically locks to the "
        u"last point of the last linear element (usually a line-string) placed in the model."},
    {3, u"Defines the origin of the cell. 'Start & End-points of Last Element' means the cell automatically locks to "
        u"the first and last point of the last linear element (usually a line-string) placed in the model."},
    {4, u"Defines the origin of the cell. 'Start-point of Last Linear Element' means the cell automatically locks to "
        u"the first point of the last linear element (usually a line-string) placed in the model."},
};

// The shared opening is joined to each row's own text by literal concatenation at compile time, so
// it has to stay a literal with the u prefix. It ends in a space because the quoted option name
// follows directly.
#define CELL_PLACE_LEAD                                                                                                \
    u"Defines the placement mode for the cell. This only affects which command is started when the feature is placed " \
    u"using the Drafting Menu. "
const Hint CELL_PLACE_METHOD[] = {
    {0, CELL_PLACE_LEAD u"'Placement Cell' is the normal way to place a free-standing cell in the current model."},
    {1, CELL_PLACE_LEAD u"'Pattern Cell' is used for patterning an area."},
    {2, CELL_PLACE_LEAD u"'Active Point' will start the place active point command."},
    {3, CELL_PLACE_LEAD u"'Line Terminator' starts the place terminator command."},
    {4, CELL_PLACE_LEAD u"'Triforma Compound Cell' starts the standard Triforma command to place compound cells. This "
                        u"option will do nothing if Triforma is not loaded."},
    {5,
     CELL_PLACE_LEAD u"'KTS Cell with Type' places a normal cell with the option to automatically place a piece of "
                     u"text specifying the type (A-Z) for use as a footnote. This is usually only useful for placing "
                     u"street light cells that refer back to a legend for use in the KTS Tools use by Dunmarra "
                     u"Grid."},
};
#undef CELL_PLACE_LEAD

const Hint CELL_CHOICE[] = {
    {0, u"Defines how the cell is chosen when Drafting. 'Active Cell' is useful if the cell name is defined by the "
        u"feature, or if you wish the user to choose the cell by using the Place Active Cell dialog."},
    {1, u"Defines how the cell is chosen when Drafting. MicroStation Cell Selector' means that the cell can be chosen "
        u"from the MicroStation Cell Selector dialog, which provides a thumbnail view of all cells in the library."},
    {2, u"Defines how the cell is chosen when Drafting. 'Trelvamond Cell Selector' means that the cell can be chosen "
        u"from the Trelvamond Cell Selector dialog, which is similar to the Cell Library Dialog except that it "
        u"supports keyword filtering."},
    {3, u"Defines how the cell is chosen when Drafting. 'Show Library Dialog' means that the standard MicroStation "
        u"cell library dialog is displayed."},
};

// Looked up with symbologyDialog.skipPlaceCheck when the wait type combo box has the focus: 4, for
// example, picks the datapoint text.
const Hint WAIT_TYPE[] = {
    {0, u"The 'Wait for Element Create' option will trigger after the user has added a new element to the active "
        u"model."},
    {1, u"The 'Wait for Element Delete' option will trigger after the user has deleted an existing element from the "
        u"active model."},
    {2, u"The 'Wait for Element Modify' option will trigger after the user has modified an existing element in the "
        u"active model."},
    {3, u"The 'Wait for Selection Set' option will trigger after the user has confirmed a selection set in a view "
        u"window."},
    {4, u"The 'Wait for Datapoint' option will trigger after the user has confimed a datapoint (usually left-mouse "
        u"button click) in a view window."},
    {5, u"The 'Wait for Reset' option will trigger after the user has clicked reset (usually right-mouse button "
        u"click) in a view window."},
};

// Serves both the wait command and the reset command, whose callers differ only in the first line
// they put before it. A change of wording here shows in both combo boxes.
const Hint COMMAND_ACTION[] = {
    {0, u"The 'Start the Default Command' option starts the default MicroStation command when the command is "
        u"triggered. This is usually the element selection tool, and can be changed by the user in the MicroStation "
        u"preferences."},
    {1, u"The 'Queue as User Keyin' option allows the administrator to define a user keyin that will be executed when "
        u"the command is triggered. This might be a call to a macro for further processing, or any other valid "
        u"MicroStation keyin."},
    {2, u"The 'Queue Next Feature to Draft' allows the administrator to create a chain of features that will be "
        u"drafted one after the other. For example, the user might create a line representing a pipe, then some text "
        u"to be placed to describe the pipe guage, and then a valve represented by a cell symbol and then more text "
        u"representing the valve type."},
    {3, u"The 'Restart Feature Chain Queue' restarts a chain of features from the first feature in the chain. "
        u"Trelvamond remembers the first feature drafted in a feature chain and restarting the chain will call the "
        u"first feature again, allowing a multi-step drafting chain to be restarted."},
};

// Looks the value up and sends the hint to the help item. For a value without a row the dialog is
// not called at all, so the help item is left untouched instead of being cleared.
template <size_t N>
void show(MSDialog* dialog, const Hint (&table)[N], int value)
{
    if (const TChar* text = find(table, value))
        dialog_displayMLText(dialog, FTEOPTSHOOK_HELP_ITEM, text);
}

// Works on a heap string owned by the caller: whatever *text already holds stays in front, and the
// caller frees the result with tlStringDynamic_free.
template <size_t N>
void append(TChar** text, const TChar* firstLine, const Hint (&table)[N], int value)
{
    const TChar* line = find(table, value);
    // Leaving before the first line is added keeps a null *text null, which is how showOptionHint
    // knows that there is nothing to display.
    if (!text || !line)
        return;
    // The joined string is a temporary that lives until the end of this statement, long enough for
    // the call that reads its characters.
    tlStringDynamic_add(text, (U16(firstLine) + u"\n" + line).c_str());
}
// ---- the focus help table --------------------------------------------------------------------
// The help table of resources/fteHelp.rsc, read once from the open resource
// files: text by (item type, item id, value); plain rows have value 0.
using HelpKey = std::tuple<int, int, int>;
// The cached help table. The tuple key sorts by type, then id, then value, so all rows of one item
// lie next to each other, which tableHasId depends on.
struct HelpState
{
    std::map<HelpKey, U16> rows;
    // Kept apart from rows.empty() so that a table that was read but gave no rows counts as loaded
    // and is not read again.
    bool loaded = false;
};

// The state is a function-local static, built at the first call and kept until the program ends.
// Pointers handed out by tableText point into its rows.
HelpState& helpState()
{
    static HelpState s;
    return s;
}

// Fills the cache at the first successful call and answers from it afterwards. A failed read
// leaves loaded false, so the next call tries again, for instance once the resource file has been
// opened.
bool loadHelpTable()
{
    HelpState& s = helpState();
    if (s.loaded)
        return true;
    StringList* list = mdlStringList_loadResource(nullptr, FTEOPTSHOOK_HELP_TABLE);
    if (!list)
        return false;
    // A member that cannot be read, or that lacks its text or its info fields, is skipped and the
    // rest are still loaded. When two members have the same key, the later one replaces the
    // earlier.
    for (int i = 0; i < mdlStringList_size(list); ++i) {
        const WChar* text = nullptr;
        Int64* info = nullptr;
        // The first three info fields are type, id and value, so each member of the resource must
        // carry at least three. Assigning to the map copies the text, which has to happen before
        // the list is destroyed below.
        if (mdlStringList_getMember(&text, &info, list, i) == SUCCESS && text && info)
            s.rows[{static_cast<int>(info[0]), static_cast<int>(info[1]), static_cast<int>(info[2])}] = text;
    }
    mdlStringList_destroy(list);
    s.loaded = true;
    return true;
}

// Host item types that share a kind of the table.
struct TypeAlias
{
    // The type as the dialog manager reports it.
    int hostType;
    // The type under which the help rows are keyed.
    int tableType;
};
// An extended push button finds the rows of the plain one, so the resource needs each text only
// once. A further host type can be mapped by adding a pair.
const TypeAlias TYPE_ALIASES[] = {{DITEM_PushButtonEx, DITEM_PushButton}};

// A type without an alias stands for itself. fteOptsHook_showFocusHelp applies this before any
// lookup, because the other tables list only the mapped types.
int tableType(int itemType)
{
    for (const TypeAlias& alias : TYPE_ALIASES)
        if (alias.hostType == itemType)
            return alias.tableType;
    return itemType;
}

// The item kinds the table documents.
const int KNOWN_TYPES[] = {FTEOPTSHOOK_ITEM_IconCmd,
                           FTEOPTSHOOK_ITEM_ButtonGroup,
                           FTEOPTSHOOK_ITEM_ColourPicker,
                           FTEOPTSHOOK_ITEM_LevelPicker,
                           DITEM_ComboBox,
                           DITEM_Text,
                           DITEM_Generic,
                           DITEM_ListBox,
                           DITEM_MLText,
                           DITEM_OptionButton,
                           DITEM_PushButton,
                           DITEM_RadioButton,
                           DITEM_SpinBox,
                           DITEM_ToggleButton,
                           FTEOPTSHOOK_ITEM_TabPage};

// Expects a type that has already gone through tableType: DITEM_PushButtonEx itself is not in
// KNOWN_TYPES and would be answered with false.
bool knownType(int type)
{
    for (int known : KNOWN_TYPES)
        if (known == type)
            return true;
    return false;
}

// Items shown as not implemented yet, and the toggle that shows nothing.
struct IdRange
{
    int type;
    int first;
    // Inclusive, so a single item is written with first equal to last, as with 35320.
    int last;
};
// Checked before the help table is consulted, so an id in one of these ranges shows the marker
// even if the resource has a row for it. The first range covers the nine toggles 35110 to 35118.
const IdRange NOT_IMPLEMENTED[] = {{DITEM_ToggleButton, 35110, 35118},
                                   {DITEM_ToggleButton, 35240, 35244},
                                   {DITEM_ToggleButton, 35320, 35320},
                                   {DITEM_OptionButton, 37034, 37048}};
const IdRange SILENT[] = {{DITEM_ToggleButton, FTEITEM_TAG_SYMBOLOGY_TOGGLE, FTEITEM_TAG_SYMBOLOGY_TOGGLE}};

// Both the type and the id must match, since the same id can belong to items of different types in
// one dialog.
template <size_t N>
bool inRanges(const IdRange (&ranges)[N], int type, int id)
{
    for (const IdRange& r : ranges)
        if (r.type == type && id >= r.first && id <= r.last)
            return true;
    return false;
}

// Terminator rows: one format per item, the terminator's name by its
// place among the five terminators.
const TChar* const TERMINATOR_NAMES[] = {u"arrow head", u"stroke", u"origin", u"dot", u"note"};
// Describes a run of five items, one for each entry of TERMINATOR_NAMES in that order. A stride
// above 1 lets the character, font and cell fields of the terminators interleave.
struct TerminatorRow
{
    int type;
    int first;   // the first terminator's item
    int stride;  // items between two terminators
    // Must contain exactly one %s, which receives the terminator's name.
    const TChar* format;
};
const TerminatorRow TERMINATOR_ROWS[] = {
    {DITEM_OptionButton, FTEITEM_ARROW_TYPE, 1, u"Defines the type of %s terminator for the current feature"},
    {DITEM_ToggleButton, 35385, 1, u"If ON, then the current feature must match the defined dimension %s terminator"},
    {DITEM_Text, FTEITEM_ARROW_CHAR, 3, u"Defines the symbol character for the %s terminator for the current feature"},
    {DITEM_Text, FTEITEM_ARROW_FONT, 3,
     u"Defines the symbol character font for the %s terminator for the current feature"},
    {DITEM_Text, FTEITEM_ARROW_CELL, 3,
     u"Defines the shared cell name for the %s terminator symbol for the current feature"},
};

// Turns an item id back into a terminator. For toggle 35387 the offset is 2 and the stride 1,
// giving index 2, "origin"; with a stride of 3 the same name needs offset 6. Writes to out only
// when it answers true.
bool terminatorText(int type, int id, U16& out)
{
    for (const TerminatorRow& row : TERMINATOR_ROWS) {
        int offset = id - row.first;
        // The negative test is needed because -3 % 3 is 0 in C++, which would let an id below the
        // run through to a negative index. The 5 is the length of TERMINATOR_NAMES and has to
        // change with it.
        if (row.type != type || offset < 0 || offset % row.stride || offset / row.stride >= 5)
            continue;
        TChar text[512] = {};
        tlTChar_sprintf(text, row.format, TERMINATOR_NAMES[offset / row.stride]);
        out = text;
        return true;
    }
    return false;
}

// Value-dependent rows of the table: the value of the current setting
// that picks the row.
const ELEMENT_SYMBOLOGY& y() { return symbologyDialog.symbology; }
// Ties an item to the setting that chooses among its help rows. The resource must key the item's
// rows by the numbers that value() returns.
struct ValueRow
{
    int type;
    int id;
    // A plain function pointer, which the lambdas convert to because they capture nothing. It is
    // called at each focus change, so it sees the setting as it is then and not as it was at
    // start-up.
    int (*value)();
};
// The results are row keys, not always the stored number. Flags and modes that matter in one state
// only are reduced to 0 or 1, and packed bits are shifted down: cellFlags of 0xC0 gives (0xC0 >>
// 6) & 3 = 3 for the tag source.
const ValueRow VALUE_ROWS[] = {
    {DITEM_Text, FTEITEM_HATCH_SPACING_1, [] { return y().patternKind == 2 ? 1 : 0; }},
    {DITEM_Text, FTEITEM_HATCH_SPACING_2, [] { return y().patternKind == 2 ? 1 : 0; }},
    {DITEM_Text, FTEITEM_WAIT_TEXT, [] { return symbologyDialog.postPlaceMode == 1 ? 1 : 0; }},
    {DITEM_Text, FTEITEM_RESET_TEXT, [] { return symbologyDialog.resetMode == 1 ? 1 : 0; }},
    {DITEM_OptionButton, FTEITEM_LINE_SPACING_TYPE, [] { return static_cast<int>(y().lineSpacingType); }},
    {DITEM_OptionButton, FTEITEM_CELL_TYPE, [] { return y().isGraphicCell ? 1 : 0; }},
    {DITEM_OptionButton, FTEITEM_CELL_PLACED,
     [] { return static_cast<int>((y().cellFlags & CELL_FLAG_PLACEMENT_MASK) >> 4); }},
    {DITEM_OptionButton, FTEITEM_USER_DATA_MATCH, [] { return static_cast<int>(y().userDataMatchMode); }},
    {DITEM_OptionButton, FTEITEM_CELL_CHECK_SCALE_MODE, [] { return static_cast<int>(y().cellCheckScaleMode); }},
    {DITEM_OptionButton, FTEITEM_CELL_DRAFT_SCALE_MODE, [] { return static_cast<int>(y().cellDraftScaleMode); }},
    {DITEM_OptionButton, FTEITEM_CELL_TAG_SOURCE, [] { return static_cast<int>((y().cellFlags >> 6) & 3); }},
    {DITEM_OptionButton, FTEITEM_ANNOTATION_SCALE_LOCK, [] { return static_cast<int>(y().hasAnnotationScale); }},
    {DITEM_OptionButton, FTEITEM_ANNOTATION_SCALE_DEFAULT, [] { return y().useAnnotationScale == 1 ? 1 : 0; }},
    {DITEM_OptionButton, FTEITEM_ANNOTATION_CELL, [] { return (y().cellFlags & 0x1000) ? 1 : 0; }},
};

// The tag requirement has no field of its own in the settings body: the
// option button's shown value gives it.
int shownValue(MSDialog* dialog, int type, int id)
{
    // The item is looked up in the dialog passed in, so for an item on a tab page this must be the
    // page and not the dialog around it.
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, type, id, 0) : nullptr;
    MSValueDescr value;
    // A missing dialog, a missing item or an unreadable value all end in -1, which then serves as
    // an ordinary row key and shows a text only if the table lists -1.
    if (!item || mdlDialog_itemGetValue(value, VALUEFMT_Int32, dialog, item->itemIndex) != SUCCESS)
        return -1;
    return value.GetLong();
}

// Answers whether the item's help depends on a value, and if so stores that value. On false the
// argument is left unchanged, and the caller uses the plain row 0.
bool valueKey(MSDialog* dialog, int type, int id, int& value)
{
    // Answers true even when the shown value could not be read, so that the item does not fall
    // back to the plain row.
    if (type == DITEM_OptionButton && id == FTEITEM_CELL_TAG_REQUIREMENT) {
        value = shownValue(dialog, type, id);
        return true;
    }
    for (const ValueRow& row : VALUE_ROWS)
        if (row.type == type && row.id == id) {
            value = row.value();
            return true;
        }
    return false;
}

// The options whose text is their value's hint.
bool showOptionHint(MSDialog* dialog, int type, int id)
{
    // Any id in this range other than the wait command and the wait type gets the reset text, so
    // the ids between the two limits must not be given to unrelated combo boxes.
    if (type == DITEM_ComboBox && id >= FTEITEM_WAIT_COMMAND && id <= FTEITEM_RESET_COMMAND) {
        // Starts null because the hint functions append to it; it stays null when the setting has
        // no line, and then nothing is displayed.
        TChar* text = nullptr;
        if (id == FTEITEM_WAIT_COMMAND)
            fteOptsHook_setWaitCommandComboHint(&text, symbologyDialog.postPlaceMode);
        else if (id == FTEITEM_WAIT_TYPE)
            fteOptsHook_setWaitCommandTypeComboHint(&text, symbologyDialog.skipPlaceCheck);
        else
            fteOptsHook_setResetCmdComboHint(&text, symbologyDialog.resetMode);
        if (text)
            dialog_displayMLText(dialog, FTEOPTSHOOK_HELP_ITEM, text);
        tlStringDynamic_free(&text);
        // True means that the item has been dealt with, not that a text was shown. The caller
        // stops here and does not look in the resource table.
        return true;
    }
    if (type != DITEM_OptionButton)
        return false;
    // The wildcard option further down serves cell and text features alike, and the feature type
    // decides whether the cell name's level or the text string's level is explained.
    const bool cell = symbologyDialog.featureType == FEATURE_TYPE_CELL;
    switch (id) {
    case FTEITEM_CELL_CHOICE: fteOptsHook_displayCellChoiceHint(dialog); return true;
    case FTEITEM_TEXT_PLACEMENT:
        fteOptsHook_displayTextPlaceMethodHint(dialog, symbologyDialog.textPlaceTool);
        return true;
    case FTEITEM_TEXT_ORIGIN:
        fteOptsHook_displayTextDraftOriginModeHint(dialog, symbologyDialog.textStringOrigin);
        return true;
    case FTEITEM_CELL_PLACEMENT: fteOptsHooks_setCellPlaceMethodHint(dialog, symbologyDialog.cellUsage); return true;
    case 37191: fteOptsHook_setCellDraftOriginModeHint(dialog, symbologyDialog.placeCellOrigin); return true;
    case FTEITEM_TEXT_STRING_REGEX:
        fteOptsHook_setRegExHint(dialog,
                                 u"This option defines whether the template string above contains wildcards or "
                                 u"regular expressions. If it is set to 0, then the string will have to match one or "
                                 u"more predefined strings exactly. ",
                                 cell ? symbologyDialog.cellNameRegex : symbologyDialog.textStringRegex);
        return true;
    case 37218:
        fteOptsHook_setRegExHint(dialog,
                                 u"This option defines whether the range strings above contain wildcards or regular "
                                 u"expressions. If it is set to 0, then the value will have to match one or more of "
                                 u"the listed strings exactly. ",
                                 symbologyDialog.rangeRegex);
        return true;
    default: return false;
    }
}

// Shows a diagnostic line in place of help. The format must take the id, the type number and the
// type's letters in that order, although the parameters here come as type and then id.
void showMarked(MSDialog* dialog, const TChar* format, int type, int id)
{
    // Splits the type code into its four bytes, highest first: 0x49436D64 gives "ICmd". The mask
    // drops the sign bits that a right shift of a negative int brings in, and the final 0 ends the
    // string.
    TChar letters[5] = {static_cast<TChar>((type >> 24) & 0xFF), static_cast<TChar>((type >> 16) & 0xFF),
                        static_cast<TChar>((type >> 8) & 0xFF), static_cast<TChar>(type & 0xFF), 0};
    TChar text[256] = {};
    tlTChar_sprintf(text, format, id, type, letters);
    dialog_displayMLText(dialog, FTEOPTSHOOK_HELP_ITEM, text);
}

// Exact lookup of one row. The pointer belongs to the cached map, so it is not to be freed, and it
// stays usable because rows are not changed once the table is loaded.
const TChar* tableText(int type, int id, int value)
{
    auto it = helpState().rows.find({type, id, value});
    return it == helpState().rows.end() ? nullptr : it->second.c_str();
}

// INT32_MIN is the smallest possible value, so lower_bound lands on the item's first row whatever
// its value is. If the item has none, it lands on the next item or the end, which the comparison
// of type and id rejects.
bool tableHasId(int type, int id)
{
    auto it = helpState().rows.lower_bound({type, id, INT32_MIN});
    return it != helpState().rows.end() && std::get<0>(it->first) == type && std::get<1>(it->first) == id;
}
}  // namespace

// Goes from the special cases to the general one: unknown types, marked ranges, silent items,
// option hints and terminators each end the call before the resource table is tried. A text added
// to the table for an item caught earlier would not appear.
int fteOptsHook_showFocusHelp(MSDialog* dialog, int itemType, int itemId)
{
    // An item on a tab page is explained in the help item of the dialog
    // that holds the page; its shown value is still read on the page.
    MSDialog* page = dialog;
    // The cast gives null for anything but a tab page, and dialog then stays as passed in. From
    // here on dialog is where texts are shown, while page is where values are read.
    if (auto* tabPage = dynamic_cast<MSTabPage*>(dialog))
        dialog = tabPage->dialog;
    const int type = tableType(itemType);
    if (!knownType(type)) {
        // Reports the host's own type and not the mapped one, so the message names what the dialog
        // really contains.
        showMarked(dialog, u"*** Unimplemented item %d of type %d (%s) ***", itemType, itemId);
        return 0;
    }
    if (inRanges(NOT_IMPLEMENTED, type, itemId)) {
        dialog_displayMLText(dialog, FTEOPTSHOOK_HELP_ITEM, u"*** Not Implemented Yet ***");
        return 0;
    }
    // The order inside the condition matters: showOptionHint displays its text as a side effect
    // and runs only when the item is not silent.
    if (inRanges(SILENT, type, itemId) || showOptionHint(dialog, type, itemId))
        return 0;
    U16 built;
    if (terminatorText(type, itemId, built)) {
        dialog_displayMLText(dialog, FTEOPTSHOOK_HELP_ITEM, built.c_str());
        return 0;
    }
    // The result is not needed here. If the table cannot be read there are no rows, so a toggle
    // gets the undocumented marker below, other items show nothing, and the next focus change
    // tries the read again.
    loadHelpTable();
    int value = 0;
    // Takes the page because the tag requirement is read from the item itself; the other
    // value-dependent items use symbologyDialog and ignore the dialog.
    const bool byValue = valueKey(page, type, itemId, value);
    // Asks for a row of any value, so a documented item whose current value has no row is not
    // reported as undocumented.
    if (!tableHasId(type, itemId)) {
        if (type == DITEM_ToggleButton)
            showMarked(dialog, u"*** Undocumented item %d of type %d (%s) ***", itemType, itemId);
        return 0;
    }
    const TChar* text = tableText(type, itemId, byValue ? value : 0);
    if (byValue && !tableText(type, itemId, value))
        text = nullptr;  // a value outside the listed ones shows nothing
    if (text) {
        // The filter buttons explain themselves in the editor, whatever
        // dialog holds them.
        bool filter =
            type == DITEM_PushButton && itemId >= TOOLSFILTER_BUTTON_ALLTYPES && itemId <= TOOLSFILTER_BUTTON_INVERT;
        // The editor dialog may not be open, in which case the pointer is null and the filter
        // button's text is dropped.
        MSDialog* target = filter ? fteDialog_getDBP() : dialog;
        if (target)
            dialog_displayMLText(target, FTEOPTSHOOK_HELP_ITEM, text);
    }
    // A spin box with rows of its own goes on to the push button of the same id, whose text, if it
    // has one, is shown after its own. The nested call has another type, so it goes no deeper than
    // one level.
    if (type == DITEM_SpinBox)
        fteOptsHook_showFocusHelp(dialog, DITEM_PushButton, itemId);
    return 0;
}

// Rows come in key order: by type, then id, then value. The text pointer belongs to the cache, so
// a visitor that wants to change the text must copy it. On false no row has been visited.
bool fteOptsHook_forEachHelpRow(const std::function<void(int type, int id, int value, const TChar* text)>& visit)
{
    if (!loadHelpTable())
        return false;
    for (const auto& [key, text] : helpState().rows)
        visit(std::get<0>(key), std::get<1>(key), std::get<2>(key), text.c_str());
    return true;
}

void fteOptsHook_displayTextPlaceMethodHint(MSDialog* dialog, int method) { show(dialog, TEXT_PLACE_METHOD, method); }

void fteOptsHook_displayTextDraftOriginModeHint(MSDialog* dialog, int mode) { show(dialog, TEXT_ORIGIN, mode); }

void fteOptsHook_setCellDraftOriginModeHint(MSDialog* dialog, int mode) { show(dialog, CELL_ORIGIN, mode); }

void fteOptsHooks_setCellPlaceMethodHint(MSDialog* dialog, int method) { show(dialog, CELL_PLACE_METHOD, method); }

// Unlike its neighbours it takes no value and reads the setting itself, so symbologyDialog must
// already hold the new choice when this is called after a change.
void fteOptsHook_displayCellChoiceHint(MSDialog* dialog) { show(dialog, CELL_CHOICE, symbologyDialog.chooseCellMode); }

// Builds the text in one heap string from the lead, the line with the level and the list of
// expressions, and shows it in a single call. The level is cast without a range check, and the
// status of the hint builder decides whether anything appears.
void fteOptsHook_setRegExHint(MSDialog* dialog, const TChar* lead, int wildcardLevel)
{
    TChar* hints = nullptr;
    if (tlStringMatch_buildWildcardHints(&hints, static_cast<TLSTRING_WILDCARD_Level>(wildcardLevel)) ==
            TLLIB_SUCCESS &&
        hints) {
        TChar* text = nullptr;
        if (lead)
            tlStringDynamic_add(&text, lead);
        // Begins with a line feed to separate it from the lead; with a null lead the text simply
        // starts with an empty line. For level 2 it reads "With option 2, the following
        // expressions are allowed:".
        tlStringDynamic_addV(&text, u"\nWith option %d, the following expressions are allowed:\n", wildcardLevel);
        tlStringDynamic_add(&text, hints);
        dialog_displayMLText(dialog, FTEOPTSHOOK_HELP_ITEM, text);
        tlStringDynamic_free(&text);
    }
    // Stands outside the condition so that hints are released on the failing path as well.
    tlStringDynamic_free(&hints);
}

// The text grows by the first line, a line feed and the row of COMMAND_ACTION: mode 1 adds the
// user keyin explanation, while mode 4 has no row and adds nothing, not even the first line.
void fteOptsHook_setWaitCommandComboHint(TChar** text, int mode)
{
    append(text, u"This option defines the wait command to execute.", COMMAND_ACTION, mode);
}

void fteOptsHook_setResetCmdComboHint(TChar** text, int mode)
{
    append(text, u"This option defines the command to execute on reset (usually right-mouse click).", COMMAND_ACTION,
           mode);
}

// Uses WAIT_TYPE and not COMMAND_ACTION, so the same number means something else here: 0 is the
// wait for a new element, not the default command.
void fteOptsHook_setWaitCommandTypeComboHint(TChar** text, int type)
{
    append(text, u"This option defines the type of wait command to schedule.", WAIT_TYPE, type);
}
