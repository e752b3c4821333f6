// aboutHooks: the about box's hooks: the dialog (the login line), the link
// buttons and the picture.
#pragma once
#include "aboutItemIds.h"
#include "dialogIds.h"
#include "tlTypes.h"

struct DialogMessage;
struct DialogItemMessage;

constexpr long ABOUT_HOOK_PICTURE = 41063;
constexpr long ABOUT_HOOK_DIALOG = 41291;
constexpr long ABOUT_HOOK_LINKS = 41292;
// Hook 41291: the login line is written when the dialog is initialised and
// again when its tab page changes.
void aboutHooks_dialog(DialogMessage* message);
// Hook 41292: a press of a link button (ABOUT_LINK_FIRST to ABOUT_LINK_LAST)
// starts its address, the configuration variable TRELVAMOND_ABOUT_LINK_1 to
// _5, through externalProgram_start; nothing for an empty
// address (the default).
void aboutHooks_linkButtons(DialogItemMessage* message);
// Hook 41063: the picture "HTMLExtras/About Trelvamond for MicroStation.jpg"
// of _TRELVAMOND_DOCS_DIR (else "HTMLExtras/Trelvamond About.jpg"), read
// once at the item's size plus one and kept, drawn into the item's
// rectangle and framed one pixel outside it; freed when the item goes.
// Nothing is drawn when neither file can be read.
void aboutHooks_picture(DialogItemMessage* message);
// Whether the picture is held now.
bool aboutHooks_pictureHeld();
