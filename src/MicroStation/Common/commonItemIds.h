// commonItemIds: the item ids the shared dialog functions (dialog) reach in
// the dialogs that hand them their items, one name each: the multi-line
// help text that shows the focused item's help (first held by the report
// options, dialog 34 in resources/reportOpts.rsc) and the list box that
// dialog_resizeListBox fits when it is given none (the report viewer's
// list, dialog 36 in resources/viewReport.rsc).
#pragma once

// X(name, item id, dialog id): the dialog holds the item; the item-id test
// checks each row against the resources.
#define COMMONITEMIDS_TABLE(X)           \
    X(ITEMID_FOCUS_HELP_TEXT, 40405, 34) \
    X(VIEWREP_LIST_ID, 36806, 36)

#define COMMONITEMIDS_CONSTANT(name, id, dialog) constexpr int name = id;
COMMONITEMIDS_TABLE(COMMONITEMIDS_CONSTANT)
#undef COMMONITEMIDS_CONSTANT
