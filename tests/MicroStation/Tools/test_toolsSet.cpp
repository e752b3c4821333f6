// The set tools: rewriting elements to a feature (counters, the read-only
// warning, the conform run's place) and moving settings between the
// editor's selected features and the host's active settings.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dialog.h"
#include "feature.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "mdlModify.h"
#include "mdlView.h"
#include "mdlViewDriver.h"
#include "mdlXAttribute.h"
#include "msapiCell.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "pluginResources.h"
#include "testSupport.h"
#include "tlDgnFile.h"
#include "tlElm.h"
#include "tlSymb.h"
#include "toolsSet.h"

namespace {
using testSupport::utf8;

// The id of the editor's list box from which the set tool takes the selected features. The dialog
// built in SetTool has to use the same id, or no selection is found.
constexpr int EDITOR_LIST = 36800;

// Each test gets a writable design file with one simple element and one complex one, and a feature
// that asks for colour 5 and nothing else. Tests add further toggles as they need them. The
// settings and the symbology are members because the rewrite takes them by address.
struct Rewrite : ::testing::Test
{
    testSupport::TempDir temp{"toolsSet"};
    DgnModelRef* model = nullptr;
    TLLIB_SYMBOLOGYDIALOG settings{};
    ELEMENT_SYMBOLOGY symbology{};

    // The level question is one of the plug-in's dialogs.
    static void SetUpTestSuite() { testSupport::PluginResources::open(); }
    static void TearDownTestSuite() { testSupport::PluginResources::close(); }

    void SetUp() override
    {
        // The line has colour 3 and the second text colour 2, while the first text states none, so
        // the two components differ and can be told apart after a rewrite. The ids 113 to 115 are
        // unlike the positions 2 to 4, so a mix-up of the two would show.
        std::ofstream(temp / "main.dgn.txt")
            << "dgnhost design file 1\n"
               "model 0 \"Plan\" type=design 3d=1\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
               "el 1 type=line lv=64 co=3 start=0,0,0 end=10,0,0\n"
               "el 2 id=113 type=textnode lv=64 spacing=0 lm=1000 hm=1000 origin=0,0,0\n"
               "  el 3 id=114 type=text lv=64 origin=0,0,0 lm=1000 hm=1000 text=\"ONE\"\n"
               "  el 4 id=115 type=text lv=64 co=2 origin=0,0,0 lm=1000 hm=1000 text=\"TWO\"\n"
               "end\n";
        open(false);
        // The counters are global and rewrites add to them. Without this the totals would include
        // the rewrites of earlier tests.
        std::memset(&gSettings.conformStats, 0, sizeof(gSettings.conformStats));
        gSettings.bGraphicsMode = 1;
        // A property is written only if its toggle is on, so the colour alone tells whether an
        // element was rewritten.
        settings.colourToggle = 1;
        settings.symbology.colour = 5;
        dgnhost_clearMessageBoxes();
    }
    void TearDown() override
    {
        gSettings.bGraphicsMode = 0;
        dgnhost_resetActiveModel();
    }
    // Closes what is open and loads the text file again, which brings the elements back as SetUp
    // wrote them. The model pointer must be fetched anew each time, as the old one belongs to the
    // closed file. A failing ASSERT here leaves this helper only, not the test that called it.
    void open(bool readOnly)
    {
        dgnhost_resetActiveModel();
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, readOnly), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
    }
    // The element's (or its component's) symbology as read, as the callers
    // hand it over.
    ELEMENT_SYMBOLOGY symbologyOf(UInt32 filePos, UInt64 componentId)
    {
        // Starts zeroed, so a component that cannot be found gives an empty symbology along with
        // the failed expectation.
        ELEMENT_SYMBOLOGY read{};
        MSElementDescr* descriptor = nullptr;
        EXPECT_NE(mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr), 0u);
        // A component id of 0 means the element itself. Otherwise the target is a node inside the
        // same descriptor chain and has no ownership of its own.
        MSElementDescr* target = componentId ? tlElm_findByIDInElmDescr(descriptor, componentId) : descriptor;
        EXPECT_NE(target, nullptr);
        if (target)
            tlSymb_readFromElement(target, &target->el, filePos, model, &read);
        // Freed only after the symbology has been read, because target points into this chain. The
        // result is a separate structure and outlives it.
        mdlElmdscr_freeAll(&descriptor);
        return read;
    }
    // Rewrites to the feature of the type (a text feature for the node, a
    // linear one for the line).
    int rewrite(UInt32 filePos, UInt64 componentId, bool warn, bool* failed = nullptr,
                int featureType = FEATURE_TYPE_TEXT)
    {
        settings.featureType = featureType;
        // Read again for every call, since an earlier rewrite may have changed the element the
        // symbology describes. The result of the rewrite is 0 when nothing was written.
        symbology = symbologyOf(filePos, componentId);
        return toolsSet_setElementByFeature(&settings, &symbology, false, 1.0, model, filePos, componentId, false,
                                            false, failed, false, nullptr, false, nullptr, warn);
    }
    // The colours of the components of the complex element at the position
    // (a rebuilt text node's components take new places).
    std::vector<UInt32> componentColours(UInt32 filePos)
    {
        std::vector<UInt32> colours;
        MSElementDescr* descriptor = nullptr;
        EXPECT_NE(mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr), 0u);
        // Goes through the direct components only, in chain order, so the colours compare by place
        // with an expected list. If the read fails the list stays empty and the comparison fails
        // too.
        for (MSElementDescr* c = descriptor ? descriptor->h.firstComponent : nullptr; c; c = c->h.next)
            colours.push_back(c->el.hdr.dhdr.color);
        mdlElmdscr_freeAll(&descriptor);
        return colours;
    }
    UInt32 colourAt(UInt32 filePos)
    {
        // Reads from the model again and not from a descriptor in memory, so it shows what was
        // really stored.
        MSElement element;
        EXPECT_EQ(mdlElement_read(&element, model, filePos), SUCCESS);
        return element.hdr.dhdr.color;
    }
};

TEST_F(Rewrite, ComplexElementCountsOnceAndEachComponent)
{
    // One component of the node, through its header: the components like
    // it are written with it, the other (colour 2) is not.
    ASSERT_NE(rewrite(2, 114, true), 0);
    // For a complex element, `changed` counts the components written and leaves the header out:
    // one header and one component give 1, not 2. The header has its own counter, complexChanged.
    EXPECT_EQ(gSettings.conformStats.complexChanged, 1);
    EXPECT_EQ(gSettings.conformStats.componentsChanged, 1);
    EXPECT_EQ(gSettings.conformStats.changed, 1);
    EXPECT_EQ(componentColours(2), (std::vector<UInt32>{5, 2}));

    // The whole node, in the file as it was.
    open(false);
    // Reopening the file does not touch the counters, so they are cleared separately before the
    // second run.
    std::memset(&gSettings.conformStats, 0, sizeof(gSettings.conformStats));
    ASSERT_NE(rewrite(2, 0, true), 0);
    // Both texts are written this time: componentsChanged and changed go to 2, while the node
    // still counts once.
    EXPECT_EQ(gSettings.conformStats.complexChanged, 1);
    EXPECT_EQ(gSettings.conformStats.componentsChanged, 2);
    EXPECT_EQ(gSettings.conformStats.changed, 2);
    EXPECT_EQ(componentColours(2), (std::vector<UInt32>{5, 5}));

    // A simple element counts as changed only.
    std::memset(&gSettings.conformStats, 0, sizeof(gSettings.conformStats));
    ASSERT_NE(rewrite(1, 0, true, nullptr, FEATURE_TYPE_LINEAR), 0);
    EXPECT_EQ(gSettings.conformStats.changed, 1);
    EXPECT_EQ(gSettings.conformStats.complexChanged, 0);
    EXPECT_EQ(colourAt(1), 5u);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

// The element expected at a position that now holds another (an earlier
// rewrite moved it) is found by its id and rewritten.
TEST_F(Rewrite, TheElementOfTheGivenIdIsRewrittenWhereverItIs)
{
    // This test calls the tool directly and not through rewrite(), so it has to set the feature
    // type itself.
    settings.featureType = FEATURE_TYPE_TEXT;
    // The symbology is that of the node at 2, while the call below names position 1, where the
    // line is. Only the id 113 at the end of the call leads to the node.
    symbology = symbologyOf(2, 0);
    UInt32 position = 0;
    ASSERT_NE(toolsSet_setElementByFeature(&settings, &symbology, false, 1.0, model, 1, 0, false, false, nullptr, false,
                                           nullptr, false, &position, false, false, 113),
              0);
    // The caller learns where the element really was, 2 instead of the 1 it passed, and can go on
    // from there.
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(componentColours(2), (std::vector<UInt32>{5, 5}));
    // The line at the position passed in keeps its colour 3: a wrong position must not cause the
    // wrong element to be rewritten.
    EXPECT_EQ(colourAt(1), 3u);
}

// A level the model does not know: a single pick asks ("Create New
// Level?" with its "Do not show me again." switch) before the writer creates
// it; Cancel writes nothing and shows the rewrite warning.
TEST_F(Rewrite, AnUnknownLevelIsCreatedAfterTheQuestionOfASinglePick)
{
    // The file defines only the level "Default", so "Kerbs" has to be created before the line can
    // be put on it.
    settings.levelToggle = 1;
    std::strcpy(settings.symbology.levelName, "Kerbs");
    std::u16string asked;
    // The question can be read only while its box is open, and the box opens and closes inside the
    // rewrite. The text is therefore copied out from a callback, into a string that lives as long
    // as the test.
    auto question = [&](MSDialog* box) { asked = dgnhost_itemShownText(box, DITEM_MLText, 59300); };
    // The inspection and the button press are set up before the rewrite, because the call does not
    // return until the question is answered.
    dgnhost_scriptInspect(0, question);
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);  // Cancel
    EXPECT_EQ(rewrite(1, 0, true, nullptr, FEATURE_TYPE_LINEAR), 0);
    EXPECT_EQ(utf8(asked), "The level 'Kerbs' does not exist in this model and is not defined in your active DGNLIB "
                           "files for the current workspace.\n\nDo you wish to create it now?");
    // Cancel stops the whole rewrite and not just the level: the colour, which needed no question,
    // is not written either.
    EXPECT_EQ(colourAt(1), 3u);
    UInt32 level = 0;
    EXPECT_NE(mdlLevel_getIdFromName(&level, model, u"Kerbs"), SUCCESS);
    // The level question is a dialog and not a message box, so the one box counted here is the
    // rewrite warning.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "WARNING: The element could not be rewritten. Please ensure that the active design file is not "
              "opened as read-only.");

    // Emptied so that text found in it later proves the question came a second time: the Cancel
    // before was not remembered as an answer.
    asked.clear();
    dgnhost_scriptInspect(0, question);
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);  // OK
    EXPECT_NE(rewrite(1, 0, true, nullptr, FEATURE_TYPE_LINEAR), 0);
    EXPECT_FALSE(asked.empty());
    // Now the name resolves, and the line must carry exactly the id found here, which shows that
    // the element was put on the created level and not merely that a level was added.
    ASSERT_EQ(mdlLevel_getIdFromName(&level, model, u"Kerbs"), SUCCESS);
    MSElement line;
    ASSERT_EQ(mdlElement_read(&line, model, 1), SUCCESS);
    EXPECT_EQ(line.ehdr.level, level);
    EXPECT_EQ(colourAt(1), 5u);
}

TEST_F(Rewrite, ReadOnlyFileWarnsOnlyWhenAskedAndCountsNothing)
{
    // Replaces the writable file from SetUp with the same file opened read-only, so the refusal
    // comes from the file and not from the element or the feature.
    open(true);
    bool failed = false;
    // With the warning off the caller still learns of the failure, through the result 0 and the
    // flag, which suits a run over many elements where a box for each would be in the way.
    EXPECT_EQ(rewrite(1, 0, false, &failed, FEATURE_TYPE_LINEAR), 0);
    EXPECT_TRUE(failed);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // The same rewrite with the warning on shows one box. The count was 0 just before, so the box
    // belongs to this call.
    EXPECT_EQ(rewrite(1, 0, true, &failed, FEATURE_TYPE_LINEAR), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_INFO);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Warning);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "WARNING: The element could not be rewritten. Please ensure that the active design file is not "
              "opened as read-only.");
    // The counters stand for elements written, so neither of the two failed attempts may appear in
    // them.
    EXPECT_EQ(gSettings.conformStats.changed, 0);
    EXPECT_EQ(gSettings.conformStats.complexChanged, 0);
    EXPECT_EQ(colourAt(1), 3u);
}

// The descriptor rewrite in memory through the symbology writer: a written
// element sets the caller's flag and switches the feature's level on in the
// conform view, and the file keeps its element; a property the writer
// refuses (a design/model the feature does not allow) warns only when asked
// and leaves the flag alone.
TEST_F(Rewrite, DescriptorRewriteInMemoryWarnsOnRefusal)
{
    settings.featureType = FEATURE_TYPE_LINEAR;
    settings.levelToggle = 1;
    std::strcpy(settings.symbology.levelName, "Default");
    // The level is switched on in the view named here. It is first switched off in that same view
    // 2, as otherwise the later check would hold without any rewrite.
    gSettings.dialog.conform.iWindow = 2;
    dgnhost_resetLevelDisplay();
    ASSERT_EQ(mdlView_setLevelDisplay(model, 2, 64, false), SUCCESS);
    MSElementDescr* line = nullptr;
    ASSERT_NE(mdlElmdscr_read(&line, 1, model, 0, nullptr), 0u);

    bool changed = false;
    // The descriptor is passed by its address, so the writer can put another one in its place. Use
    // `line` afterwards and no copy of the old pointer.
    EXPECT_EQ(toolsSet_setElmdscrByFeature(&line, model, &settings, false, 1.0, true, &changed), MODIFY_STATUS_REPLACE);
    EXPECT_TRUE(changed);
    EXPECT_EQ(line->el.hdr.dhdr.color, 5u);
    // The descriptor has colour 5 while the file still has 3. Storing the result is left to the
    // caller.
    EXPECT_EQ(colourAt(1), 3u);
    EXPECT_TRUE(mdlView_getLevelDisplay(model, 2, 64, 0));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // The open model is called "Plan", which does not fit "Elevation*", so the writer refuses.
    // Colour 7 differs from the 5 already there and would give away a partial write.
    settings.modelNameToggle = 1;
    std::strcpy(settings.symbology.modelName, "Elevation*");
    settings.symbology.colour = 7;
    changed = false;
    // A refusal sets both bits, fail and abort, so the result has to be compared with the two
    // combined and not with one of them.
    EXPECT_EQ(toolsSet_setElmdscrByFeature(&line, model, &settings, false, 1.0, false, &changed),
              MODIFY_STATUS_FAIL | MODIFY_STATUS_ABORT);
    EXPECT_FALSE(changed);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(toolsSet_setElmdscrByFeature(&line, model, &settings, false, 1.0, true, &changed),
              MODIFY_STATUS_FAIL | MODIFY_STATUS_ABORT);
    EXPECT_FALSE(changed);
    // The count may be higher than one, so the rewrite warning is looked for in the last box and
    // not in the first.
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(dgnhost_messageBoxCount() - 1)->text),
              "WARNING: The element could not be rewritten. Please ensure that the active design file is not "
              "opened as read-only.");
    // Still 5 after two refusals: the colour 7 did not reach the descriptor.
    EXPECT_EQ(line->el.hdr.dhdr.color, 5u);
    mdlElmdscr_freeAll(&line);
}

// The annotation-scale rule a rewritten cell takes (the caller's switch
// leaves it out). The symbology writer rebuilds a cell without the old
// one's annotation scale, so the rule is shown on a cell that carries one.
TEST_F(Rewrite, ARewrittenCellTakesTheFeaturesAnnotationScaleRule)
{
    // An annotation cell scaled 2 (the XAttribute holds the double 2.0) in a
    // model whose annotation scale is 4.
    std::ofstream(temp / "cells.dgn.txt")
        << "dgnhost design file 1\n"
           "model 0 \"Plan\" type=design 3d=1\n"
           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
           "level 64 \"Default\" code=0\n"
           "el 1 type=cell name=\"DOOR\" lv=64 origin=0,0,0 cf=1 xa=22274.0.0:0000000000000040\n"
           "  el 2 type=line lv=64 co=3 start=0,0,0 end=10,0,0\n"
           "end\n";
    struct Case
    {
        const char* name;
        int checked;      // the feature checks the annotation scale
        int featureHas;   // the feature's annotation scale switch
        double expected;  // the cell's scale afterwards (0: none)
    };
    // The cell starts with scale 2 and the model has 4, so the three outcomes differ: 4 if the
    // rule is checked and the feature has a scale, none if it is checked and the feature has none,
    // and the old 2 if it is not checked.
    const Case cases[] = {
        {"the model's scale", 1, 1, 4.0},
        {"removed", 1, 0, 0.0},
        {"not checked", 0, 0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs the cell with its original scale 2, and the case before has rewritten
        // it, so the file is loaded again.
        dgnhost_resetActiveModel();
        ASSERT_EQ(dgnhost_openDesignFile((temp / "cells.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        // The model starts without this setting, and both the flag and the value have to be given
        // each time because reopening the file drops them.
        ASSERT_EQ(mdlModelRef_setModelFlag(model, MODELFLAG_AnnotationScaleOn, 1), SUCCESS);
        ASSERT_EQ(mdlModelRef_setAnnotationScale(model, 4.0), SUCCESS);
        settings.annotationScaleToggle = c.checked;
        settings.symbology.hasAnnotationScale = static_cast<uint32_t>(c.featureHas);
        // The rewritten cell may have a new position. The one returned is used for reading it
        // back, and 0 would mean that it failed.
        UInt32 position = toolsSet_applyCellAnnotationScale(1, model, &settings, false);
        ASSERT_NE(position, 0u);
        MSElementDescr* cell = nullptr;
        ASSERT_NE(mdlElmdscr_read(&cell, position, model, 0, nullptr), 0u);
        double scale = 0;
        // A failing call means that the cell has no annotation scale. It is turned into 0, the
        // value the "removed" case expects.
        if (msapiCell_getAnnotationScale(&scale, cell->h.elementRef, model) != 0)
            scale = 0;
        mdlElmdscr_freeAll(&cell);
        EXPECT_DOUBLE_EQ(scale, c.expected);
    }
}

TEST_F(Rewrite, ARescaledCellKeepsItsXAttributes)
{
    // An annotation cell with its scale (the double 2.0) and another
    // application's XAttribute; the feature rescales it and leaves the
    // annotation rule alone.
    std::ofstream(temp / "cells.dgn.txt")
        << "dgnhost design file 1\n"
           "model 0 \"Plan\" type=design 3d=1\n"
           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
           "level 64 \"Default\" code=0\n"
           "el 1 type=cell name=\"DOOR\" lv=64 origin=0,0,0 cf=1 xa=22274.0.0:0000000000000040 xa=100.0.5:0102\n"
           "  el 2 type=line lv=64 co=3 start=0,0,0 end=10,0,0\n"
           "end\n";
    dgnhost_resetActiveModel();
    ASSERT_EQ(dgnhost_openDesignFile((temp / "cells.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
        << utf8(dgnhost_lastFileError());
    model = tlDgnFile_getActiveModel();
    settings.featureType = FEATURE_TYPE_CELL;
    // The feature must admit cell headers by element type as well as being a cell feature.
    settings.elmTypeMask[ELMTYPE_CellHeader] = 1;
    // Only the X scale is switched on. It is 2 against 1 for Y and Z, so the cell really has to be
    // rescaled and is not left as it was.
    settings.cellScaleXToggle = 1;
    settings.symbology.cellScale[0] = 2.0;
    settings.symbology.cellScale[1] = settings.symbology.cellScale[2] = 1.0;
    symbology = symbologyOf(1, 0);
    UInt32 position = 0;
    ASSERT_NE(toolsSet_setElementByFeature(&settings, &symbology, false, 1.0, model, 1, 0, false, false, nullptr, false,
                                           nullptr, false, &position, false, true),
              0);
    MSElementDescr* cell = nullptr;
    // Read from the position the rewrite reported, as the rebuilt cell need not be at 1 any more.
    ASSERT_NE(mdlElmdscr_read(&cell, position, model, 0, nullptr), 0u);
    const void* data = nullptr;
    UInt32 size = 0;
    ASSERT_EQ(mdlXAttribute_find(&data, &size, cell->h.elementRef, XATTRIBUTEHANDLER_AnnotationScale,
                                 XATTRIBUTEID_AnnotationScale),
              SUCCESS);
    double scale = 0;
    // The size is checked before the copy, since memcpy would otherwise read past the end of a
    // shorter attribute. Copying also avoids relying on the alignment of the raw data.
    ASSERT_EQ(size, sizeof scale);
    std::memcpy(&scale, data, sizeof scale);
    EXPECT_DOUBLE_EQ(scale, 2.0);
    // The attribute of the other application is found by its handler 100, 0 and its id 5, the
    // numbers in the file text.
    ASSERT_EQ(mdlXAttribute_find(&data, &size, cell->h.elementRef, XAttributeHandlerId{100, 0}, 5), SUCCESS);
    // The string is built with an explicit size because the data is two raw bytes without a
    // terminator.
    EXPECT_EQ(std::string(static_cast<const char*>(data), size), std::string("\x01\x02"));
    mdlElmdscr_freeAll(&cell);
}

// A conform run remembers its current error in these global fields. Rewriting a component must
// leave them as they were, or the run would lose its place.
TEST_F(Rewrite, ConformErrorPositionIsKept)
{
    // The values are arbitrary and differ from the positions and ids of the rewritten node, so a
    // field overwritten during the rewrite would show.
    gSettings.errorFilePos = 42;
    gSettings.errorElementId = 77;
    gSettings.errorComponentOffset = 3;
    gSettings.errorHeaderFilePos = 40;
    gSettings.errorModelRef = model;
    ASSERT_NE(rewrite(2, 114, false), 0);
    EXPECT_EQ(gSettings.errorFilePos, 42u);
    EXPECT_EQ(gSettings.errorElementId, 77u);
    EXPECT_EQ(gSettings.errorComponentOffset, 3u);
    EXPECT_EQ(gSettings.errorHeaderFilePos, 40u);
    EXPECT_EQ(gSettings.errorModelRef, model);
    // The model goes away when TearDown closes the file, so the global must not keep pointing at
    // it.
    gSettings.errorModelRef = nullptr;
    gSettings.errorFilePos = 0;
    gSettings.errorElementId = 0;
}

// ---- the set tool's modes over the editor's selection ----

struct SetTool : ::testing::Test
{
    // `list` owns the features, while `first` and `second` only point into it and must not be
    // freed on their own. The list model and the feature list are separate, and TearDown destroys
    // each of them once.
    TLLIB_SYMBOLOGYFEATURE* list = nullptr;
    TLLIB_SYMBOLOGYFEATURE* first = nullptr;
    TLLIB_SYMBOLOGYFEATURE* second = nullptr;
    ListModel* listModel = nullptr;
    MSDialog* editor = nullptr;

    void SetUp() override
    {
        dgnhost_resetDialogs();
        dgnhost_resetOutput();
        gSettings.bGraphicsMode = 1;
        // Extended selection lets a test select several rows at once, which the question about
        // several features depends on.
        const DialogItemDefinition items[] = {
            {DITEM_ListBox, EDITOR_LIST, nullptr, nullptr, 10, 10, 200, 80, 0, LISTATTR_EXTENDEDSELECT, 0}};
        ASSERT_EQ(dgnhost_defineDialog(FTEDIALOG_ID, u"Editor", items, 1), SUCCESS);
        editor = mdlDialog_open(nullptr, FTEDIALOG_ID);
        ASSERT_NE(editor, nullptr);
        list = featureTable_createList(u"Roads");
        first = addFeature("Kerb");
        second = addFeature("Centre");
        listModel = mdlListModel_create(1);
        for (TLLIB_SYMBOLOGYFEATURE* feature : {first, second}) {
            ListRow* row = mdlListRow_create(listModel);
            ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
            mdlListCell_setDisplayText(cell, u"row");
            // The row carries its feature as a pointer in info field 0, and the tool gets from the
            // row to the feature through it. The display text is the same "row" for both, so a
            // name in a message must come from the feature itself.
            mdlListCell_setInfoFieldInt64(cell, 0, reinterpret_cast<Int64>(feature));
            mdlListModel_addRow(listModel, row);
        }
        mdlDialog_listBoxSetListModelP(dgnhost_findItem(editor, DITEM_ListBox, EDITOR_LIST), listModel, 1);
    }
    void TearDown() override
    {
        // The list box is detached from the model before the model is destroyed, so it is not left
        // with a dangling pointer. The dialog is looked up again because it might have been closed
        // by then, and the step is skipped if so.
        if (MSDialog* open = mdlDialog_find(FTEDIALOG_ID, nullptr))
            mdlDialog_listBoxSetListModelP(dgnhost_findItem(open, DITEM_ListBox, EDITOR_LIST), nullptr, 0);
        mdlListModel_destroy(listModel, true);
        featureTable_destroyList(&list);
        dgnhost_resetDialogs();
        // An answer that a test queued but did not use up would otherwise be given to the first
        // box of a later test.
        dgnhost_clearMessageBoxAnswers();
        gSettings.bGraphicsMode = 0;
        gSettings.userProfile.privileges = 0;
        gSettings.dialog.feature.iSettingsMode = 0;
    }
    TLLIB_SYMBOLOGYFEATURE* addFeature(const char* name)
    {
        TLLIB_SYMBOLOGYDIALOG body;
        // Zeroed first, so every toggle of the feature is off. strncpy then leaves the last byte
        // of the name alone, which keeps it terminated.
        std::memset(&body, 0, sizeof(body));
        std::strncpy(body.name, name, sizeof(body.name) - 1);
        body.featureType = FEATURE_TYPE_LINEAR;
        // The list is passed as both the list and the feature to add under, so the two features
        // become siblings at the top. The pointer returned is the one stored in the rows.
        return feature_addNewUnderFeature(list, &body, list, 0);
    }
};

TEST_F(SetTool, FeaturesFromActiveAsksOnlyForSeveralRows)
{
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {0}), SUCCESS);
    EXPECT_EQ(toolsSet_featuresFromActive(), 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {0, 1}), SUCCESS);
    // Queued before the call, since the box is answered inside it. Cancel makes the tool return
    // 0x8000, whereas the single row before went through without a box.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(toolsSet_featuresFromActive(), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_QUESTION_OKCANCEL);
    // The number in brackets is the count of selected rows.
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), "Apply Active Settings to selected features (2) ?");
}

TEST_F(SetTool, ActiveFromFeatureNamesTheFeature)
{
    // Row 1 is the second feature, so the message has to say "Centre". A tool that always took the
    // first feature would say "Kerb".
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {1}), SUCCESS);
    EXPECT_EQ(toolsSet_activeFromFeature(), 0);
    const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(utf8(entry->brief), "Active Settings set for 'Centre'");
}

TEST_F(SetTool, ModesThatStoreIntoFeaturesNeedTheModifyRight)
{
    struct Case
    {
        int mode;
        UInt32 privileges;
        int expected;
    };
    // Without the right to modify the standard, the two modes that store into features fall back
    // to setting the active settings from a feature. Rewriting elements to a feature leaves the
    // standard alone and is kept, and with the right the first mode stays too.
    const Case cases[] = {
        {TOOLSSET_FEATURES_FROM_ELEMENT, 0, TOOLSSET_ACTIVE_FROM_FEATURE},
        {TOOLSSET_FEATURES_FROM_ACTIVE, 0, TOOLSSET_ACTIVE_FROM_FEATURE},
        {TOOLSSET_ELEMENTS_TO_FEATURE, 0, TOOLSSET_ELEMENTS_TO_FEATURE},
        {TOOLSSET_FEATURES_FROM_ELEMENT, USERPRIV_MODIFY_STANDARD, TOOLSSET_FEATURES_FROM_ELEMENT},
    };
    for (const Case& c : cases) {
        // The command writes the mode it falls back to into this same field, so every case has to
        // set the mode again.
        gSettings.dialog.feature.iSettingsMode = c.mode;
        gSettings.userProfile.privileges = c.privileges;
        // Falling back is not an error: the command returns 0 in all four cases, and only the mode
        // shows the difference.
        EXPECT_EQ(cmd_trelvamond_tools_set(u""), 0);
        EXPECT_EQ(gSettings.dialog.feature.iSettingsMode, c.expected) << c.mode;
    }
}
}  // namespace
