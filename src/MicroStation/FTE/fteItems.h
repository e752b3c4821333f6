// fteItems: what the items of the feature table editor and of its option
// dialogs reach in the published settings body symbologyDialog: its type
// described field by field for the dialog manager, so that an item's access
// string ("symbologyDialog.levelRange", "symbologyDialog.symbology.colour")
// names the field it shows and edits.
#pragma once

// Describes the types TLLIB_SYMBOLOGYDIALOG and ELEMENT_SYMBOLOGY with the
// fields the editor's items bind to. 0; 0x8000 when the host refused a
// field. Called at start-up before symbologyDialog is published.
int fteItems_describeSettingsBody();
