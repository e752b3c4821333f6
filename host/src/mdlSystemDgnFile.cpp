/*
 * Opens and saves the session's design file and hands out graphic group numbers. The dgnhost calls
 * do the file work; the functions here check names and formats and turn a refused open into a
 * message. The group counter is a text property of the master file, so it belongs to that file and
 * not to the session.
 */
#include "mdlSystemDgnFile.h"

#include <string>

#include "dgnStore.h"
#include "msModelDriver.h"
#include "msOutput.h"

namespace {

void reportRefusal(const WChar* fileName)
{
    WString brief = u"Cannot open the design file '" + WString(fileName ? fileName : u"") + u"'.";
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Error, brief.c_str(), dgnhost_lastFileError().c_str(),
                            OUTPUTMESSAGE_ALERT_None);
}

UInt32 readGroup(DgnFile* file)
{
    const WString* v = propertyBag_find(file->props, "graphicgroup");
    return v ? static_cast<UInt32>(std::stoul(dgnStore_toUtf8(*v).empty() ? std::string("0") : dgnStore_toUtf8(*v)))
             : 0;
}

}  // namespace

StatusInt mdlSystem_newDesignFile(const WChar* fileName) { return mdlSystem_newDesignFileAndModel(fileName, nullptr); }

StatusInt mdlSystem_newDesignFileAndModel(const WChar* fileName, const WChar* modelName)
{
    if (!fileName || !fileName[0]) {
        // The error is set before the report, because reportRefusal takes its detail text from the
        // last file error.
        dgnStore_setLastError("No design file was named.");
        reportRefusal(fileName);
        return ERROR;
    }
    if (dgnhost_openDesignFile(fileName, modelName, false) != SUCCESS) {
        reportRefusal(fileName);
        return ERROR;
    }
    return SUCCESS;
}

StatusInt mdlSystem_fileDesign() { return dgnhost_saveDesignFile(nullptr, 0); }

StatusInt mdlSystem_saveDesignFileAs(const WChar* fileName, int format)
{
    if (!fileName || !fileName[0])
        return ERROR;
    if (format != 0 && format != DGNFILE_FORMAT_Container && format != DGNFILE_FORMAT_Text) {
        dgnStore_setLastError("The design file cannot be saved in format " + std::to_string(format) + ".");
        return ERROR;
    }
    // Format 0 keeps the master file's kind: text stays text, and anything else, also having no
    // master file, becomes a container.
    if (format == 0) {
        DgnFile* master = dgnStore_master();
        format = master && master->format == DGNFILE_FORMAT_Text ? DGNFILE_FORMAT_Text : DGNFILE_FORMAT_Container;
    }
    return dgnhost_saveDesignFile(fileName, format);
}

UInt32 mdlSystem_getGraphicGroup()
{
    DgnFile* master = dgnStore_master();
    // std::stoul throws when the stored text is no number or is too large; such a counter reads as
    // 0.
    try {
        return master ? readGroup(master) : 0;
    } catch (...) {
        return 0;
    }
}

UInt32 mdlSystem_updateGraphicGroup()
{
    DgnFile* master = dgnStore_master();
    if (!master)
        return 0;
    // A missing counter reads as 0, so the first number is 1, and a stored "41" gives 42. The new
    // number is stored before it is returned, so the next call goes on from it.
    UInt32 next = mdlSystem_getGraphicGroup() + 1;
    propertyBag_set(master->props, "graphicgroup", dgnStore_fromUtf8(std::to_string(next)));
    master->modified = true;
    return next;
}
