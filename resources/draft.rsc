# The drafting dialogs. Dialogs 400 to 429 are made by the code (one for
# the loaded tables, one for each torn-off group) and take their items from
# the item list 56006: the menu bar 30404, the tool box (buttons in pairs
# that show one of two states, and the frames of its groups), the string
# filter 36657 with its history combo 38302, the feature list 36807 and the
# feature tree 57001. The code lays them out; the last entry ends the list.
# Hooks: 41025 the dialogs, 41023 the pull-down menus, 41024 the list,
# 41284 the tree, 41083 the filter text and its history.
itemlist 56006 title="Drafting Menu"
    item MBar 30404 at=0,0,180,12
    item PBtn 38821 at=0,16,18,18 label="Locate"
    item PBtn 38820 at=0,16,18,18 label="Filter"
    item PBtn 38852 at=0,16,18,18 label="Filter On" hidden
    item Optn 55003 at=0,16,40,18 options="Select|Locate|Filter"
    item PBtn 39104 at=0,16,18,18 label="Activate" command=0x031b1c07
    item GBox 40341 at=0,14,90,22 label="Types"
    item PBtn 39150 at=0,16,18,18 label="Cells" command=0x031b1a08
    item PBtn 39160 at=0,16,18,18 label="Cells Off" command=0x031b1a08 hidden
    item PBtn 39151 at=0,16,18,18 label="Linear" command=0x031b1a09
    item PBtn 39161 at=0,16,18,18 label="Linear Off" command=0x031b1a09 hidden
    item PBtn 39154 at=0,16,18,18 label="Text" command=0x031b1a0c
    item PBtn 39164 at=0,16,18,18 label="Text Off" command=0x031b1a0c hidden
    item PBtn 39153 at=0,16,18,18 label="Dimensions" command=0x031b1a0b
    item PBtn 39163 at=0,16,18,18 label="Dimensions Off" command=0x031b1a0b hidden
    item GBox 40320 at=0,14,72,22 label="Groups"
    item PBtn 39116 at=0,16,18,18 label="Tear Off" command=0x031b1000
    item PBtn 39129 at=0,16,18,18 label="Return" command=0x031b1000 hidden
    item PBtn 39117 at=0,16,18,18 label="Hide" command=0x031b0e00
    item PBtn 39130 at=0,16,18,18 label="Show" command=0x031b0e00 hidden
    item PBtn 39118 at=0,16,18,18 label="Fit" command=0x031b0d00
    item GBox 40312 at=0,14,90,22 label="Interface"
    item PBtn 39108 at=0,16,18,18 label="List" command=0x031b1803
    item PBtn 39123 at=0,16,18,18 label="List Off" command=0x031b1803 hidden
    item PBtn 39109 at=0,16,18,18 label="Tools" command=0x031b0500
    item PBtn 39124 at=0,16,18,18 label="Tools Off" command=0x031b0500 hidden
    item PBtn 39110 at=0,16,18,18 label="Menu" command=0x031b0200
    item PBtn 39125 at=0,16,18,18 label="Menu Off" command=0x031b0200 hidden
    item PBtn 39113 at=0,16,18,18 label="Tools Menu" command=0x031b1905
    item PBtn 39128 at=0,16,18,18 label="Tools Menu Off" command=0x031b1905 hidden
    item GBox 40316 at=0,14,72,22 label="Menus"
    item PBtn 39111 at=0,16,18,18 label="All" command=0x031b1100
    item PBtn 39126 at=0,16,18,18 label="Visible" command=0x031b1100 hidden
    item PBtn 39112 at=0,16,18,18 label="Across" command=0x031b0c00
    item PBtn 39127 at=0,16,18,18 label="Down" command=0x031b0c00 hidden
    item PBtn 39114 at=0,16,18,18 label="Open All" command=0x031b0f00
    item GBox 40342 at=0,14,96,22 label="Filter"
    item Optn 55000 at=0,16,30,18 options="Name|Description|Key-in"
    item Text 36657 at=0,16,40,12 hook=41083 access="gSettings.dialog.draft.stringFilter.cStringFilterA"
    item CBox 38302 at=0,16,12,12 hook=41083
    item PBtn 39167 at=0,16,18,18 label="X"
    item PBtn 39119 at=0,16,18,18 label="<<" command=0x031b1400
    item PBtn 39120 at=0,16,18,18 label=">>" command=0x031b1300 hidden
    item LBox 36807 at=0,52,180,80 hook=41024 rows=6 columns=1
    item Tree 57001 at=0,52,180,80 hook=41284 hidden
    item Null 0
end

# The "Tools" menu at the end of a drafting dialog's menu bar (also the
# pop-up menu of the feature list) and its sub-menus.
itemlist 30543 title="~Tools"
    item MItm 31006 label="~Tear Off Group" command=0x031b1000
    item MItm 31007 label="~Hide Feature" command=0x031b0e00
    item MItm 31033 label="~Convert to Dropdown" command=0x031b1c03
    item Sepr 0
    item MSub 30558 label="~View"
    item MSub 30537 label="~Interface"
    item MSub 30559 label="Tool ~Bar"
    item MSub 30560 label="~Menus"
    item Sepr 0
    item MItm 32757 label="Show ~Docking Prompt" command=0x031b1200 value=1
    item MItm 31020 label="~Save Settings" command=0x031b0b00
end
itemlist 30558 title="~View"
    item MItm 32662 label="~Menu Bar" command=0x031b0200 value=1
    item MItm 32661 label="~Tool Bar" command=0x031b0500 value=1
    item MItm 32663 label="~Symbology" command=0x031b0600 value=1
    item MItm 32660 label="~List Box" command=0x031b1803 value=1
    item MItm 32670 label="Tools M~enu" command=0x031b1905 value=1
    item MItm 32754 label="Show ~Empty Groups" command=0x031b1a05 value=1
    item MItm 32760 label="Hide ~Cells" command=0x031b1a08 value=1
    item MItm 32761 label="Hide L~inear" command=0x031b1a09 value=1
    item MItm 32763 label="Hide Te~xt" command=0x031b1a0c value=1
    item MItm 32764 label="Hide ~Dimensions" command=0x031b1a0b value=1
end
itemlist 30537 title="~Interface"
    item MItm 32664 label="Dock ~Top" command=0x031b1901 value=1
    item MItm 32665 label="Dock ~Bottom" command=0x031b1902 value=1
    item MItm 32666 label="Apply Docked ~Height" command=0x031b1904
    item MItm 31004 label="~Fit Width" command=0x031b0d00
    item MItm 32671 label=".NET ~Dockable" command=0x031b1500 value=1
    item MItm 32672 label="T~abs" command=0x031b1600 value=1
    item MItm 32673 label="T~ree" command=0x031b1700 value=1
end
itemlist 30559 title="Tool ~Bar"
    item MItm 32753 label="~Feature Types" command=0x031b1a04 value=1
    item MItm 32750 label="~Locate" command=0x031b1a01 value=1
    item MItm 32751 label="~Menu Size" command=0x031b1a02 value=1
    item MItm 32752 label="~Tear Off and Hide" command=0x031b1a03 value=1
    item MItm 32755 label="~Interface" command=0x031b1a06 value=1
    item MItm 32756 label="~String Filter" command=0x031b1a07 value=1
end
itemlist 30560 title="~Menus"
    item MItm 32770 label="Describe ~Features" command=0x031b1b01 value=1
    item MItm 32771 label="Describe ~Groups" command=0x031b1b02 value=1
    item MItm 31005 label="Menus ~Across" command=0x031b0c00
    item MItm 31008 label="Show ~Hidden" command=0x031b1100
end

# The pop-up menus: over the feature list, over a tool button, elsewhere.
itemlist 31052 title="Feature List"
    item MSub 30543 label="~Tools"
    item MItm 31032 label="~Drop-down" command=0x031b1c01
end
itemlist 31053 title="Tool Bar"
    item MItm 31040 label="~Short Tool Bar" command=0x031b1400
    item MItm 31041 label="~Long Tool Bar" command=0x031b1300
end
itemlist 31054 title="Drafting"
    item MItm 31050 label="~Fit Width" command=0x031b0d00
end

# ---- 103: drop-down choices ----
# Eight cascading option buttons (levels 0 to 7, their entries the members'
# names with the feature ids as values), the draft button 39395 and 39396
# kept at the right edge. Hooks: 41270 the dialog, 41261 the items.
dialog 103 title="Drop-down" size=150,72 hook=41270 attributes=0x8
    item Optn 37290 at=6,6,120,12 hook=41261 hidden
    item Optn 37291 at=6,36,120,12 hook=41261 hidden
    item Optn 37292 at=6,66,120,12 hook=41261 hidden
    item Optn 37293 at=6,96,120,12 hook=41261 hidden
    item Optn 37294 at=6,126,120,12 hook=41261 hidden
    item Optn 37295 at=6,156,120,12 hook=41261 hidden
    item Optn 37296 at=6,186,120,12 hook=41261 hidden
    item Optn 37297 at=6,216,120,12 hook=41261 hidden
    item PBtn 39395 at=130,6,14,14 label="Draft" command=0x031b1c07
    item PBtn 39396 at=130,24,14,14 label="X" command=0x031b1c08
end

# ---- 101: draft by ranges ----
# The pickers of what the active drafting feature allows, the sizes it
# allows, the scale list and the show-actual-size and scale-lock toggles.
# Hooks: 41085 the dialog, 41054 the combo boxes, 41053 the size items.
dialog 101 title="Draft By Ranges" size=240,240 hook=41085 attributes=0x8
    item CBox 38101 at=60,6,170,12 label="Level:" hook=41054 access="gSettings.dialog.draft.byRanges.cDisplayLevelNameA"
    item CBox 38103 at=60,22,170,12 label="Colour:" hook=41054
    item CBox 38104 at=60,38,170,12 label="Style:" hook=41054 access="gSettings.dialog.draft.byRanges.cLineStyleNameA"
    item CBox 38105 at=60,54,170,12 label="Weight:" hook=41054
    item CBox 38107 at=60,70,170,12 label="Dim Style:" hook=41054 access="gSettings.dialog.draft.byRanges.cDimStyleNameA"
    item CBox 38108 at=60,86,170,12 label="Text Style:" hook=41054 access="gSettings.dialog.draft.byRanges.cTextStyleNameA"
    item CBox 38109 at=60,102,170,12 label="Font:" hook=41054 access="gSettings.dialog.draft.byRanges.cTextFontNameA"
    item Text 36612 at=60,120,80,12 label="Height:" hook=41053 access="gSettings.dialog.draft.byRanges.dTextHeight"
    item Text 36615 at=146,120,90,12 access="gSettings.dialog.draft.byRanges.cTextHeightHintA"
    item Text 36613 at=60,136,80,12 label="Width:" hook=41053 access="gSettings.dialog.draft.byRanges.dTextWidth"
    item Text 36614 at=146,136,90,12 access="gSettings.dialog.draft.byRanges.cTextWidthHintA"
    item Text 36616 at=60,120,80,12 label="X Scale:" hook=41053 access="gSettings.dialog.draft.byRanges.cellScalePtS.x" hidden
    item Text 36620 at=146,120,90,12 access="gSettings.dialog.draft.byRanges.cCellScaleXHintA" hidden
    item Text 36617 at=60,136,80,12 label="Y Scale:" hook=41053 access="gSettings.dialog.draft.byRanges.cellScalePtS.y" hidden
    item Text 36621 at=146,136,90,12 access="gSettings.dialog.draft.byRanges.cCellScaleYHintA" hidden
    item Text 36618 at=60,152,80,12 label="Z Scale:" hook=41053 access="gSettings.dialog.draft.byRanges.cellScalePtS.z" hidden
    item Text 36622 at=146,152,90,12 access="gSettings.dialog.draft.byRanges.cCellScaleZHintA" hidden
    item Gnrc 40660 at=6,99,12,12 label="Lock" hook=41002 access="gSettings.dialog.draft.byRanges.iScaleLock"
    item CBox 38110 at=60,177,110,12 label="Scale:" hook=41054
    item Togl 35591 at=6,200,120,12 label="Show Actual Size" hook=41054 access="gSettings.dialog.draft.byRanges.iShowActualSize"
    item Togl 59002 at=130,200,100,12 label="Apply Drawing Scale" hook=41054 access="gSettings.dialog.draft.chooseCell.iApplyDrawingScale"
    item Togl -13601 at=130,216,100,12 label="Annotation Scale"
end

# The tool settings of the bilingual text pair (opened by 0x08010000): the
# two language texts 40409 and 40410, the dimension leader 35313, the
# horizontal leader 35314 (enabled only with the dimension), the
# placement beside 37111, the frame, and the button 34127 that places an
# edited pair again (enabled only while a pair is edited). Hook 41068.
itemlist 56007 title="Place Bilingual Text"
    item MLTx 40409 at=60,4,230,24 lines=2 label="French:" hook=41068
    item MLTx 40410 at=60,32,230,24 lines=2 label="English:" hook=41068
    item Togl 35313 at=8,62,90,12 label="Dimension" hook=41068 access="gSettings.draftText.DimToggle"
    item Togl 35314 at=8,76,90,12 label="Leader" access="gSettings.draftText.LeaderToggle"
    item Togl 37111 at=104,62,90,12 label="Beside" hook=41068 access="gSettings.draftText.PlaceOpt"
    item Optn 37112 at=104,76,80,12 label="Frame:" options="None|Bar|Box" access="gSettings.draftText.FrameOpt"
    item PBtn 34127 at=200,90,90,14 label="Replace" command=0x09010100
end
