// fteOptsHook: the option hints of the editor's option dialogs.
#include "fteOptsHook.h"

#include <string>

#include "dialog.h"
#include "mainSettings.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"

namespace
{
using U16 = std::u16string;

// One explanation of an option's value.
struct Hint
{
    int value;
    const TChar* text;
};

template <size_t N>
const TChar* find(const Hint (&table)[N], int value)
{
    for (const Hint& hint : table)
        if (hint.value == value)
            return hint.text;
    return nullptr;
}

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
    {5, CELL_PLACE_LEAD u"'KTS Cell with Type' places a normal cell with the option to automatically place a piece of "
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

template <size_t N>
void show(MSDialog* dialog, const Hint (&table)[N], int value)
{
    if (const TChar* text = find(table, value))
        dialog_displayMLText(dialog, FTEOPTSHOOK_HELP_ITEM, text);
}

template <size_t N>
void append(TChar** text, const TChar* firstLine, const Hint (&table)[N], int value)
{
    const TChar* line = find(table, value);
    if (!text || !line)
        return;
    tlStringDynamic_add(text, (U16(firstLine) + u"\n" + line).c_str());
}
}  // namespace

void fteOptsHook_displayTextPlaceMethodHint(MSDialog* dialog, int method) { show(dialog, TEXT_PLACE_METHOD, method); }

void fteOptsHook_displayTextDraftOriginModeHint(MSDialog* dialog, int mode) { show(dialog, TEXT_ORIGIN, mode); }

void fteOptsHook_setCellDraftOriginModeHint(MSDialog* dialog, int mode) { show(dialog, CELL_ORIGIN, mode); }

void fteOptsHooks_setCellPlaceMethodHint(MSDialog* dialog, int method) { show(dialog, CELL_PLACE_METHOD, method); }

void fteOptsHook_displayCellChoiceHint(MSDialog* dialog) { show(dialog, CELL_CHOICE, symbologyDialog.chooseCellMode); }

void fteOptsHook_setRegExHint(MSDialog* dialog, const TChar* lead, int wildcardLevel)
{
    TChar* hints = nullptr;
    if (tlStringMatch_buildWildcardHints(&hints, static_cast<TLSTRING_WILDCARD_Level>(wildcardLevel)) ==
            TLLIB_SUCCESS &&
        hints)
    {
        TChar* text = nullptr;
        if (lead)
            tlStringDynamic_add(&text, lead);
        tlStringDynamic_addV(&text, u"\nWith option %d, the following expressions are allowed:\n", wildcardLevel);
        tlStringDynamic_add(&text, hints);
        dialog_displayMLText(dialog, FTEOPTSHOOK_HELP_ITEM, text);
        tlStringDynamic_free(&text);
    }
    tlStringDynamic_free(&hints);
}

void fteOptsHook_setWaitCommandComboHint(TChar** text, int mode)
{
    append(text, u"This option defines the wait command to execute.", COMMAND_ACTION, mode);
}

void fteOptsHook_setResetCmdComboHint(TChar** text, int mode)
{
    append(text, u"This option defines the command to execute on reset (usually right-mouse click).", COMMAND_ACTION,
           mode);
}

void fteOptsHook_setWaitCommandTypeComboHint(TChar** text, int type)
{
    append(text, u"This option defines the type of wait command to schedule.", WAIT_TYPE, type);
}
