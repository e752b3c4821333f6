# The windows beside the conform dialog.
#
# Dialog 38, the scan area of a conform run: the kinds of element scanned
# (35550 to 35558, toggle all 35559), the levels (the selection 36244, its
# chooser 34045 sending CONFORM LEVELS), the scan borders (36248, shown by
# 34078 sending CONFORM FINDBORDER), the scan by selection set (35287),
# ranges (35210, fix-ranges mode 37077) and the scan period (35065, 35066,
# segments 37270 and 37272, modes 37275 and 37276, dates 36741/37273/36743
# and 36742/37274/36744, operator 37277, selector 37278). Every item goes to
# the scan-area hook 41038, which hands each message to the conform options
# hook 41027 first and then brings the window's items up to date.
dialog 38 title="Scan Criteria" size=300,330
    item GBox 40306 at=6,4,288,92 label="Scan Feature Types"
    item Togl 35550 at=12,16,90,12 label="Linear" hook=41038 access="gSettings.dialog.conform.scanType.iLinear"
    item Togl 35551 at=12,30,90,12 label="Shapes" hook=41038 access="gSettings.dialog.conform.scanType.iShape"
    item Togl 35552 at=12,44,90,12 label="Text" hook=41038 access="gSettings.dialog.conform.scanType.iText"
    item Togl 35553 at=104,16,90,12 label="Cells" hook=41038 access="gSettings.dialog.conform.scanType.iCells"
    item Togl 35554 at=104,30,90,12 label="Dimensions" hook=41038 access="gSettings.dialog.conform.scanType.iDim"
    item Togl 35555 at=104,44,90,12 label="Tags" hook=41038 access="gSettings.dialog.conform.scanType.iTags"
    item Togl 35556 at=196,16,90,12 label="Leaders" hook=41038 access="gSettings.dialog.conform.scanType.iLeader"
    item Togl 35557 at=196,30,90,12 label="Hatches" hook=41038 access="gSettings.dialog.conform.scanType.iHatch"
    item Togl 35558 at=196,44,90,12 label="3D Solids" hook=41038 access="gSettings.dialog.conform.scanType.iSolid"
    item Togl 35559 at=12,62,120,12 label="Toggle All" hook=41038 access="gSettings.dialog.conform.scanType.iToggleAll"
    item Togl 35210 at=12,76,120,12 label="Allow Ranges" hook=41038 access="gSettings.dialog.conform.scanType.iAllowRanges"
    item Optn 37077 at=150,76,136,12 hook=41038 options="Automatic|Never Fix Ranges|On Conform Change" access="gSettings.dialog.conform.scanType.iFixRangesMode"
    item GBox 40307 at=6,100,288,84 label="Scan Area"
    item Optn 37073 at=12,112,140,12 label="Default Levels:" hook=41038 options="Displayed Levels|All Levels|Given Levels" access="gSettings.dialog.conform.iDefaultLevelMode"
    item Text 36244 at=12,128,220,12 label="Levels:" hook=41038 access="gSettings.dialog.conform.cLevelDescrA"
    item PBtn 34045 at=236,128,50,12 label="Levels..." hook=41038 command=0x03180d00
    item Text 36248 at=12,144,220,12 label="Scan Border:" hook=41038 access="gSettings.scanBorderDescription"
    item PBtn 34078 at=236,144,50,12 label="Show" hook=41038 command=0x03181600
    item Togl 35287 at=12,160,160,12 label="Scan by selection set" hook=41038 access="gSettings.dialog.conform.iSelectionSet"
    item GBox 40308 at=6,188,288,132 label="Scan Period"
    item Togl 35065 at=12,200,140,12 label="First period" hook=41038 access="gSettings.dialog.conform.period.bActiveDate1"
    item Optn 37270 at=12,214,60,12 hook=41038 options="Before|After" access="gSettings.dialog.conform.period.iSegment1"
    item Optn 37275 at=76,214,130,12 hook=41038 options="This Date|V8 Conversion|Today|First Certified|Last Certified|First Certify Invalidated|Last Certify Invalidated|First Digitally Signed|Last Digitally Signed|First Signature Invalidated|Last Signature Invalidated" access="gSettings.dialog.conform.period.iMode1"
    item Text 36741 at=12,230,30,12 hook=41038 access="gSettings.dialog.conform.period.date1.iDay"
    item Optn 37273 at=46,230,60,12 hook=41038 options="January|February|March|April|May|June|July|August|September|October|November|December"
    item Text 36743 at=110,230,40,12 hook=41038 access="gSettings.dialog.conform.period.date1.iYear"
    item PBtn 34470 at=156,230,50,12 label="Now" hook=41038
    item Optn 37277 at=12,246,60,12 hook=41038 options="Or|And|Until" access="gSettings.dialog.conform.period.iOperator"
    item Optn 37278 at=76,246,130,12 hook=41038 options="Whichever comes first|Whichever comes last" access="gSettings.dialog.conform.period.iOrSelector"
    item Togl 35066 at=12,262,140,12 label="Second period" hook=41038 access="gSettings.dialog.conform.period.bActiveDate2"
    item Optn 37272 at=12,276,60,12 hook=41038 options="Before|After" access="gSettings.dialog.conform.period.iSegment2"
    item Optn 37276 at=76,276,130,12 hook=41038 options="This Date|V8 Conversion|Today|First Certified|Last Certified|First Certify Invalidated|Last Certify Invalidated|First Digitally Signed|Last Digitally Signed|First Signature Invalidated|Last Signature Invalidated" access="gSettings.dialog.conform.period.iMode2"
    item Text 36742 at=12,292,30,12 hook=41038 access="gSettings.dialog.conform.period.date2.iDay"
    item Optn 37274 at=46,292,60,12 hook=41038 options="January|February|March|April|May|June|July|August|September|October|November|December"
    item Text 36744 at=110,292,40,12 hook=41038 access="gSettings.dialog.conform.period.date2.iYear"
    item PBtn 34471 at=156,292,50,12 label="Now" hook=41038
    item PBtn 34472 at=210,292,78,12 label="History..." hook=41038
end

# Dialog 79, the suggestion of a feature (CONFORM ADD), shown modally: the
# new feature's name, description and location (the group it is suggested
# for, chosen with 34155), its symbology text (confirmed with 34159), the
# design file and the user; OK files it among the suggested features.
# Hooks: 41095 the dialog (fills the items), 41206 the suggestion items
# shared with the review.
dialog 79 title="Suggest New Feature" size=300,206 hook=41095
    item Text 36659 at=70,6,224,12 label="Feature Name:" hook=41206 access="toolsSuggestFeature_name"
    item Text 36660 at=70,22,224,12 label="Description:" hook=41206 access="toolsSuggestFeature_description"
    item Text 36661 at=70,38,150,12 label="Location:" hook=41206 access="toolsSuggestFeature_location"
    item PBtn 34155 at=224,38,70,12 label="Select ~Group..." hook=41206
    item MLTx 40413 at=6,56,214,60 lines=5
    item PBtn 34159 at=224,56,70,14 label="~Symbology..." hook=41206
    item Text 37904 at=70,122,224,12 label="Design File:"
    item Text 37905 at=70,138,224,12 label="Login:"
    item Text 37906 at=70,154,224,12 label="User Name:"
    item PBtn 37907 at=160,182,60,14 label="OK" action=OK
    item PBtn 37908 at=228,182,60,14 label="Cancel" action=Cancel
end

# Dialog 85, the differences window: the pictures and descriptions of the
# unmatched element and of the chosen candidate, with the same items as the
# conform dialog's preview. Hooks: 41093 the window, 41094 the pictures.
# The window hook lays the items out (the positions here are those of the
# initial size).
dialog 85 title="Conform Differences" size=300,384 hook=41093 attributes=0x8
    item GBox 40350 at=6,6,132,306 label="Element"
    item GBox 40351 at=6,6,132,162
    item Gnrc 40669 at=10,18,124,146 hook=41094
    item GBox 40352 at=162,6,132,306 label="Replacement"
    item GBox 40353 at=162,6,132,162
    item Gnrc 40670 at=166,18,124,146 hook=41094
    item MLTx 40415 at=10,204,124,100 lines=8
    item MLTx 40416 at=166,204,124,100 lines=8
    item MLTx 40417 at=12,324,276,54 lines=4
end

# Dialog 65, conform by ranges: the values to fix an element with, picked
# within the ranges of a by-ranges feature. The pickers (38090 dimension
# style to 38096 weight) offer only what the feature allows; the text sizes
# (36632 height, 36633 width) and cell scales (36636 to 36638) are checked
# against the feature's ranges, whose hints stand beside them; the scale list
# 38097 and the toggles 35590 (show actual size) and 59001 (apply the
# drawing scale to cells) choose the scale the sizes are shown at. Hooks:
# 41061 the pickers, the scale list and 59001; 41060 the sizes and 35590.
dialog 65 title="Conform By Ranges" size=250,290
    item CBox 38093 at=70,6,170,12 label="Level:" hook=41061 access="gSettings.dialog.conform.byRanges.cDisplayLevelNameA"
    item CBox 38094 at=70,22,170,12 label="Colour:" hook=41061
    item CBox 38095 at=70,38,170,12 label="Style:" hook=41061 access="gSettings.dialog.conform.byRanges.cLineStyleNameA"
    item CBox 38096 at=70,54,170,12 label="Weight:" hook=41061
    item CBox 38090 at=70,70,170,12 label="Dim Style:" hook=41061 access="gSettings.dialog.conform.byRanges.cDimStyleNameA"
    item CBox 38091 at=70,86,170,12 label="Text Style:" hook=41061 access="gSettings.dialog.conform.byRanges.cTextStyleNameA"
    item CBox 38092 at=70,102,170,12 label="Font:" hook=41061 access="gSettings.dialog.conform.byRanges.cTextFontNameA"
    item Text 36632 at=70,120,80,12 label="Height:" hook=41060 access="gSettings.dialog.conform.byRanges.dTextHeight"
    item Text 36635 at=156,120,84,12 access="gSettings.dialog.conform.byRanges.cTextHeightHintA"
    item Text 36633 at=70,136,80,12 label="Width:" hook=41060 access="gSettings.dialog.conform.byRanges.dTextWidth"
    item Text 36634 at=156,136,84,12 access="gSettings.dialog.conform.byRanges.cTextWidthHintA"
    item Text 36636 at=70,152,80,12 label="X Scale:" hook=41060 access="gSettings.dialog.conform.byRanges.cellScaleX"
    item Text 36639 at=156,152,84,12 access="gSettings.dialog.conform.byRanges.cCellScaleXHintA"
    item Text 36637 at=70,168,80,12 label="Y Scale:" hook=41060 access="gSettings.dialog.conform.byRanges.cellScaleY"
    item Text 36640 at=156,168,84,12 access="gSettings.dialog.conform.byRanges.cCellScaleYHintA"
    item Text 36638 at=70,184,80,12 label="Z Scale:" hook=41060 access="gSettings.dialog.conform.byRanges.cellScaleZ"
    item Text 36641 at=156,184,84,12 access="gSettings.dialog.conform.byRanges.cCellScaleZHintA"
    item Gnrc 40660 at=6,136,12,12 label="Lock" hook=41002 access="gSettings.dialog.conform.byRanges.iScaleLock"
    item CBox 38097 at=70,202,110,12 label="Scale:" hook=41061
    item Togl 35590 at=6,220,120,12 label="Show Actual Size" hook=41060 access="gSettings.dialog.conform.byRanges.iShowActualSize"
    item Togl 59001 at=130,220,110,12 label="Apply Drawing Scale" hook=41061 access="gSettings.dialog.conform.chooseCell.iApplyDrawingScale"
    item Togl -13601 at=130,236,110,12 label="Annotation Scale"
    item Sepr 0 at=6,254,238,2
    item PBtn 65001 at=116,264,60,14 label="OK" action=OK
    item PBtn 65002 at=182,264,60,14 label="Cancel" action=Cancel
end
