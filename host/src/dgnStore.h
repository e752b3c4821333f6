// The design-file store of the stand-in host: files, their models with
// control data and elements, reference attachments and model references.
// Internal to host/: the plug-in and the product library reach it through
// the mdl* functions and the dgnhost_* driver functions only.
//
// Ownership: the store owns every open DgnFile; a file owns its models; a
// model owns its elements (in file-position order), its reference
// attachments, its root model reference and the level display mask it
// hands out; a model reference owns the model references of the references
// loaded below it. Working model references are owned by the store until
// they are freed.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hostStrings.h"
#include "mdlBitMask.h"
#include "mdlElementTemplate.h"
#include "msElement.h"
#include "msModel.h"

// Ordered key=value properties that the store keeps without interpreting
// (later additions to a record live here without a format change).
typedef std::vector<std::pair<std::string, WString>> PropertyBag;
const WString* propertyBag_find(const PropertyBag& bag, const std::string& key);
void propertyBag_set(PropertyBag& bag, const std::string& key, const WString& value);

// An entry of a control table (levels, fonts, text styles, dimension styles,
// line styles): its number (level id, font number, style id), its name and
// its other properties ("code" of a level, "type" of a font, ...).
struct ControlEntry
{
    Int64 number = 0;
    WString name;
    PropertyBag props;
};

// A custom item (EC instance) on an element.
struct ItemInstance
{
    WString className;   // "Library:ItemType"
    WString properties;  // "name=value;..."
};

// An XAttribute of an element: bytes an application keeps beside the
// record, found by its handler (major and minor id) and its own id.
struct XAttribute
{
    UInt16 handlerMajor = 0;
    UInt16 handlerMinor = 0;
    UInt32 id = 0;
    std::vector<uint8_t> data;
    bool is(UInt16 major, UInt16 minor, UInt32 xAttrId) const
    {
        return handlerMajor == major && handlerMinor == minor && id == xAttrId;
    }
};

struct ElementRefEntry
{
    DgnModel* model = nullptr;
    ElementRefEntry* parent = nullptr;       // complex header above; null at top level
    std::vector<ElementRefEntry*> children;  // components, in order
    UInt32 filePos = 0;
    std::vector<uint8_t> data;  // the record: elementSize x 2 bytes
    std::vector<ItemInstance> items;
    std::vector<XAttribute> xattrs;  // in the order first written
    bool unreadable = false;         // marked by a fixture: reads of it fail
    bool corrupt = false;            // marked by a fixture: scans hand it over, reads of it fail

    const MSElement* el() const { return reinterpret_cast<const MSElement*>(data.data()); }
    MSElement* el() { return reinterpret_cast<MSElement*>(data.data()); }
};

// A reference parameter value.
struct RefParamValue
{
    int kind = 0;  // REFPARAMTYPE_* (mdlRefFile.h)
    WString text;
    Int64 integer = 0;
    double real = 0.0;
};

struct RefAttachment
{
    std::map<int, RefParamValue> params;  // by parameter number
    Int64 id = nextId();                  // REFPARAM_AttachmentId: one per attachment for the process's lifetime
    static Int64 nextId()
    {
        static Int64 last = 0;
        return ++last;
    }
};

struct ModelIndexItem
{
    int modelId = 0;
    WString name;
    WString description;
    int type = 0;  // DGNMODEL_TYPE_*
    bool is3D = true;
    DgnModel* model = nullptr;
};

struct DgnModel
{
    DgnFile* file = nullptr;
    ModelIndexItem item;
    bool hasInfo = true;
    MSModelInfo info;
    std::map<int, int> flags;  // model flags by number
    double annotationScale = 1.0;
    PropertyBag props;
    std::vector<ControlEntry> levels, fonts, textStyles, dimStyles, lineStyles;
    bool hasColorTable = false;
    uint8_t colorTable[768] = {};
    std::vector<std::unique_ptr<ElementRefEntry>> elements;  // all, by file position
    std::unordered_map<UInt64, ElementRefEntry*> byId;
    UInt32 nextFilePos = 1;
    std::vector<std::unique_ptr<RefAttachment>> refs;
    std::unique_ptr<DgnModelRef> root;
    BitMaskOwner displayMask;  // made by the first mdlLevelTable_getDisplayMask, refilled by each
};

class DimensionStyle;
// Holds a file's dimension settings (made by DimensionStyle::GetActive) and
// detaches them from the file when the file goes; a copy holds none.
struct DimSettingsHolder
{
    std::shared_ptr<DimensionStyle> style;
    DimSettingsHolder() = default;
    DimSettingsHolder(const DimSettingsHolder&) {}
    DimSettingsHolder& operator=(const DimSettingsHolder&) { return *this; }
    ~DimSettingsHolder();
};

struct DgnFile
{
    WString path;    // full path; empty for an untitled file
    int format = 0;  // DGNFILE_FORMAT_* it was read in (or will be saved in)
    int kind = 0;    // DGNFILE_KIND_*
    bool readOnly = false;
    bool modified = false;
    double created = 0.0;  // milliseconds since 1970
    double lastSaved = 0.0;
    UInt64 nextElementId = 1;
    int defaultModelId = 0;
    int nextModelId = 0;
    int users = 0;                    // master, work file, references, walks holding it
    bool heldAsLevelLibrary = false;  // held once by the level cache, which found a level in it
    bool heldByLibraryWalks = false;  // held once by the library walks, which keep it between walks
    PropertyBag props;
    std::vector<std::unique_ptr<DgnModel>> models;
    std::vector<ElementTemplateNode> elementTemplates;  // the file's element templates, in file order
    DimSettingsHolder dimSettings;  // the active dimension settings, kept in props as "dimsettings*"
};

struct DgnModelRef
{
    enum Kind
    {
        Root,
        Reference,
        Working
    } kind = Root;
    DgnFile* file = nullptr;        // null for a reference whose file is not found
    DgnModel* model = nullptr;      // null for a reference whose model is not found
    DgnModelRef* parent = nullptr;  // reference: the model reference it is attached to
    RefAttachment* attachment = nullptr;
    int nestLevel = 0;        // 0 root or working; 1 direct reference; ...
    int remainingDepth = -1;  // levels of references still loaded below (-1: no limit)
    bool holdsFile = false;   // the reference holds its file open
    WString foundPath;        // reference: where its file was found (not stored)
    bool refsLoaded = false;
    // An undisplayed reference loaded without asking for undisplayed ones:
    // its model is held here (model stays null) until it is displayed or
    // loaded with the undisplayed references.
    DgnModel* heldModel = nullptr;
    std::vector<std::unique_ptr<DgnModelRef>> refs;
    ~DgnModelRef();
};

// ---- the undo journal's side (mdlUndo.cpp) --------------------------------------
// The store's public changes are operations: one undo step each outside a
// group. An entry about to change (its record, components, parent or
// deleted flag) is told first; an entry added, after.
void dgnUndo_beginOperation();
void dgnUndo_endOperation();
void dgnUndo_changing(ElementRefEntry* entry);
void dgnUndo_added(ElementRefEntry* entry);
void dgnUndo_fileClosing();
// One operation for the lifetime of the guard.
struct DgnUndoOperation
{
    DgnUndoOperation() { dgnUndo_beginOperation(); }
    ~DgnUndoOperation() { dgnUndo_endOperation(); }
    DgnUndoOperation(const DgnUndoOperation&) = delete;
    DgnUndoOperation& operator=(const DgnUndoOperation&) = delete;
};

// ---- the store ------------------------------------------------------------------
// The open files; the master (active design) file; the active model.
std::vector<DgnFile*> dgnStore_files();
DgnFile* dgnStore_master();
void dgnStore_setMaster(DgnFile* file);
DgnModelRef* dgnStore_active();
void dgnStore_setActive(DgnModelRef* model);

// Opens a design file of either form (held once by the caller); null and
// the reason (also kept as the last error) when it is missing, foreign or
// damaged.
DgnFile* dgnStore_openFile(const WString& path, bool readOnly, std::string* reason);
// Writes a file in a format (DGNFILE_FORMAT_Container or _Text) to a path;
// the file's times are updated. False and the reason on failure.
bool dgnStore_saveFile(DgnFile* file, const WString& path, int format, std::string* reason);
// Makes a model of the master file the active model (its references are
// loaded).
void dgnStore_activateModel(DgnModel* model);
// The full path of a path text: relative paths from the current folder.
WString dgnStore_fullPath(const WString& path);
// The system path of an existing file (case-insensitively found), "" when
// none.
std::string dgnStore_existingSystemPath(const WString& path);

// A new empty file (no models) held once by the caller.
DgnFile* dgnStore_newFile(const WString& path, int kind);
// Takes a file read by a reader into the store, held once by the caller.
DgnFile* dgnStore_adoptFile(std::unique_ptr<DgnFile> file);
void dgnStore_holdFile(DgnFile* file);
// Drops one hold; the file is closed when nobody holds it (not saved).
void dgnStore_releaseFile(DgnFile* file);
bool dgnStore_isOpen(const DgnFile* file);

// A new model in the file (id: the next free one when negative).
DgnModel* dgnStore_newModel(DgnFile* file, int id, const WString& name, int type, bool is3D);
DgnModel* dgnStore_findModel(DgnFile* file, int modelId);
DgnModel* dgnStore_findModelByName(DgnFile* file, const WString& name);
void dgnStore_setDefaultControlData(DgnModel* model);

// Elements. A new element (or a complex element with its components, in
// pre-order) is appended with new file positions; its id is kept when it is
// not 0 and not used in the file, else a new one is given. The record is
// validated first (sizes, attribute offset); nullptr and a reason when it
// is refused.
ElementRefEntry* dgnStore_appendElement(DgnModel* model, ElementRefEntry* parent, const MSElement* el,
                                        std::string* reason);
// The same at a given position (above every position of the model), the
// record kept exactly (readers of stored files).
ElementRefEntry* dgnStore_appendElementAt(DgnModel* model, ElementRefEntry* parent, const MSElement* el, UInt32 filePos,
                                          std::string* reason);
ElementRefEntry* dgnStore_appendDescr(DgnModel* model, ElementRefEntry* parent, const MSElementDescr* dscr,
                                      std::string* reason);
// Replaces an element's record (position and id stay; the new record's id
// is set to the element's).
bool dgnStore_replaceRecord(ElementRefEntry* entry, const MSElement* el, std::string* reason);
// Replaces a complex element's components by the descriptor's (components
// with the id of an existing component keep its position).
bool dgnStore_replaceDescr(ElementRefEntry* entry, const MSElementDescr* dscr, std::string* reason);
// Sets the deleted bit of the element and its components.
void dgnStore_markDeleted(ElementRefEntry* entry);
ElementRefEntry* dgnStore_findById(DgnModel* model, UInt64 id);
ElementRefEntry* dgnStore_findByPos(DgnModel* model, UInt32 filePos);
// The outermost complex header of an element (itself at top level).
ElementRefEntry* dgnStore_topLevel(ElementRefEntry* entry);
// The next top-level element after the position (deleted ones included);
// null at the end.
ElementRefEntry* dgnStore_nextTopLevel(DgnModel* model, UInt32 filePos);
// True when the element or one of its components is marked unreadable.
bool dgnStore_isUnreadable(const ElementRefEntry* entry);
// Checks a record: sizes and attribute offset within bounds. The reason of
// a refusal goes to reason.
bool dgnStore_checkRecord(const uint8_t* bytes, size_t available, std::string* reason);

// Current time in milliseconds since 1970.
double dgnStore_nowMs();

// References: the model references below a model reference (loads them,
// nested to each attachment's depth, when not loaded yet).
// Loads the references below the model (again, with reload); undisplayed
// references are attached without their models unless includeUndisplayed.
void dgnStore_loadRefs(DgnModelRef* model, bool reload, bool includeUndisplayed = false);
// Gives a held undisplayed reference its model and loads its references.
void dgnStore_loadHeldReference(DgnModelRef* reference);
void dgnStore_unloadRefs(DgnModelRef* model);
// Working model references.
DgnModelRef* dgnStore_newWorking(DgnModel* model);
bool dgnStore_freeWorking(DgnModelRef* model);
int dgnStore_workingCount();

// The last refusal of a file (reader or writer), "" after a success.
void dgnStore_setLastError(const std::string& message);
const std::string& dgnStore_lastError();

// Narrow (UTF-8) text of a wide text and back, for paths, messages and the
// text form.
std::string dgnStore_toUtf8(const WString& text);
WString dgnStore_fromUtf8(const std::string& text);

// Readers and writers of the two forms (dgnBinary.cpp, dgnText.cpp). Readers
// return a complete file or null with the reason in *message.
std::unique_ptr<DgnFile> dgnBinary_read(const std::string& systemPath, std::string* message);
bool dgnBinary_write(const DgnFile* file, const std::string& systemPath, std::string* message);
bool dgnBinary_isContainer(const std::string& systemPath);
std::unique_ptr<DgnFile> dgnText_read(const std::string& systemPath, std::string* message);
std::unique_ptr<DgnFile> dgnText_readString(const std::string& text, std::string* message);
bool dgnText_write(const DgnFile* file, const std::string& systemPath, std::string* message);
std::string dgnText_toString(const DgnFile* file);
bool dgnText_isTextForm(const std::string& systemPath);
