# The feature table editor (dialog 1): the joined tree of the loaded tables
# in list box 36800 (hook 41004) on the left, the tool row above it with the
# filter area, the selected feature's settings below. Hook 41001 takes the
# locks of the loaded dictionaries, lays the items out for the window's
# size, loads the editor's menus into the menu bar 30401 and hands
# the popup menu 31051 to the host for a right button over the list.
dialog 1 title="Feature Table Editor" size=372,420 hook=41001 attributes=0x8
    item MBar 30401 at=0,0,372,12
    item PBtX 38811 at=29,16,23,23 label="Add Feature" command=0x03100100
    item PBtX 38813 at=58,16,23,23 label="Delete" command=0x03100300
    item PBtX 38831 at=93,16,23,23 label="Cut" command=0x03100700
    item PBtX 38832 at=122,16,23,23 label="Copy" command=0x03100800
    item PBtX 38833 at=151,16,23,23 label="Paste" command=0x03100900
    item PBtX 38821 at=186,16,23,23 label="Move Up" command=0x03100b00
    item PBtX 38820 at=215,16,23,23 label="Move Down" command=0x03100c00
    item PBtX 38852 at=215,16,23,23 label="Move Down" command=0x03100c00 hidden
    item PBtX 38834 at=244,16,23,23 label="Options" command=0x03100500
    item GBox 40327 at=279,12,90,24 label="Filter"
    item IPop 55000 at=282,16,18,14
    item Text 36434 at=303,16,40,12 hook=41096 access="gSettings.dialog.fte.stringFilter.cStringFilterA"
    item CBox 38129 at=345,16,15,12 hook=41005
    item PBtX 39167 at=362,16,12,12 label="Clear Filter" command=0x031a0700
    item LBox 36800 at=6,54,324,100 hook=41004 rows=10 columns=1 attributes=0x8
    item GBox 42100 at=348,54,20,80 label=""
    item GBox 40325 at=6,160,360,180 label="Feature"
    item Text 36207 at=12,172,264,12 label="Name" hook=41002 access="symbologyDialog.name"
    item Text 36653 at=12,190,264,12 label="Description" hook=41002 access="symbologyDialog.description"
    item PBtX 38814 at=12,207,23,23 label="Options" command=0x03100500
    item CBox 38000 at=40,214,120,12 label="Type" hook=41002
    item Togl 35013 at=12,232,60,12 label="Level" hook=41002 access="symbologyDialog.levelToggle"
    item CBox 38007 at=80,232,120,12 hook=41005
    item Togl 35010 at=12,250,60,12 label="Colour" hook=41002 access="symbologyDialog.colourToggle"
    item CBox 38008 at=80,250,120,12 hook=41005
    item Togl 35012 at=12,268,60,12 label="Style" hook=41002 access="symbologyDialog.lineStyleToggle"
    item CBox 38010 at=80,268,120,12 hook=41005
    item Togl 35011 at=12,286,60,12 label="Weight" hook=41002 access="symbologyDialog.weightToggle"
    item CBox 38009 at=80,286,120,12 hook=41005
    item GBox 40326 at=6,322,360,30 label="Drafting"
    item Togl 35262 at=12,334,80,12 label="Separate menu" hook=41002 access="gSettings.dialog.fte.draft.iSeparateMenu"
    item Togl 35107 at=96,334,60,12 label="Hide" hook=41002 access="gSettings.dialog.fte.draft.iHide"
    item Togl 35108 at=160,334,80,12 label="Drop-down" hook=41002
    item Optn 37060 at=244,334,80,12 hook=41002 access="gSettings.dialog.fte.draft.iHiddenMode"
    item MLTx 40430 at=6,373,348,36 lines=3
end

# The editor's menus: Table (30520, with the VORNEX status item added at
# run time), Edit (30511; the popup menu 31051 takes 30533 in its place),
# Move (30532), Import (30541: an XML dictionary after the selected row),
# Previous (30547: the selected rows before their previous sibling or first
# in their group), Export (30554: the selected rows as a new dictionary) and
# Options (30570, whose marks mirror the two prompt switches); the popup
# carries Move, Export and Options as sub-menus. The host opens 31051 over
# the list on the right button: its entries, those of 30533, ask hook
# 41003 for their enabled state and the options for their marks, which
# follow the same table as the menu bar.
itemlist 30520 title="~Table"
    item MItm 32714 label="~Open Read-Only" command=0x03120301
    item MItm 32689 label="~Export to Database" command=0x03140400
end
itemlist 30511 title="~Edit"
    item MItm 32677 label="Add ~Feature" command=0x03100100
    item MItm 32688 label="Add ~Group" command=0x03100200
    item MItm 32674 label="~Delete Selected Rows" command=0x03100300
    item MItm 32678 label="Cu~t" command=0x03100700
    item MItm 32675 label="~Copy" command=0x03100800
    item MItm 32676 label="~Paste" command=0x03100900
    item MItm 32684 label="~Merge Selected" command=0x03102600
    item MItm 32683 label="Set ~Symbology" command=0x03101a00
    item MItm 32690 label="~Sort" command=0x03120900
    item MItm 32691 label="Apply ~Template" command=0x03101b00
    item MItm 32687 label="~Undo All Changes" command=0x03102a00
end
itemlist 30533 title="Edit"
    item MItm 32677 label="Add ~Feature" command=0x03100100
    item MItm 32674 label="~Delete Selected Rows" command=0x03100300
    item MItm 32678 label="Cu~t" command=0x03100700
    item MItm 32675 label="~Copy" command=0x03100800
    item MItm 32676 label="~Paste" command=0x03100900
    item MItm 32684 label="~Merge Selected" command=0x03102600
    item MItm 32683 label="Set ~Symbology" command=0x03101a00
    item MItm 32690 label="~Sort" command=0x03120900
    item MItm 32691 label="Apply ~Template" command=0x03101b00
    item MItm 32687 label="~Undo All Changes" command=0x03102a00
    item MSub 30532 label="~Move"
    item MSub 30554 label="E~xport"
    item MSub 30570 label="~Options"
end
itemlist 31051 title="Edit"
    item MItm 32677 label="Add ~Feature" command=0x03100100 hook=41003
    item MItm 32674 label="~Delete Selected Rows" command=0x03100300 hook=41003
    item MItm 32678 label="Cu~t" command=0x03100700 hook=41003
    item MItm 32675 label="~Copy" command=0x03100800 hook=41003
    item MItm 32676 label="~Paste" command=0x03100900 hook=41003
    item MItm 32684 label="~Merge Selected" command=0x03102600 hook=41003
    item MItm 32683 label="Set ~Symbology" command=0x03101a00 hook=41003
    item MItm 32690 label="~Sort" command=0x03120900 hook=41003
    item MItm 32691 label="Apply ~Template" command=0x03101b00 hook=41003
    item MItm 32687 label="~Undo All Changes" command=0x03102a00 hook=41003
    item MSub 30532 label="~Move"
    item MSub 30554 label="E~xport"
    item MSub 30570 label="~Options"
end
itemlist 30532 title="~Move"
    item MItm 32681 label="Move ~Up" command=0x03100b00 hook=41003
    item MItm 32679 label="Move to ~Top" command=0x03100d00 hook=41003
    item MItm 32682 label="Move ~Down" command=0x03100c00 hook=41003
    item MItm 32680 label="Move to ~Bottom" command=0x03100e00 hook=41003
end
itemlist 30541 title="~Import"
    item MItm 32711 label="~XML Dictionary..." command=0x030f080f
end
itemlist 30547 title="~Previous"
    item MItm 32701 label="Before ~Previous" command=0x03100b00
    item MItm 32703 label="~First in Group" command=0x03100d00
end
itemlist 30554 title="E~xport"
    item MItm 32685 label="~Selection as Dictionary..." command=0x030f0300 hook=41003
end
itemlist 30570 title="~Options"
    item MItm 32719 label="Skip Cell ~Levels Check" command=0x031c0300 hook=41003
    item MItm 32720 label="~Merge Exported Dictionaries" command=0x030f0903 hook=41003
end

# The Tags page every option dialog adds after its own pages while tags are
# checked (_TRELVAMOND_CHECK_ATTACHED_TAGS, on unless set off).
itemlist 56032 title="Tags" size=310,200
    item TPgL 56032 at=0,0,310,200
        page 560321 label="Tags"
            item Togl 37194 at=10,20,80,12 label="Tag count" hook=41002 access="symbologyDialog.tagCountToggle"
            item Spin 38663 at=96,20,50,12 hook=41002 access="symbologyDialog.symbology.tagCount"
            item Togl 35542 at=10,36,80,12 label="Tag sets" hook=41002 access="symbologyDialog.tagSetsToggle"
            item Text 36704 at=96,36,180,12 hook=41002 access="symbologyDialog.symbology.tagSets"
            item PBtn 34203 at=280,36,20,12 label="..." command=0x03102100
            item Togl 35545 at=10,52,80,12 label="Tags" hook=41002 access="symbologyDialog.tagDefinitionsToggle"
            item Text 36705 at=96,52,180,12 hook=41002 access="symbologyDialog.symbology.tagDefinitions"
            item PBtn 34204 at=280,52,20,12 label="..." command=0x03102000
            item Togl 36706 at=10,68,80,12 label="Tag values" hook=41002 access="symbologyDialog.tagValuesToggle"
            item Text 36703 at=96,68,180,12 access="gSettings.dialog.fte.tags.cMatchValueSummaryA"
            item PBtn 34207 at=280,68,20,12 label="..." command=0x03102500
            item Togl 39283 at=10,84,80,12 label="Tag symbology" hook=41002 access="symbologyDialog.tagSymbologyToggle"
            item Text 36707 at=96,84,180,12 hook=41002 access="symbologyDialog.symbology.tagFeature"
            item PBtn 34206 at=280,84,20,12 label="..." command=0x03102300
            item PBtn 34205 at=10,104,90,14 label="Read Tags" command=0x03102200
        end
end

# The option dialogs per feature type (their title names the feature they
# show). Each keeps its last tab page in
# the settings through the tab-page hook 41082; the pages' items are served by
# the item hooks. Each shows the feature's key-ins in 40401, the text the
# key-in recorder writes; the buttons beside the range texts (34060 to
# 34063) and the chain button (34498) send their pickers' commands.
# Every one has the range rows (on the General page where it has room, else
# on a page of their own) and a Commands page with the wait command (after
# a placement) and the reset command: their switches, modes, the key-in or
# chained feature, and the chain button, which shows which command chains.
dialog 2 title="Cell Options" size=320,290 attributes=0x8
    item TPgL 42300 at=5,5,310,200 hook=41082
        page 423001 label="General"
            item Text 36267 at=10,36,60,12 label="X scale" hook=41002 access="symbologyDialog.symbology.cellScale[0]"
            item Text 36268 at=80,36,60,12 label="Y scale" hook=41002 access="symbologyDialog.symbology.cellScale[1]"
            item Text 36269 at=150,36,60,12 label="Z scale" hook=41002 access="symbologyDialog.symbology.cellScale[2]"
            item Gnrc 40661 at=216,36,12,12 hook=41002
            item Text 36609 at=10,52,60,12 label="X range" hook=41002 access="symbologyDialog.cellScaleXRange"
            item Text 36610 at=80,52,60,12 label="Y range" hook=41002 access="symbologyDialog.cellScaleYRange"
            item Text 36611 at=150,52,60,12 label="Z range" hook=41002 access="symbologyDialog.cellScaleZRange"
            item Text 36700 at=10,68,60,12 label="X angle" hook=41002 access="symbologyDialog.symbology.angleX"
            item Optn 37187 at=10,84,120,12 label="Placement" options="Placement Cell|Pattern Cell|Active Point|Line Terminator|Compound Cell|Cell with Type" hook=41002 access="symbologyDialog.cellUsage"
            item Optn 37015 at=140,84,80,12 label="Placed" options="Any|Absolute|Relative" hook=41002
            item Optn 37016 at=10,100,120,12 label="Cell choice" options="Active Cell|Cell Selector|Trelvamond Cell Selector|Library Dialog|Compound Cell" hook=41002 access="symbologyDialog.chooseCellMode"
            item Labl 51006 at=10,116,200,12 label="<No Data Fields Defined>"
            item Togl 35024 at=10,132,120,12 label="Shared cells" hook=41002 access="symbologyDialog.elmTypeMask[34]"
            item Togl 35318 at=140,132,120,12 label="Cell selector file" hook=41002 access="symbologyDialog.chooseCellFromFile"
            item Togl 35217 at=10,148,80,12 label="Cell type" hook=41002 access="symbologyDialog.cellTypeToggle"
            item Optn 37014 at=96,148,100,12 options="Point Cell|Graphic Cell" hook=41002 access="symbologyDialog.symbology.isGraphicCell"
        end
        page 423002 label="Properties"
            item MLTx 40429 at=10,20,280,40 lines=3 hook=41002
            item Togl 35303 at=10,150,80,12 label="Size limit" hook=41002 access="symbologyDialog.sizeLimitToggle"
            item Optn 37051 at=96,150,100,12 options="Component Count|Memory Size" hook=41002 access="symbologyDialog.sizeLimitIsMemory"
            item Text 36298 at=200,150,60,12 label="Components" hook=41002 access="symbologyDialog.symbology.componentCount"
            item Text 36299 at=200,150,60,12 label="Kilobytes" hook=41002 access="symbologyDialog.symbology.elementSizeKb"
        end
        page 423004 label="Ranges"
            item Togl 35122 at=10,20,120,12 label="Level range" hook=41002 access="symbologyDialog.levelRangeToggle"
            item Togl 35123 at=10,36,120,12 label="Colour range" hook=41002 access="symbologyDialog.colourRangeToggle"
            item Togl 35124 at=10,52,120,12 label="Weight range" hook=41002 access="symbologyDialog.weightRangeToggle"
            item Togl 35125 at=10,68,120,12 label="Style range" hook=41002 access="symbologyDialog.lineStyleRangeToggle"
            item Text 36262 at=140,20,120,12 label="Levels" hook=41002 access="symbologyDialog.levelRange"
            item Text 36263 at=140,36,120,12 label="Colours" hook=41002 access="symbologyDialog.colourRange"
            item Text 36264 at=140,52,120,12 label="Weights" hook=41002 access="symbologyDialog.weightRange"
            item Text 36265 at=140,68,120,12 label="Styles" hook=41002 access="symbologyDialog.lineStyleRange"
            item PBtn 34060 at=264,20,12,12 label="..." command=0x03101100
            item PBtn 34061 at=264,36,12,12 label="..." command=0x03101200
            item PBtn 34062 at=264,52,12,12 label="..." command=0x03101300
            item PBtn 34063 at=264,68,12,12 label="..." command=0x03101400
        end
        page 423005 label="Commands"
            item Togl 35663 at=10,20,120,12 label="Wait command" hook=41002 access="symbologyDialog.postPlaceToggle"
            item CBox 38126 at=140,20,150,12 label="Wait for" hook=41005 access="symbologyDialog.skipPlaceCheck"
            item CBox 38125 at=10,36,150,12 label="Command" hook=41005 access="symbologyDialog.postPlaceMode"
            item Text 36718 at=10,52,200,12 label="Keyin: " hook=41002 access="symbologyDialog.postPlaceText"
            item PBtn 34498 at=216,52,80,12 states="Wait chain...|Reset chain..." command=0x03102700
            item Togl 35671 at=10,68,160,12 label="Also on reset" hook=41002 access="symbologyDialog.postPlaceOnReset"
            item Togl 35672 at=10,92,120,12 label="Reset command" hook=41002 access="symbologyDialog.resetToggle"
            item CBox 38127 at=10,108,150,12 label="Command" hook=41005 access="symbologyDialog.resetMode"
            item Text 36719 at=10,124,200,12 label="Keyin: " hook=41002 access="symbologyDialog.resetText"
        end
    item MLTx 40401 at=5,206,240,30 lines=2 hook=41002
    item PBtn 34001 at=250,212,60,14 label="Close" action=Cancel
    item MLTx 40430 at=5,242,310,44 lines=4
end
dialog 3 title="Text Options" size=320,290 attributes=0x8
    item TPgL 42304 at=5,5,310,200 hook=41082
        page 423041 label="General"
            item Text 36261 at=10,52,60,12 label="Width" hook=41002 access="gSettings.dialog.fte.text.dWidthUORs"
            item Text 36205 at=80,52,60,12 label="Height" hook=41002 access="gSettings.dialog.fte.text.dHeightUORs"
            item Gnrc 40660 at=146,52,12,12 hook=41002
            item Text 36308 at=10,68,120,12 label="Width range" hook=41002
            item Text 36309 at=140,68,120,12 label="Height range" hook=41002
            item Togl 35016 at=10,84,60,12 label="Width" hook=41002 access="symbologyDialog.textWidthToggle"
            item Togl 35015 at=80,84,60,12 label="Height" hook=41002 access="symbologyDialog.textHeightToggle"
            item Togl 35109 at=150,84,60,12 label="Text style" hook=41002 access="symbologyDialog.textStyleToggle"
            item Text 36700 at=10,100,60,12 label="X angle" hook=41002 access="symbologyDialog.symbology.angleX"
            item Text 36701 at=80,100,60,12 label="Y angle" hook=41002 access="symbologyDialog.symbology.angleY"
            item Text 36702 at=150,100,60,12 label="Z angle" hook=41002 access="symbologyDialog.symbology.angleZ"
            item Optn 37120 at=10,116,80,12 label="Match" options="Equals|Contains|Wildcard" hook=41002 access="symbologyDialog.textStringMatch"
            item Text 36405 at=96,116,150,12 label="Text string" hook=41002 access="symbologyDialog.symbology.textString"
            item PBtn 34508 at=250,116,12,12 label="..."
            item Optn 37021 at=266,116,40,12 options="Off|1|2|3|4|5" hook=41002 access="symbologyDialog.textStringRegex"
            item Optn 37126 at=10,132,120,12 label="Origin" options="Any Point|Origin of Last Element|End-point of Last Element|-|Start-point of Last Element" hook=41002 access="symbologyDialog.textStringOrigin"
            item Text 36780 at=140,132,50,12 label="X offset" hook=41002 access="symbologyDialog.textStringOffsetX"
            item Text 36781 at=196,132,50,12 label="Y offset" hook=41002 access="symbologyDialog.textStringOffsetY"
            item Optn 37022 at=10,148,120,12 label="Case" options="As typed|-|Upper|Lower" hook=41002 access="symbologyDialog.textStringCase"
            item Optn 37123 at=10,164,120,12 label="Placement" options="Dialog|Keyin|Trelvamond|User Defined|Bilingual Text|-|-|Text Editor" hook=41002 access="symbologyDialog.textPlaceTool"
            item Text 36410 at=140,164,150,12 label="Command" hook=41002 access="symbologyDialog.placeKeyin"
            item Togl 35014 at=10,180,60,12 label="Font" hook=41002 access="symbologyDialog.fontToggle"
            item Togl 35103 at=80,180,80,12 label="Line spacing" hook=41002 access="symbologyDialog.lineSpacingToggle"
            item CBox 38001 at=166,180,130,12 hook=41005
        end
        page 423042 label="Properties"
            item MLTx 40429 at=10,20,280,40 lines=3 hook=41002
        end
        page 423044 label="Ranges"
            item Togl 35122 at=10,20,120,12 label="Level range" hook=41002 access="symbologyDialog.levelRangeToggle"
            item Togl 35123 at=10,36,120,12 label="Colour range" hook=41002 access="symbologyDialog.colourRangeToggle"
            item Togl 35124 at=10,52,120,12 label="Weight range" hook=41002 access="symbologyDialog.weightRangeToggle"
            item Togl 35125 at=10,68,120,12 label="Style range" hook=41002 access="symbologyDialog.lineStyleRangeToggle"
            item Text 36262 at=140,20,120,12 label="Levels" hook=41002 access="symbologyDialog.levelRange"
            item Text 36263 at=140,36,120,12 label="Colours" hook=41002 access="symbologyDialog.colourRange"
            item Text 36264 at=140,52,120,12 label="Weights" hook=41002 access="symbologyDialog.weightRange"
            item Text 36265 at=140,68,120,12 label="Styles" hook=41002 access="symbologyDialog.lineStyleRange"
            item PBtn 34060 at=264,20,12,12 label="..." command=0x03101100
            item PBtn 34061 at=264,36,12,12 label="..." command=0x03101200
            item PBtn 34062 at=264,52,12,12 label="..." command=0x03101300
            item PBtn 34063 at=264,68,12,12 label="..." command=0x03101400
        end
        page 423045 label="Commands"
            item Togl 35663 at=10,20,120,12 label="Wait command" hook=41002 access="symbologyDialog.postPlaceToggle"
            item CBox 38126 at=140,20,150,12 label="Wait for" hook=41005 access="symbologyDialog.skipPlaceCheck"
            item CBox 38125 at=10,36,150,12 label="Command" hook=41005 access="symbologyDialog.postPlaceMode"
            item Text 36718 at=10,52,200,12 label="Keyin: " hook=41002 access="symbologyDialog.postPlaceText"
            item PBtn 34498 at=216,52,80,12 states="Wait chain...|Reset chain..." command=0x03102700
            item Togl 35671 at=10,68,160,12 label="Also on reset" hook=41002 access="symbologyDialog.postPlaceOnReset"
            item Togl 35672 at=10,92,120,12 label="Reset command" hook=41002 access="symbologyDialog.resetToggle"
            item CBox 38127 at=10,108,150,12 label="Command" hook=41005 access="symbologyDialog.resetMode"
            item Text 36719 at=10,124,200,12 label="Keyin: " hook=41002 access="symbologyDialog.resetText"
        end
    item MLTx 40401 at=5,206,240,30 lines=2 hook=41002
    item PBtn 34001 at=250,212,60,14 label="Close" action=Cancel
    item MLTx 40430 at=5,242,310,44 lines=4
end
dialog 4 title="Linear Options" size=320,290 attributes=0x8
    item TPgL 42301 at=5,5,310,200 hook=41082
        page 423011 label="General"
            item Togl 35122 at=10,20,120,12 label="Level range" hook=41002 access="symbologyDialog.levelRangeToggle"
            item Togl 35123 at=10,36,120,12 label="Colour range" hook=41002 access="symbologyDialog.colourRangeToggle"
            item Togl 35124 at=10,52,120,12 label="Weight range" hook=41002 access="symbologyDialog.weightRangeToggle"
            item Togl 35125 at=10,68,120,12 label="Style range" hook=41002 access="symbologyDialog.lineStyleRangeToggle"
            item Text 36262 at=140,20,120,12 label="Levels" hook=41002 access="symbologyDialog.levelRange"
            item Text 36263 at=140,36,120,12 label="Colours" hook=41002 access="symbologyDialog.colourRange"
            item Text 36264 at=140,52,120,12 label="Weights" hook=41002 access="symbologyDialog.weightRange"
            item Text 36265 at=140,68,120,12 label="Styles" hook=41002 access="symbologyDialog.lineStyleRange"
            item PBtn 34060 at=264,20,12,12 label="..." command=0x03101100
            item PBtn 34061 at=264,36,12,12 label="..." command=0x03101200
            item PBtn 34062 at=264,52,12,12 label="..." command=0x03101300
            item PBtn 34063 at=264,68,12,12 label="..." command=0x03101400
            item CBox 38008 at=10,84,120,12 label="Colour" hook=41005
            item CBox 38010 at=10,100,120,12 label="Style" hook=41005
            item CBox 38009 at=10,116,120,12 label="Weight" hook=41005
            item Optn 37055 at=10,148,120,12 label="Key-in placement" options="First|At line|Last" hook=41002 access="gSettings.dialog.feature.keyin.iPlacement"
            item Spin 38659 at=140,148,60,12 label="At line" hook=41002 access="gSettings.dialog.feature.keyin.dAtLine"
        end
        page 423012 label="Properties"
            item MLTx 40429 at=10,20,280,40 lines=3 hook=41002
            item Text 36421 at=10,64,80,12 label="User data id" hook=41002
            item Optn 37113 at=96,64,120,12 label="Type" options="Unknown|Other" hook=41002 access="symbologyDialog.userDataType"
            item Spin 38665 at=10,80,60,12 label="Length" hook=41002
            item Text 36424 at=10,96,30,12 hook=41002
            item Text 36425 at=44,96,30,12 hook=41002
            item Text 36426 at=78,96,30,12 hook=41002
            item Text 36427 at=112,96,30,12 hook=41002
            item Text 36428 at=146,96,30,12 hook=41002
            item Text 36429 at=180,96,30,12 hook=41002
            item Text 36430 at=214,96,30,12 hook=41002
            item Text 36431 at=248,96,30,12 hook=41002
            item Optn 37216 at=10,144,140,12 label="Entry" options="Text|Hexadecimal|Words (Hexadecimal)|Words (Decimal)" hook=41002 access="gSettings.dialog.fte.props.iUserDataEntryType"
            item Text 36422 at=10,160,200,12 label="Hexadecimal" hook=41002
            item Spin 38662 at=10,176,60,12 label="Row" hook=41002
            item Text 38666 at=80,176,60,12 label="Word" hook=41002
            item Togl 35305 at=10,112,120,12 label="Draft by ranges" hook=41002 access="symbologyDialog.draftByRangesToggle"
            item Togl 35258 at=140,112,120,12 label="Custom style scale" hook=41002 access="symbologyDialog.lineStyleScaleToggle"
            item Text 36300 at=140,128,60,12 label="Style scale" hook=41002 access="symbologyDialog.symbology.lineStyleScale"
        end
        page 423014 label="Commands"
            item Togl 35663 at=10,20,120,12 label="Wait command" hook=41002 access="symbologyDialog.postPlaceToggle"
            item CBox 38126 at=140,20,150,12 label="Wait for" hook=41005 access="symbologyDialog.skipPlaceCheck"
            item CBox 38125 at=10,36,150,12 label="Command" hook=41005 access="symbologyDialog.postPlaceMode"
            item Text 36718 at=10,52,200,12 label="Keyin: " hook=41002 access="symbologyDialog.postPlaceText"
            item PBtn 34498 at=216,52,80,12 states="Wait chain...|Reset chain..." command=0x03102700
            item Togl 35671 at=10,68,160,12 label="Also on reset" hook=41002 access="symbologyDialog.postPlaceOnReset"
            item Togl 35672 at=10,92,120,12 label="Reset command" hook=41002 access="symbologyDialog.resetToggle"
            item CBox 38127 at=10,108,150,12 label="Command" hook=41005 access="symbologyDialog.resetMode"
            item Text 36719 at=10,124,200,12 label="Keyin: " hook=41002 access="symbologyDialog.resetText"
        end
    item MLTx 40401 at=5,206,240,30 lines=2 hook=41002
    item PBtn 34001 at=250,212,60,14 label="Close" action=Cancel
    item MLTx 40430 at=5,242,310,44 lines=4
end
dialog 5 title="Shape Options" size=320,290 attributes=0x8
    item TPgL 42303 at=5,5,310,200 hook=41082
        page 423031 label="General"
            item Togl 35122 at=10,20,120,12 label="Level range" hook=41002 access="symbologyDialog.levelRangeToggle"
            item Togl 35123 at=10,36,120,12 label="Colour range" hook=41002 access="symbologyDialog.colourRangeToggle"
            item Togl 35124 at=10,52,120,12 label="Weight range" hook=41002 access="symbologyDialog.weightRangeToggle"
            item Togl 35125 at=10,68,120,12 label="Style range" hook=41002 access="symbologyDialog.lineStyleRangeToggle"
            item Text 36262 at=140,20,120,12 label="Levels" hook=41002 access="symbologyDialog.levelRange"
            item Text 36263 at=140,36,120,12 label="Colours" hook=41002 access="symbologyDialog.colourRange"
            item Text 36264 at=140,52,120,12 label="Weights" hook=41002 access="symbologyDialog.weightRange"
            item Text 36265 at=140,68,120,12 label="Styles" hook=41002 access="symbologyDialog.lineStyleRange"
            item PBtn 34060 at=264,20,12,12 label="..." command=0x03101100
            item PBtn 34061 at=264,36,12,12 label="..." command=0x03101200
            item PBtn 34062 at=264,52,12,12 label="..." command=0x03101300
            item PBtn 34063 at=264,68,12,12 label="..." command=0x03101400
            item Togl 35018 at=10,148,120,12 label="Fill type" hook=41002 access="symbologyDialog.fillToggle"
            item CBox 38003 at=140,148,120,12 label="Fill type" hook=41005 access="symbologyDialog.symbology.isFilled"
            item Togl 35045 at=10,164,120,12 label="Fill colour" hook=41002 access="symbologyDialog.fillColourToggle"
            item CBox 38011 at=140,164,120,12 label="Fill colour" hook=41005
            item Text 36410 at=10,180,240,12 label="Placement key-in" hook=41002 access="symbologyDialog.placeKeyin"
        end
        page 423032 label="Properties"
            item MLTx 40429 at=10,20,280,40 lines=3 hook=41002
        end
        page 423034 label="Commands"
            item Togl 35663 at=10,20,120,12 label="Wait command" hook=41002 access="symbologyDialog.postPlaceToggle"
            item CBox 38126 at=140,20,150,12 label="Wait for" hook=41005 access="symbologyDialog.skipPlaceCheck"
            item CBox 38125 at=10,36,150,12 label="Command" hook=41005 access="symbologyDialog.postPlaceMode"
            item Text 36718 at=10,52,200,12 label="Keyin: " hook=41002 access="symbologyDialog.postPlaceText"
            item PBtn 34498 at=216,52,80,12 states="Wait chain...|Reset chain..." command=0x03102700
            item Togl 35671 at=10,68,160,12 label="Also on reset" hook=41002 access="symbologyDialog.postPlaceOnReset"
            item Togl 35672 at=10,92,120,12 label="Reset command" hook=41002 access="symbologyDialog.resetToggle"
            item CBox 38127 at=10,108,150,12 label="Command" hook=41005 access="symbologyDialog.resetMode"
            item Text 36719 at=10,124,200,12 label="Keyin: " hook=41002 access="symbologyDialog.resetText"
        end
    item MLTx 40401 at=5,206,240,30 lines=2 hook=41002
    item PBtn 34001 at=250,212,60,14 label="Close" action=Cancel
    item MLTx 40430 at=5,242,310,44 lines=4
end
dialog 6 title="Note Options" size=320,290 attributes=0x8
    item TPgL 42306 at=5,5,310,200 hook=41082
        page 423061 label="General"
            item Togl 35245 at=10,36,60,12 label="Dim style" hook=41002
            item CBox 38013 at=80,36,120,12 hook=41005
            item Togl 35346 at=206,36,40,12 label="Range" hook=41002
            item Text 36656 at=80,52,120,12 label="Dim styles" hook=41002
            item PBtn 34152 at=206,52,40,12 label="..."
            item Text 36410 at=10,180,240,12 label="Placement key-in" hook=41002
        end
        page 423064 label="Text"
            item Text 36261 at=10,20,60,12 label="Width" hook=41002
            item Text 36205 at=80,20,60,12 label="Height" hook=41002
            item Gnrc 40660 at=146,20,12,12 hook=41002
            item Togl 35275 at=10,36,90,12 label="Height range" hook=41002
            item Text 36309 at=104,36,120,12 hook=41002
            item Togl 35255 at=10,52,70,12 label="Frame" hook=41002
            item Optn 37024 at=84,52,90,12 options="None|Box|Capsule" hook=41002
        end
        page 423062 label="Properties"
            item MLTx 40429 at=10,20,280,40 lines=3 hook=41002
        end
        page 423065 label="Ranges"
            item Togl 35122 at=10,20,120,12 label="Level range" hook=41002 access="symbologyDialog.levelRangeToggle"
            item Togl 35123 at=10,36,120,12 label="Colour range" hook=41002 access="symbologyDialog.colourRangeToggle"
            item Togl 35124 at=10,52,120,12 label="Weight range" hook=41002 access="symbologyDialog.weightRangeToggle"
            item Togl 35125 at=10,68,120,12 label="Style range" hook=41002 access="symbologyDialog.lineStyleRangeToggle"
            item Text 36262 at=140,20,120,12 label="Levels" hook=41002 access="symbologyDialog.levelRange"
            item Text 36263 at=140,36,120,12 label="Colours" hook=41002 access="symbologyDialog.colourRange"
            item Text 36264 at=140,52,120,12 label="Weights" hook=41002 access="symbologyDialog.weightRange"
            item Text 36265 at=140,68,120,12 label="Styles" hook=41002 access="symbologyDialog.lineStyleRange"
            item PBtn 34060 at=264,20,12,12 label="..." command=0x03101100
            item PBtn 34061 at=264,36,12,12 label="..." command=0x03101200
            item PBtn 34062 at=264,52,12,12 label="..." command=0x03101300
            item PBtn 34063 at=264,68,12,12 label="..." command=0x03101400
        end
        page 423066 label="Commands"
            item Togl 35663 at=10,20,120,12 label="Wait command" hook=41002 access="symbologyDialog.postPlaceToggle"
            item CBox 38126 at=140,20,150,12 label="Wait for" hook=41005 access="symbologyDialog.skipPlaceCheck"
            item CBox 38125 at=10,36,150,12 label="Command" hook=41005 access="symbologyDialog.postPlaceMode"
            item Text 36718 at=10,52,200,12 label="Keyin: " hook=41002 access="symbologyDialog.postPlaceText"
            item PBtn 34498 at=216,52,80,12 states="Wait chain...|Reset chain..." command=0x03102700
            item Togl 35671 at=10,68,160,12 label="Also on reset" hook=41002 access="symbologyDialog.postPlaceOnReset"
            item Togl 35672 at=10,92,120,12 label="Reset command" hook=41002 access="symbologyDialog.resetToggle"
            item CBox 38127 at=10,108,150,12 label="Command" hook=41005 access="symbologyDialog.resetMode"
            item Text 36719 at=10,124,200,12 label="Keyin: " hook=41002 access="symbologyDialog.resetText"
        end
    item MLTx 40401 at=5,206,240,30 lines=2 hook=41002
    item PBtn 34001 at=250,212,60,14 label="Close" action=Cancel
    item MLTx 40430 at=5,242,310,44 lines=4
end
dialog 7 title="3D Object Options" size=320,290 attributes=0x8
    item TPgL 42307 at=5,5,310,200 hook=41082
        page 423071 label="General"
            item Togl 35122 at=10,20,120,12 label="Level range" hook=41002 access="symbologyDialog.levelRangeToggle"
            item Togl 35123 at=10,36,120,12 label="Colour range" hook=41002 access="symbologyDialog.colourRangeToggle"
            item Togl 35124 at=10,52,120,12 label="Weight range" hook=41002 access="symbologyDialog.weightRangeToggle"
            item Togl 35125 at=10,68,120,12 label="Style range" hook=41002 access="symbologyDialog.lineStyleRangeToggle"
            item Text 36262 at=140,20,120,12 label="Levels" hook=41002 access="symbologyDialog.levelRange"
            item Text 36263 at=140,36,120,12 label="Colours" hook=41002 access="symbologyDialog.colourRange"
            item Text 36264 at=140,52,120,12 label="Weights" hook=41002 access="symbologyDialog.weightRange"
            item Text 36265 at=140,68,120,12 label="Styles" hook=41002 access="symbologyDialog.lineStyleRange"
            item PBtn 34060 at=264,20,12,12 label="..." command=0x03101100
            item PBtn 34061 at=264,36,12,12 label="..." command=0x03101200
            item PBtn 34062 at=264,52,12,12 label="..." command=0x03101300
            item PBtn 34063 at=264,68,12,12 label="..." command=0x03101400
        end
        page 423072 label="Properties"
            item MLTx 40429 at=10,20,280,40 lines=3 hook=41002
        end
        page 423074 label="Commands"
            item Togl 35663 at=10,20,120,12 label="Wait command" hook=41002 access="symbologyDialog.postPlaceToggle"
            item CBox 38126 at=140,20,150,12 label="Wait for" hook=41005 access="symbologyDialog.skipPlaceCheck"
            item CBox 38125 at=10,36,150,12 label="Command" hook=41005 access="symbologyDialog.postPlaceMode"
            item Text 36718 at=10,52,200,12 label="Keyin: " hook=41002 access="symbologyDialog.postPlaceText"
            item PBtn 34498 at=216,52,80,12 states="Wait chain...|Reset chain..." command=0x03102700
            item Togl 35671 at=10,68,160,12 label="Also on reset" hook=41002 access="symbologyDialog.postPlaceOnReset"
            item Togl 35672 at=10,92,120,12 label="Reset command" hook=41002 access="symbologyDialog.resetToggle"
            item CBox 38127 at=10,108,150,12 label="Command" hook=41005 access="symbologyDialog.resetMode"
            item Text 36719 at=10,124,200,12 label="Keyin: " hook=41002 access="symbologyDialog.resetText"
        end
    item MLTx 40401 at=5,206,240,30 lines=2 hook=41002
    item PBtn 34001 at=250,212,60,14 label="Close" action=Cancel
    item MLTx 40430 at=5,242,310,44 lines=4
end
dialog 8 title="Linear and Shapes Options" size=320,290 attributes=0x8
    item TPgL 42302 at=5,5,310,200 hook=41082
        page 423021 label="General"
            item Togl 35017 at=10,36,80,12 label="Closed"
            item Togl 35018 at=96,36,80,12 label="Area"
            item Togl 35019 at=182,36,80,12 label="Holes"
            item Togl 35020 at=10,52,80,12 label="Fill"
            item Togl 35022 at=96,52,80,12 label="Fill colour"
            item CBox 38011 at=10,68,120,12 label="Fill colour" hook=41005
            item CBox 38003 at=140,68,120,12 label="Fill type" hook=41005 access="symbologyDialog.symbology.isFilled"
            item Togl 35045 at=10,84,120,12 label="Fill colour" hook=41002 access="symbologyDialog.fillColourToggle"
            item Text 36410 at=10,180,240,12 label="Placement key-in" hook=41002 access="symbologyDialog.placeKeyin"
        end
        page 423022 label="Properties"
            item MLTx 40429 at=10,20,280,40 lines=3 hook=41002
        end
        page 423024 label="Ranges"
            item Togl 35122 at=10,20,120,12 label="Level range" hook=41002 access="symbologyDialog.levelRangeToggle"
            item Togl 35123 at=10,36,120,12 label="Colour range" hook=41002 access="symbologyDialog.colourRangeToggle"
            item Togl 35124 at=10,52,120,12 label="Weight range" hook=41002 access="symbologyDialog.weightRangeToggle"
            item Togl 35125 at=10,68,120,12 label="Style range" hook=41002 access="symbologyDialog.lineStyleRangeToggle"
            item Text 36262 at=140,20,120,12 label="Levels" hook=41002 access="symbologyDialog.levelRange"
            item Text 36263 at=140,36,120,12 label="Colours" hook=41002 access="symbologyDialog.colourRange"
            item Text 36264 at=140,52,120,12 label="Weights" hook=41002 access="symbologyDialog.weightRange"
            item Text 36265 at=140,68,120,12 label="Styles" hook=41002 access="symbologyDialog.lineStyleRange"
            item PBtn 34060 at=264,20,12,12 label="..." command=0x03101100
            item PBtn 34061 at=264,36,12,12 label="..." command=0x03101200
            item PBtn 34062 at=264,52,12,12 label="..." command=0x03101300
            item PBtn 34063 at=264,68,12,12 label="..." command=0x03101400
        end
        page 423025 label="Commands"
            item Togl 35663 at=10,20,120,12 label="Wait command" hook=41002 access="symbologyDialog.postPlaceToggle"
            item CBox 38126 at=140,20,150,12 label="Wait for" hook=41005 access="symbologyDialog.skipPlaceCheck"
            item CBox 38125 at=10,36,150,12 label="Command" hook=41005 access="symbologyDialog.postPlaceMode"
            item Text 36718 at=10,52,200,12 label="Keyin: " hook=41002 access="symbologyDialog.postPlaceText"
            item PBtn 34498 at=216,52,80,12 states="Wait chain...|Reset chain..." command=0x03102700
            item Togl 35671 at=10,68,160,12 label="Also on reset" hook=41002 access="symbologyDialog.postPlaceOnReset"
            item Togl 35672 at=10,92,120,12 label="Reset command" hook=41002 access="symbologyDialog.resetToggle"
            item CBox 38127 at=10,108,150,12 label="Command" hook=41005 access="symbologyDialog.resetMode"
            item Text 36719 at=10,124,200,12 label="Keyin: " hook=41002 access="symbologyDialog.resetText"
        end
    item MLTx 40401 at=5,206,240,30 lines=2 hook=41002
    item PBtn 34001 at=250,212,60,14 label="Close" action=Cancel
    item MLTx 40430 at=5,242,310,44 lines=4
end
dialog 9 title="Element Options" size=320,290 attributes=0x8
    item TPgL 42305 at=5,5,310,200 hook=41082
        page 423051 label="General"
            item CBox 38111 at=10,36,200,12 label="Design, model" hook=41005 access="symbologyDialog.symbology.modelName"
            item CBox 38087 at=10,52,200,12 label="Text favourite" hook=41005 access="symbologyDialog.textFavourite"
        end
        page 423052 label="Properties"
            item MLTx 40429 at=10,20,280,40 lines=3 hook=41002
        end
        page 423054 label="Ranges"
            item Togl 35122 at=10,20,120,12 label="Level range" hook=41002 access="symbologyDialog.levelRangeToggle"
            item Togl 35123 at=10,36,120,12 label="Colour range" hook=41002 access="symbologyDialog.colourRangeToggle"
            item Togl 35124 at=10,52,120,12 label="Weight range" hook=41002 access="symbologyDialog.weightRangeToggle"
            item Togl 35125 at=10,68,120,12 label="Style range" hook=41002 access="symbologyDialog.lineStyleRangeToggle"
            item Text 36262 at=140,20,120,12 label="Levels" hook=41002 access="symbologyDialog.levelRange"
            item Text 36263 at=140,36,120,12 label="Colours" hook=41002 access="symbologyDialog.colourRange"
            item Text 36264 at=140,52,120,12 label="Weights" hook=41002 access="symbologyDialog.weightRange"
            item Text 36265 at=140,68,120,12 label="Styles" hook=41002 access="symbologyDialog.lineStyleRange"
            item PBtn 34060 at=264,20,12,12 label="..." command=0x03101100
            item PBtn 34061 at=264,36,12,12 label="..." command=0x03101200
            item PBtn 34062 at=264,52,12,12 label="..." command=0x03101300
            item PBtn 34063 at=264,68,12,12 label="..." command=0x03101400
        end
        page 423055 label="Commands"
            item Togl 35663 at=10,20,120,12 label="Wait command" hook=41002 access="symbologyDialog.postPlaceToggle"
            item CBox 38126 at=140,20,150,12 label="Wait for" hook=41005 access="symbologyDialog.skipPlaceCheck"
            item CBox 38125 at=10,36,150,12 label="Command" hook=41005 access="symbologyDialog.postPlaceMode"
            item Text 36718 at=10,52,200,12 label="Keyin: " hook=41002 access="symbologyDialog.postPlaceText"
            item PBtn 34498 at=216,52,80,12 states="Wait chain...|Reset chain..." command=0x03102700
            item Togl 35671 at=10,68,160,12 label="Also on reset" hook=41002 access="symbologyDialog.postPlaceOnReset"
            item Togl 35672 at=10,92,120,12 label="Reset command" hook=41002 access="symbologyDialog.resetToggle"
            item CBox 38127 at=10,108,150,12 label="Command" hook=41005 access="symbologyDialog.resetMode"
            item Text 36719 at=10,124,200,12 label="Keyin: " hook=41002 access="symbologyDialog.resetText"
        end
    item MLTx 40401 at=5,206,240,30 lines=2 hook=41002
    item PBtn 34001 at=250,212,60,14 label="Close" action=Cancel
    item MLTx 40430 at=5,242,310,44 lines=4
end
dialog 10 title="Hatch Options" size=320,290 attributes=0x8
    item TPgL 42309 at=5,5,310,200 hook=41082
        page 423091 label="General"
            item Optn 38122 at=10,36,120,12 label="Mode" options="Hatch|Cross Hatch|Area Pattern|Linear Pattern" hook=41002 access="symbologyDialog.symbology.patternKind"
            item Text 42103 at=140,36,40,12 label="Pattern" hook=41002 access="symbologyDialog.hatchPlaceTool"
            item Togl 35652 at=10,52,120,12 label="Hatch Spacing" hook=41002 access="symbologyDialog.hatchSpacingToggle"
            item Togl 35654 at=10,68,120,12 label="Angle" hook=41002 access="symbologyDialog.hatchAngleToggle"
            item Togl 35656 at=10,84,60,12 label="Cell"
            item Togl 35657 at=80,84,60,12 label="Scale"
            item Togl 35661 at=150,84,60,12 label="Multiline"
            item Togl 35750 at=220,84,60,12 label="Linear"
            item Optn 37215 at=10,100,120,12 label="Tolerance" options="Line|Segment"
            item Text 36710 at=140,52,50,12 hook=41002 access="symbologyDialog.symbology.patternSpacing1"
            item Text 36711 at=196,52,50,12 hook=41002 access="symbologyDialog.symbology.patternSpacing2"
            item Gnrc 40675 at=252,52,12,12 hook=41002
            item Text 36712 at=140,68,50,12 hook=41002 access="symbologyDialog.symbology.patternAngle1"
            item Text 36713 at=196,68,50,12 hook=41002 access="symbologyDialog.symbology.patternAngle2"
            item Gnrc 40676 at=252,68,12,12 hook=41002
            item CBox 38123 at=10,116,120,12 label="Hatch colour" hook=41005
            item Togl 35018 at=10,132,120,12 label="Fill type" hook=41002 access="symbologyDialog.fillToggle"
            item CBox 38003 at=140,132,120,12 label="Fill type" hook=41005 access="symbologyDialog.symbology.isFilled"
            item Togl 35045 at=10,148,120,12 label="Fill colour" hook=41002 access="symbologyDialog.fillColourToggle"
            item CBox 38011 at=140,148,120,12 label="Fill colour" hook=41005
            item Text 36410 at=10,180,240,12 label="Placement key-in" hook=41002 access="symbologyDialog.placeKeyin"
        end
        page 423092 label="Properties"
            item MLTx 40429 at=10,20,280,40 lines=3 hook=41002
        end
        page 423094 label="Ranges"
            item Togl 35122 at=10,20,120,12 label="Level range" hook=41002 access="symbologyDialog.levelRangeToggle"
            item Togl 35123 at=10,36,120,12 label="Colour range" hook=41002 access="symbologyDialog.colourRangeToggle"
            item Togl 35124 at=10,52,120,12 label="Weight range" hook=41002 access="symbologyDialog.weightRangeToggle"
            item Togl 35125 at=10,68,120,12 label="Style range" hook=41002 access="symbologyDialog.lineStyleRangeToggle"
            item Text 36262 at=140,20,120,12 label="Levels" hook=41002 access="symbologyDialog.levelRange"
            item Text 36263 at=140,36,120,12 label="Colours" hook=41002 access="symbologyDialog.colourRange"
            item Text 36264 at=140,52,120,12 label="Weights" hook=41002 access="symbologyDialog.weightRange"
            item Text 36265 at=140,68,120,12 label="Styles" hook=41002 access="symbologyDialog.lineStyleRange"
            item PBtn 34060 at=264,20,12,12 label="..." command=0x03101100
            item PBtn 34061 at=264,36,12,12 label="..." command=0x03101200
            item PBtn 34062 at=264,52,12,12 label="..." command=0x03101300
            item PBtn 34063 at=264,68,12,12 label="..." command=0x03101400
        end
        page 423095 label="Commands"
            item Togl 35663 at=10,20,120,12 label="Wait command" hook=41002 access="symbologyDialog.postPlaceToggle"
            item CBox 38126 at=140,20,150,12 label="Wait for" hook=41005 access="symbologyDialog.skipPlaceCheck"
            item CBox 38125 at=10,36,150,12 label="Command" hook=41005 access="symbologyDialog.postPlaceMode"
            item Text 36718 at=10,52,200,12 label="Keyin: " hook=41002 access="symbologyDialog.postPlaceText"
            item PBtn 34498 at=216,52,80,12 states="Wait chain...|Reset chain..." command=0x03102700
            item Togl 35671 at=10,68,160,12 label="Also on reset" hook=41002 access="symbologyDialog.postPlaceOnReset"
            item Togl 35672 at=10,92,120,12 label="Reset command" hook=41002 access="symbologyDialog.resetToggle"
            item CBox 38127 at=10,108,150,12 label="Command" hook=41005 access="symbologyDialog.resetMode"
            item Text 36719 at=10,124,200,12 label="Keyin: " hook=41002 access="symbologyDialog.resetText"
        end
    item MLTx 40401 at=5,206,240,30 lines=2 hook=41002
    item PBtn 34001 at=250,212,60,14 label="Close" action=Cancel
    item MLTx 40430 at=5,242,310,44 lines=4
end
dialog 11 title="Any Element Options" size=320,290 attributes=0x8
    item TPgL 42310 at=5,5,310,200 hook=41082
        page 423101 label="General"
            item Togl 35122 at=10,20,120,12 label="Level range" hook=41002 access="symbologyDialog.levelRangeToggle"
            item Togl 35123 at=10,36,120,12 label="Colour range" hook=41002 access="symbologyDialog.colourRangeToggle"
            item Togl 35124 at=10,52,120,12 label="Weight range" hook=41002 access="symbologyDialog.weightRangeToggle"
            item Togl 35125 at=10,68,120,12 label="Style range" hook=41002 access="symbologyDialog.lineStyleRangeToggle"
            item Text 36262 at=140,20,120,12 label="Levels" hook=41002 access="symbologyDialog.levelRange"
            item Text 36263 at=140,36,120,12 label="Colours" hook=41002 access="symbologyDialog.colourRange"
            item Text 36264 at=140,52,120,12 label="Weights" hook=41002 access="symbologyDialog.weightRange"
            item Text 36265 at=140,68,120,12 label="Styles" hook=41002 access="symbologyDialog.lineStyleRange"
            item PBtn 34060 at=264,20,12,12 label="..." command=0x03101100
            item PBtn 34061 at=264,36,12,12 label="..." command=0x03101200
            item PBtn 34062 at=264,52,12,12 label="..." command=0x03101300
            item PBtn 34063 at=264,68,12,12 label="..." command=0x03101400
            item Togl 35217 at=10,84,80,12 label="Cell type" hook=41002 access="symbologyDialog.cellTypeToggle"
            item Optn 37014 at=96,84,100,12 options="Point Cell|Graphic Cell" hook=41002 access="symbologyDialog.symbology.isGraphicCell"
        end
        page 423102 label="Properties"
            item MLTx 40429 at=10,20,280,40 lines=3 hook=41002
            item Togl 35303 at=10,150,80,12 label="Size limit" hook=41002 access="symbologyDialog.sizeLimitToggle"
            item Optn 37051 at=96,150,100,12 options="Component Count|Memory Size" hook=41002 access="symbologyDialog.sizeLimitIsMemory"
            item Text 36298 at=200,150,60,12 label="Components" hook=41002 access="symbologyDialog.symbology.componentCount"
            item Text 36299 at=200,150,60,12 label="Kilobytes" hook=41002 access="symbologyDialog.symbology.elementSizeKb"
        end
        page 423104 label="Commands"
            item Togl 35663 at=10,20,120,12 label="Wait command" hook=41002 access="symbologyDialog.postPlaceToggle"
            item CBox 38126 at=140,20,150,12 label="Wait for" hook=41005 access="symbologyDialog.skipPlaceCheck"
            item CBox 38125 at=10,36,150,12 label="Command" hook=41005 access="symbologyDialog.postPlaceMode"
            item Text 36718 at=10,52,200,12 label="Keyin: " hook=41002 access="symbologyDialog.postPlaceText"
            item PBtn 34498 at=216,52,80,12 states="Wait chain...|Reset chain..." command=0x03102700
            item Togl 35671 at=10,68,160,12 label="Also on reset" hook=41002 access="symbologyDialog.postPlaceOnReset"
            item Togl 35672 at=10,92,120,12 label="Reset command" hook=41002 access="symbologyDialog.resetToggle"
            item CBox 38127 at=10,108,150,12 label="Command" hook=41005 access="symbologyDialog.resetMode"
            item Text 36719 at=10,124,200,12 label="Keyin: " hook=41002 access="symbologyDialog.resetText"
        end
    item MLTx 40401 at=5,206,240,30 lines=2 hook=41002
    item PBtn 34001 at=250,212,60,14 label="Close" action=Cancel
    item MLTx 40430 at=5,242,310,44 lines=4
end
dialog 48 title="Dimension Options" size=320,290 attributes=0x8
    item TPgL 42308 at=5,5,310,200 hook=41082
        page 423081 label="General"
            item Togl 35013 at=10,36,60,12 label="Level" hook=41002
            item CBox 38007 at=80,36,120,12 hook=41005
            item Togl 35010 at=10,52,60,12 label="Colour" hook=41002
            item CBox 38008 at=80,52,120,12 hook=41005
            item Togl 35012 at=10,68,60,12 label="Style" hook=41002
            item CBox 38010 at=80,68,120,12 hook=41005
            item Togl 35011 at=10,84,60,12 label="Weight" hook=41002
            item CBox 38009 at=80,84,120,12 hook=41005
            item Togl 35245 at=10,100,60,12 label="Dim style" hook=41002
            item CBox 38013 at=80,100,120,12 hook=41005
            item Togl 35346 at=206,100,40,12 label="Range" hook=41002
            item Text 36656 at=80,116,120,12 label="Dim styles" hook=41002
            item PBtn 34152 at=206,116,40,12 label="..."
            item Togl 35246 at=10,132,60,12 label="Text style" hook=41002
            item CBox 38012 at=80,132,120,12 hook=41005
            item Togl 35344 at=206,132,40,12 label="Range" hook=41002
            item Text 36654 at=80,148,120,12 label="Text styles" hook=41002
            item PBtn 34151 at=206,148,40,12 label="..."
            item Togl 35247 at=10,164,60,12 label="Stack offset" hook=41002
            item Text 36283 at=80,164,60,12 hook=41002
            item Text 36410 at=10,180,240,12 label="Placement key-in" hook=41002
        end
        page 423084 label="Extension Lines"
            item Togl 35222 at=10,20,80,12 label="Extension lines" hook=41002
            item Optn 37180 at=100,20,100,12 options="Not required|Required" hook=41002
            item Togl 35223 at=10,36,80,12 label="Offset" hook=41002
            item Text 36284 at=100,36,60,12 hook=41002
            item Togl 35224 at=10,52,80,12 label="Extension" hook=41002
            item Text 36285 at=100,52,60,12 hook=41002
            item Togl 35249 at=10,68,80,12 label="Style" hook=41002
            item CBox 38021 at=100,68,120,12 hook=41005
            item Togl 35250 at=10,84,80,12 label="Colour" hook=41002
            item CBox 38019 at=100,84,120,12 hook=41005
            item Togl 35251 at=10,100,80,12 label="Weight" hook=41002
            item CBox 38020 at=100,100,120,12 hook=41005
        end
        page 423085 label="Terminators"
            item Togl 35252 at=10,20,80,12 label="Orientation" hook=41002
            item Optn 37027 at=100,20,100,12 options="Automatic|Inside|Outside|Reversed" hook=41002
            item Togl 35253 at=10,36,80,12 label="Arrow head" hook=41002
            item Optn 37028 at=100,36,100,12 options="Open|Closed|Filled" hook=41002
            item Togl 35302 at=10,52,80,12 label="Width" hook=41002
            item Text 36289 at=100,52,60,12 hook=41002
            item Togl 35303 at=10,68,80,12 label="Height" hook=41002
            item Text 36290 at=100,68,60,12 hook=41002
            item Togl 35234 at=10,84,80,12 label="Minimum leader" hook=41002
            item Text 36291 at=100,84,60,12 hook=41002
            item CBox 38022 at=170,52,60,12 hook=41005
            item CBox 38023 at=170,68,60,12 hook=41005
            item CBox 38024 at=170,84,60,12 hook=41005
            item Optn 37181 at=10,100,60,12 options="Default|Symbol|Cell" hook=41002
            item Text 36670 at=80,100,40,12 hook=41002
            item Text 36671 at=124,100,40,12 hook=41002
            item Text 36672 at=168,100,80,12 hook=41002
            item Optn 37182 at=10,116,60,12 options="Default|Symbol|Cell" hook=41002
            item Text 36673 at=80,116,40,12 hook=41002
            item Text 36674 at=124,116,40,12 hook=41002
            item Text 36675 at=168,116,80,12 hook=41002
            item Optn 37183 at=10,132,60,12 options="Default|Symbol|Cell" hook=41002
            item Text 36676 at=80,132,40,12 hook=41002
            item Text 36677 at=124,132,40,12 hook=41002
            item Text 36678 at=168,132,80,12 hook=41002
            item Optn 37184 at=10,148,60,12 options="Default|Symbol|Cell" hook=41002
            item Text 36679 at=80,148,40,12 hook=41002
            item Text 36680 at=124,148,40,12 hook=41002
            item Text 36681 at=168,148,80,12 hook=41002
            item Optn 37185 at=10,164,60,12 options="Default|Symbol|Cell" hook=41002
            item Text 36682 at=80,164,40,12 hook=41002
            item Text 36683 at=124,164,40,12 hook=41002
            item Text 36684 at=168,164,80,12 hook=41002
            item Togl 35390 at=10,180,160,12 label="Scale terminator cells uniformly" hook=41002
        end
        page 423086 label="Text"
            item Togl 35235 at=10,20,70,12 label="Orientation" hook=41002
            item Optn 37031 at=84,20,90,12 options="Inline|Horizontal|Above" hook=41002
            item Optn 37112 at=180,20,90,12 options="Automatic|Manual" hook=41002
            item Togl 35254 at=10,36,70,12 label="Justification" hook=41002 access="symbologyDialog.dimJustificationToggle"
            item Optn 37032 at=84,36,90,12 options="Left|Centre|Right" hook=41002
            item Togl 35255 at=10,52,70,12 label="Frame" hook=41002
            item Optn 37033 at=84,52,90,12 options="None|Box|Capsule" hook=41002
            item Togl 35230 at=10,68,70,12 label="Left margin" hook=41002
            item Text 36381 at=84,68,60,12 hook=41002
            item Togl 35232 at=150,68,70,12 label="Lower margin" hook=41002
            item Text 36382 at=224,68,60,12 hook=41002
            item Togl 35236 at=10,84,70,12 label="Font" hook=41002 access="symbologyDialog.dimFontToggle"
            item CBox 38017 at=84,84,120,12 hook=41005
            item Togl 35345 at=210,84,40,12 label="Range" hook=41002
            item Text 36655 at=84,100,120,12 label="Fonts" hook=41002
            item Togl 35239 at=10,116,70,12 label="Height" hook=41002
            item Text 36296 at=84,116,60,12 hook=41002
            item Togl 35238 at=150,116,70,12 label="Width" hook=41002
            item Text 36297 at=224,116,60,12 hook=41002
            item Gnrc 40660 at=288,116,12,12 hook=41002
            item Togl 35274 at=10,132,90,12 label="Width range" hook=41002
            item Text 36308 at=104,132,120,12 hook=41002
            item Togl 35275 at=10,148,90,12 label="Height range" hook=41002
            item Text 36309 at=104,148,120,12 hook=41002
            item Togl 35248 at=10,164,70,12 label="Colour" hook=41002
            item CBox 38025 at=84,164,60,12 hook=41005
            item Togl 35233 at=150,164,70,12 label="Weight" hook=41002
            item CBox 38026 at=224,164,60,12 hook=41005
            item Optn 37193 at=10,180,120,12 options="Style annotation scale|Override" hook=41002
            item Text 36685 at=140,180,60,12 hook=41002
        end
        page 423082 label="Properties"
            item MLTx 40429 at=10,20,280,40 lines=3 hook=41002
        end
        page 423087 label="Ranges"
            item Togl 35122 at=10,20,120,12 label="Level range" hook=41002 access="symbologyDialog.levelRangeToggle"
            item Togl 35123 at=10,36,120,12 label="Colour range" hook=41002 access="symbologyDialog.colourRangeToggle"
            item Togl 35124 at=10,52,120,12 label="Weight range" hook=41002 access="symbologyDialog.weightRangeToggle"
            item Togl 35125 at=10,68,120,12 label="Style range" hook=41002 access="symbologyDialog.lineStyleRangeToggle"
            item Text 36262 at=140,20,120,12 label="Levels" hook=41002 access="symbologyDialog.levelRange"
            item Text 36263 at=140,36,120,12 label="Colours" hook=41002 access="symbologyDialog.colourRange"
            item Text 36264 at=140,52,120,12 label="Weights" hook=41002 access="symbologyDialog.weightRange"
            item Text 36265 at=140,68,120,12 label="Styles" hook=41002 access="symbologyDialog.lineStyleRange"
            item PBtn 34060 at=264,20,12,12 label="..." command=0x03101100
            item PBtn 34061 at=264,36,12,12 label="..." command=0x03101200
            item PBtn 34062 at=264,52,12,12 label="..." command=0x03101300
            item PBtn 34063 at=264,68,12,12 label="..." command=0x03101400
        end
        page 423088 label="Commands"
            item Togl 35663 at=10,20,120,12 label="Wait command" hook=41002 access="symbologyDialog.postPlaceToggle"
            item CBox 38126 at=140,20,150,12 label="Wait for" hook=41005 access="symbologyDialog.skipPlaceCheck"
            item CBox 38125 at=10,36,150,12 label="Command" hook=41005 access="symbologyDialog.postPlaceMode"
            item Text 36718 at=10,52,200,12 label="Keyin: " hook=41002 access="symbologyDialog.postPlaceText"
            item PBtn 34498 at=216,52,80,12 states="Wait chain...|Reset chain..." command=0x03102700
            item Togl 35671 at=10,68,160,12 label="Also on reset" hook=41002 access="symbologyDialog.postPlaceOnReset"
            item Togl 35672 at=10,92,120,12 label="Reset command" hook=41002 access="symbologyDialog.resetToggle"
            item CBox 38127 at=10,108,150,12 label="Command" hook=41005 access="symbologyDialog.resetMode"
            item Text 36719 at=10,124,200,12 label="Keyin: " hook=41002 access="symbologyDialog.resetText"
        end
    item MLTx 40401 at=5,206,240,30 lines=2 hook=41002
    item PBtn 34001 at=250,212,60,14 label="Close" action=Cancel
    item MLTx 40430 at=5,242,310,44 lines=4
end

# The text style's components (window 15) and the sort dialog (52).
dialog 15 title="Components of Text Style" size=240,120 attributes=0x8
    item MLTx 40431 at=6,6,228,90 lines=6
end
dialog 52 title="Sort" size=200,90
    item Optn 37140 at=6,6,188,12 label="Sort by" options="Name|Description|Type" access="gSettings.dialog.fte.sort.iSortMethod"
    item Togl 35140 at=6,24,188,12 label="Selected groups only" access="gSettings.dialog.fte.sort.iSelectedOnly"
    item PBtn 34011 at=6,66,60,14 label="OK" action=OK
    item PBtn 34012 at=134,66,60,14 label="Cancel" action=Cancel
end

