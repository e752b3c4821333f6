// tlXMLDom: saving documents (see tlXMLDom.h).
#include "tlXMLDom.h"

#include "msDialog.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace {

// One less than the 256 characters of the path arrays, which keeps the last place for the
// terminator.
constexpr int kPathLimit = 255;

}  // namespace

int tlXMLDom_save(CXmlDom* dom, int fileType, const TChar* path, const TChar* reserved1, const TChar* reserved2,
                  const TChar* encoding, bool byteOrderMark, bool indent, bool declaration, const TChar* folderLabel)
{
    if (!dom || !path)
        return TLLIB_ERROR;
    TChar device[256] = {0}, directory[256] = {0}, folder[256] = {0}, shownPath[256] = {0};
    // Splitting the path and rebuilding it from device and directory alone drops the file name and
    // leaves the folder.
    tlFile_parseNameW(path, device, directory, nullptr, nullptr);
    tlFile_buildNameW(folder, device, directory, nullptr, nullptr);
    folder[kPathLimit] = 0;
    // Only the text shown in the message is cut to 255 characters; the save gets the full path.
    tlTChar_copyN(shownPath, path, kPathLimit);
    const TChar* label = folderLabel ? folderLabel : u"";

    // This is what a caller gets when the user gives up before a save was tried. After a failed
    // save it holds that save's status, even if a later round stops at the folder.
    int status = TLLIB_ERROR;
    for (;;) {
        TChar* message = nullptr;
        // A bare file name is saved in the current folder, which exists.
        if (folder[0] && tlFile_ensurePathExists(folder, true) != TLLIB_SUCCESS) {
            tlStringDynamic_addV(&message,
                                 u"ERROR: Couldn't create %s folder at location:\n '%s'\n\nPlease check that you "
                                 u"have the necessary privileges to create folders in this location.",
                                 label, folder);
        } else {
            status =
                mdlXMLDom_save(dom, fileType, path, reserved1, reserved2, encoding, byteOrderMark, indent, declaration);
            if (status == SUCCESS)
                return TLLIB_SUCCESS;
            tlStringDynamic_addV(&message,
                                 u"WARNING: Couldn't write to XML output file:\n '%s'\n\nPlease check that you have "
                                 u"write permissions to this location and that the file is not currently open in "
                                 u"another application.",
                                 shownPath);
        }
        tlStringDynamic_add(&message, u"\n\n");
        tlStringDynamic_add(&message, u"Retry?");
        // If no message text could be built, the box still asks the bare question.
        int answer = tlDialog_openMessageBox(MSGBOX_OKCANCEL, message ? message : u"Retry?", MSGBOX_ICON_Warning);
        // Each round builds its own message, so it is released before the loop repeats or ends.
        tlStringDynamic_free(&message);
        if (answer != ACTIONBUTTON_OK)
            break;
    }
    return status;
}
