// viewRepHooks: the report viewer's dialog hook (41018) and the hook of its
// list box and kind buttons (41020).
#pragma once

struct DialogMessage;
struct DialogItemMessage;

// The viewer: its first size, the smallest size (540 by 144 dialog units,
// the height a multiple of 13 pixels), the layout and stored size after a
// resize, the pop-up menu 31055 for the right button, only Cancel closes
// it; closing forgets it as the dialog of a find.
void viewRepHooks_dialog(DialogMessage* message);
// The list box: its list model made and destroyed with it; a double click
// shows the element behind the row (the tools' find, 0x03110500 and
// 0x03110600); a right click remembers its cell for the row actions. A
// kind button chosen shows its kind (0x03170400).
void viewRepHooks_listBox(DialogItemMessage* message);
