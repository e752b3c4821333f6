// The feature record (TLLIB_SYMBOLOGYFEATURE), its settings body
// (TLLIB_SYMBOLOGYDIALOG), the feature types and flags, and the information
// record of a loaded feature table (FEATURE_TABLE_INFO).
//
// Every entry of a feature table - feature, group, separator, table root -
// is one fixed-size plain record. The record is created zero-filled, copied
// byte for byte and written byte for byte into old-format feature
// dictionaries, so its layout is a storage format: 64-bit layout, little
// endian, 27312 bytes (32-byte header of tree links, 27264-byte body,
// 16-byte tail). Bytes that no field names are reserved runs that are kept
// and copied with the record. A stored copy carries the writing process's
// pointers and id: readers take the body, `flags` and `parentId` only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "msTypes.h"
#include "symbologyTypes.h"

// Feature types (TLLIB_SYMBOLOGYDIALOG::featureType).
enum FEATURE_TYPE : int32_t
{
    FEATURE_TYPE_CELL = 0,
    FEATURE_TYPE_LINEAR = 1,
    FEATURE_TYPE_SHAPE = 2,
    FEATURE_TYPE_TEXT = 3,
    FEATURE_TYPE_ELEMENT = 4,    // any other element type (the type is the symbology's)
    FEATURE_TYPE_SEPARATOR = 5,  // a divider entry
    FEATURE_TYPE_DIMENSION = 6,
    FEATURE_TYPE_NOTE = 7,
    FEATURE_TYPE_HATCH = 8,
    FEATURE_TYPE_SOLID = 9,
    FEATURE_TYPE_ANY = 10,
};

// Feature flags (TLLIB_SYMBOLOGYFEATURE::flags). Bits not named here are
// stored and written back unchanged.
constexpr uint32_t FEATURE_FLAG_NAME_FROM_SYMBOLOGY = 0x2;
constexpr uint32_t FEATURE_FLAG_GROUP = 0x8;
constexpr uint32_t FEATURE_FLAG_FOLDER_OPEN = 0x10;
constexpr uint32_t FEATURE_FLAG_FLAGGED = 0x20;
constexpr uint32_t FEATURE_FLAG_HIDDEN = 0x40;
constexpr uint32_t FEATURE_FLAG_SELECTED = 0x80;
constexpr uint32_t FEATURE_FLAG_SPECIAL_OPS = 0x100;
constexpr uint32_t FEATURE_FLAG_HIDDEN_ALT = 0x200;
constexpr uint32_t FEATURE_FLAG_EXPANDED = 0x400;
constexpr uint32_t FEATURE_FLAG_TEMPORARY = 0x800;
constexpr uint32_t FEATURE_FLAG_NOT_FOUND = 0x1000;
constexpr uint32_t FEATURE_FLAG_HIDDEN_BY_USER = 0x2000;
constexpr uint32_t FEATURE_FLAG_NOT_IN_DROPDOWN = 0x4000;
constexpr uint32_t FEATURE_FLAG_DROPDOWN = 0x10000;
// Any of the three hidden modes.
constexpr uint32_t FEATURE_FLAG_ANY_HIDDEN =
    FEATURE_FLAG_HIDDEN | FEATURE_FLAG_HIDDEN_ALT | FEATURE_FLAG_HIDDEN_BY_USER;

// Sizes of the text fields.
constexpr int FEATURE_NAME_SIZE = 255;  // name: at most 254 characters
constexpr int FEATURE_DESCRIPTION_SIZE = 256;
constexpr int FEATURE_KEYIN_SIZE = 8192;
constexpr int FEATURE_RANGE_SIZE = 256;
constexpr int FEATURE_ACTION_TEXT_SIZE = 254;
constexpr int FEATURE_ELMTYPE_COUNT = 111;  // host element types 0 to 110

// The settings body of a feature; also the type of the published dialog
// variable symbologyDialog. A "toggle" is nonzero when the attribute it
// governs takes part in the feature.
struct TLLIB_SYMBOLOGYDIALOG
{
    int32_t featureType;         //     0 FEATURE_TYPE
    char name[255];              //     4 last component of the full name
    char description[256];       //   259
    char keyin[8192];            //   515 key-ins, each ended by ";" and a newline
    char placeKeyin[513];        //  8707
    int32_t keyinOrder;          //  9220 -1 last, 0 first, n after the n-th generated key-in
    char levelRange[256];        //  9224 key "lv"
    char colourRange[256];       //  9480 key "co"
    char weightRange[256];       //  9736 key "wt"
    char lineStyleRange[256];    //  9992 key "lc"
    int32_t rangeRegex;          // 10248 TLSTRING_WILDCARD_Level of the range lists
    char cellScaleXRange[256];   // 10252 key "cx"
    char cellScaleYRange[256];   // 10508 key "cy"
    char cellScaleZRange[256];   // 10764 key "cz"
    char fontRange[256];         // 11020 key "ft"
    char textWidthRange[256];    // 11276 key "tw"
    char textHeightRange[256];   // 11532 key "th"
    char textStyleRange[256];    // 11788 key "st"
    char dimStyleRange[256];     // 12044 key "sd"
    int32_t cellUsage;           // 12300
    uint8_t chooseCellMode;      // 12304
    uint8_t chooseCellFromFile;  // 12305
    char cellSelectorFile[256];  // 12306
    uint8_t specialFlag17;       // 12562 bit 17 of the row's Special_Flags
    uint8_t reserved12563[1];
    int32_t placeCellOrigin;       // 12564
    uint8_t placeCellInteractive;  // 12568
    uint8_t reserved12569[3];
    int32_t cellNameRegex;   // 12572
    int32_t dataFieldRegex;  // 12576
    uint8_t reserved12580[4];
    uint8_t textPlaceTool;  // 12584 3: no tool
    uint8_t reserved12585[3];
    int32_t textStringRegex;      // 12588
    int32_t textStringCase;       // 12592 2 upper, 3 lower
    int32_t textStringOrigin;     // 12596
    double textStringOffsetX;     // 12600
    double textStringOffsetY;     // 12608
    int32_t textFavouriteToggle;  // 12616
    char textFavourite[260];      // 12620
    uint8_t dimensionPlaceTool;   // 12880
    uint8_t linearPlaceTool;      // 12881
    uint8_t shapePlaceTool;       // 12882
    uint8_t notePlaceTool;        // 12883
    uint8_t hatchPlaceTool;       // 12884
    uint8_t reserved12885[1];
    uint16_t hatchFlags;     // 12886 key "HatchFlags"
    uint8_t solidPlaceTool;  // 12888
    uint8_t reserved12889[3];
    int32_t userDataType;  // 12892
    int32_t tagRegex;      // 12896
    uint8_t reserved12900[4];
    int32_t postPlaceMode;    // 12904 0 chooser, 1 key-in, 2 chain, 3 restart chain
    int32_t resetMode;        // 12908 same codes
    int32_t skipPlaceCheck;   // 12912
    char postPlaceText[254];  // 12916
    char resetText[254];      // 13170

    // ---- toggle block (13424 to 14295): cleared and tested as a whole ----
    int32_t colourToggle;      // 13424
    int32_t weightToggle;      // 13428
    int32_t lineStyleToggle;   // 13432
    int32_t levelToggle;       // 13436
    int32_t fontToggle;        // 13440
    int32_t textWidthToggle;   // 13444
    int32_t textHeightToggle;  // 13448
    int32_t textStyleToggle;   // 13452
    uint8_t reserved13456[4];
    int32_t dimStyleToggle;         // 13460
    int32_t textColourToggle;       // 13464
    int32_t cellNameToggle;         // 13468
    int32_t fillToggle;             // 13472
    int32_t fillColourToggle;       // 13476
    int32_t elmTypeMask[111];       // 13480 entry n: matches host element type n
    int32_t lineSpacingToggle;      // 13924
    int32_t levelRangeToggle;       // 13928
    int32_t colourRangeToggle;      // 13932
    int32_t weightRangeToggle;      // 13936
    int32_t lineStyleRangeToggle;   // 13940
    int32_t textWidthRangeToggle;   // 13944
    int32_t textHeightRangeToggle;  // 13948
    int32_t textStyleRangeToggle;   // 13952
    int32_t fontRangeToggle;        // 13956
    int32_t dimStyleRangeToggle;    // 13960
    int32_t rotationXToggle;        // 13964
    int32_t rotationYToggle;        // 13968
    int32_t angleToggle;            // 13972
    int32_t cellTypeToggle;         // 13976
    int32_t cellLibraryToggle;      // 13980
    int32_t levelChecksumToggle;    // 13984
    int32_t draftByRangesToggle;    // 13988
    uint8_t reserved13992[4];
    int32_t annotationScaleLockToggle;  // 13996
    int32_t annotationScaleToggle;      // 14000
    uint8_t scaleLock;                  // 14004
    uint8_t reserved14005[3];
    int32_t textStringToggle;               // 14008
    int32_t textStringCaseToggle;           // 14012
    int32_t textStringMatch;                // 14016
    int32_t textJustificationToggle;        // 14020
    int32_t slantToggle;                    // 14024
    int32_t normalisedAngleToggle;          // 14028
    int32_t cellScaleXRangeToggle;          // 14032
    int32_t cellScaleYRangeToggle;          // 14036
    int32_t cellScaleZRangeToggle;          // 14040
    int32_t cellModifiedToggle;             // 14044
    int32_t cellChecksumToggle;             // 14048
    int32_t ignoreItemTypes;                // 14052
    int32_t cellScaleXToggle;               // 14056
    int32_t cellScaleYToggle;               // 14060
    int32_t cellScaleZToggle;               // 14064
    int32_t specialFlag16;                  // 14068 bit 16 of the row's Special_Flags
    int32_t dataFieldCountToggle;           // 14072
    int32_t dataFieldsToggle;               // 14076
    int32_t annotationCellToggle;           // 14080
    int32_t placeCellInteractiveToggle;     // 14084
    int32_t stackOffsetToggle;              // 14088
    int32_t extensionLinesToggle;           // 14092
    int32_t extensionColourToggle;          // 14096
    int32_t extensionWeightToggle;          // 14100
    int32_t extensionStyleToggle;           // 14104
    int32_t extensionOffsetToggle;          // 14108
    int32_t extensionExtensionToggle;       // 14112
    int32_t terminatorFitToggle;            // 14116
    int32_t arrowHeadToggle;                // 14120
    int32_t terminatorWidthToggle;          // 14124
    int32_t terminatorHeightToggle;         // 14128
    int32_t minimumLeaderToggle;            // 14132
    int32_t terminatorColourToggle;         // 14136
    int32_t terminatorWeightToggle;         // 14140
    int32_t terminatorStyleToggle;          // 14144
    int32_t arrowSymbolToggle;              // 14148
    int32_t strokeSymbolToggle;             // 14152
    int32_t originSymbolToggle;             // 14156
    int32_t dotSymbolToggle;                // 14160
    int32_t noteSymbolToggle;               // 14164
    int32_t textOrientationToggle;          // 14168
    int32_t dimJustificationToggle;         // 14172
    int32_t textFrameToggle;                // 14176
    int32_t notesTextFrameToggle;           // 14180
    int32_t leftMarginToggle;               // 14184
    int32_t lowerMarginToggle;              // 14188
    int32_t dimFontToggle;                  // 14192
    int32_t dimTextColourToggle;            // 14196
    int32_t dimTextWeightToggle;            // 14200
    int32_t dimTextWidthToggle;             // 14204
    int32_t dimTextHeightToggle;            // 14208
    int32_t textLocationToggle;             // 14212
    int32_t annotationScaleOverrideToggle;  // 14216
    uint8_t dimScaleToggle;                 // 14220
    uint8_t reserved14221[7];
    uint8_t hatchSpacingToggle;  // 14228
    uint8_t hatchAngleToggle;    // 14229
    uint8_t patternCellToggle;   // 14230
    uint8_t patternScaleToggle;  // 14231
    uint8_t hatchColourToggle;   // 14232
    uint8_t hatchWeightToggle;   // 14233
    uint8_t hatchStyleToggle;    // 14234
    uint8_t reserved14235[1];
    int32_t classToggle;            // 14236
    int32_t lineStyleScaleToggle;   // 14240
    int32_t userDataToggle;         // 14244
    int32_t userDataContentToggle;  // 14248
    int32_t graphicGroupToggle;     // 14252
    int32_t modelNameToggle;        // 14256
    int32_t sizeLimitToggle;        // 14260
    uint8_t sizeLimitIsMemory;      // 14264
    uint8_t reserved14265[3];
    uint8_t tagCountToggle;        // 14268
    uint8_t tagSetsToggle;         // 14269
    uint8_t tagDefinitionsToggle;  // 14270
    uint8_t tagSymbologyToggle;    // 14271
    uint8_t tagMacroToggle;        // 14272
    uint8_t tagValuesToggle;       // 14273
    uint8_t reserved14274[2];
    uint8_t itemTypesToggle;  // 14276
    uint8_t reserved14277[3];
    int32_t postPlaceToggle;         // 14280
    int32_t postPlaceOnReset;        // 14284
    int32_t resetToggle;             // 14288
    int32_t textStringOffsetToggle;  // 14292
    // ---- end of the toggle block ----

    ELEMENT_SYMBOLOGY symbology;  // 14296 the feature's values
};

// Where the toggle block lies in the body.
constexpr size_t FEATURE_TOGGLE_BLOCK_OFFSET = 13424;
constexpr size_t FEATURE_TOGGLE_BLOCK_SIZE = 872;

struct TLLIB_SYMBOLOGYFEATURE
{
    TLLIB_SYMBOLOGYFEATURE* next;        //     0 next sibling
    TLLIB_SYMBOLOGYFEATURE* prev;        //     8 previous sibling
    TLLIB_SYMBOLOGYFEATURE* firstChild;  //    16 first child (groups and table roots)
    TLLIB_SYMBOLOGYFEATURE* parent;      //    24 parent; null for a table root
    TLLIB_SYMBOLOGYDIALOG settings;      //    32 the body
    uint32_t flags;                      // 27296 FEATURE_FLAG_*
    int32_t id;                          // 27300 pre-order number; -1 in interfaces: none
    int32_t parentId;                    // 27304 id of the parent at the last numbering
    int32_t spare;                       // 27308 always zero
};

static_assert(sizeof(TLLIB_SYMBOLOGYDIALOG) == 27264, "TLLIB_SYMBOLOGYDIALOG size");
static_assert(sizeof(TLLIB_SYMBOLOGYFEATURE) == 27312, "TLLIB_SYMBOLOGYFEATURE size");
static_assert(offsetof(TLLIB_SYMBOLOGYFEATURE, settings) == 32);
static_assert(offsetof(TLLIB_SYMBOLOGYFEATURE, flags) == 27296);
static_assert(offsetof(TLLIB_SYMBOLOGYFEATURE, id) == 27300);
static_assert(offsetof(TLLIB_SYMBOLOGYFEATURE, parentId) == 27304);
static_assert(offsetof(TLLIB_SYMBOLOGYFEATURE, spare) == 27308);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, name) == 4);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, description) == 259);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, keyin) == 515);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, placeKeyin) == 8707);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, keyinOrder) == 9220);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, levelRange) == 9224);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, rangeRegex) == 10248);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, cellScaleXRange) == 10252);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, dimStyleRange) == 12044);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, cellUsage) == 12300);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, cellSelectorFile) == 12306);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, specialFlag17) == 12562);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, placeCellOrigin) == 12564);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, placeCellInteractive) == 12568);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, cellNameRegex) == 12572);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, dataFieldRegex) == 12576);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, textPlaceTool) == 12584);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, textStringRegex) == 12588);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, textStringOffsetX) == 12600);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, textFavouriteToggle) == 12616);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, textFavourite) == 12620);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, dimensionPlaceTool) == 12880);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, hatchPlaceTool) == 12884);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, hatchFlags) == 12886);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, solidPlaceTool) == 12888);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, userDataType) == 12892);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, tagRegex) == 12896);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, postPlaceMode) == 12904);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, resetMode) == 12908);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, skipPlaceCheck) == 12912);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, postPlaceText) == 12916);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, resetText) == 13170);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, colourToggle) == FEATURE_TOGGLE_BLOCK_OFFSET);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, dimStyleToggle) == 13460);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, fillColourToggle) == 13476);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, elmTypeMask) == 13480);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, lineSpacingToggle) == 13924);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, dimStyleRangeToggle) == 13960);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, draftByRangesToggle) == 13988);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, annotationScaleLockToggle) == 13996);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, scaleLock) == 14004);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, textStringToggle) == 14008);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, cellScaleXRangeToggle) == 14032);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, specialFlag16) == 14068);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, stackOffsetToggle) == 14088);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, noteSymbolToggle) == 14164);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, annotationScaleOverrideToggle) == 14216);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, dimScaleToggle) == 14220);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, hatchSpacingToggle) == 14228);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, hatchStyleToggle) == 14234);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, classToggle) == 14236);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, sizeLimitToggle) == 14260);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, sizeLimitIsMemory) == 14264);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, tagCountToggle) == 14268);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, tagValuesToggle) == 14273);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, itemTypesToggle) == 14276);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, postPlaceToggle) == 14280);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, textStringOffsetToggle) == 14292);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, symbology) == FEATURE_TOGGLE_BLOCK_OFFSET + FEATURE_TOGGLE_BLOCK_SIZE);
static_assert(offsetof(TLLIB_SYMBOLOGYDIALOG, symbology) == 14296);
static_assert(sizeof(SYMBOLOGY_DIFFERENCES) == FEATURE_TOGGLE_BLOCK_SIZE);

// One loaded feature table (in memory only). The fields from cShortNameA to
// biSelected are bound by the manager's dialog as
// "gSettings.dialog.ftm.selected.<field>".
struct FEATURE_TABLE_INFO
{
    char cShortNameA[64];  // the table's name
    char cDescrA[256];
    char cCreatedA[128];       // "%s by %s."
    char cModifiedA[128];      // "%s by %s."
    char cCacheCreatedA[256];  // modification text of the user's cache copy
    int32_t iNumFeatures;
    int32_t iMajorVersion;
    int32_t iMinorVersion;
    int32_t iIsVORNEX;
    char cVersionA[64];   // "%d.%d"
    char cIsVORNEXA[64];  // "VORNEX=True" or "VORNEX=False"
    char cCodePageA[64];
    char cDecimalA[8];
    uint8_t biLocked;
    uint8_t biModified;
    uint8_t biSelected;
    TLLIB_SYMBOLOGYFEATURE* root;  // the table's root in the joined list
};
