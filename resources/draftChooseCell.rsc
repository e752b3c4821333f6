# The cell chooser (dialog 100, hooks 41071 dialog, 41050 items, 41051
# pictures and preview pane, 41072 filter options, 41250 sash): the library
# row, the string-filter row, the list of cells beside the preview pane
# (list mode) or the grid of pictures made at run time from item list 56001
# with the scroll bar of item list 56002 (preview mode). The hooks lay the
# items out by the window's size. Combo 38056 keeps its list in the
# settings resource file (string list resource 12).
dialog 100 title="Select Cell" size=420,240 hook=41071 attributes=0x8
    item CBox 38043 at=78,6,180,12 label="Cell Library:" hook=41050 access="gSettings.dialog.draft.chooseCell.cCellLibraryA"
    item PBtn 34402 at=262,6,24,12 label="..." hook=41050 command=0x031d0a04
    item IPop 55002 at=292,6,24,12 hook=41050
    item IPop 55001 at=36,34,24,12 hook=41050
    item PBtn 39145 at=262,33,24,12 label="Filter" hook=41072
    item Text 36383 at=78,35,180,12 hook=41050 access="gSettings.dialog.draft.chooseCell.stringFilter.cStringFilterA"
    item Togl 59000 at=292,33,24,12 label="Apply drawing scale" hook=41050 access="gSettings.dialog.draft.chooseCell.iApplyDrawingScale"
    item LBox 36815 at=6,69,200,140 rows=10 columns=2 hook=41050
    item Sash 54101 at=210,69,4,140 hook=41250
    item GBox 40340 at=222,6,190,156 label="Preview"
    item Gnrc 40664 at=223,7,188,154 hook=41051
    item Labl 36384 at=290,174,130,12 hook=41050 access="gSettings.dialog.draft.chooseCell.cSelectedCellA"
    item Labl 36385 at=290,192,130,12 hook=41050 access="gSettings.dialog.draft.chooseCell.cCellDescrA"
    item PBtn 34403 at=6,220,80,12 label="Clear Cache" hook=41050
    item Text 40552 at=92,220,40,12 label="Size:" hook=41050 access="gSettings.dialog.draft.chooseCell.iUserCellSize"
    item Togl 35801 at=180,220,100,12 label="Show string filter" hook=41050 access="gSettings.dialog.draft.chooseCell.iShowFilter"
    item Togl 35802 at=290,220,100,12 label="Show cell library" hook=41050 access="gSettings.dialog.draft.chooseCell.iShowCellLib"
    item CBox 38056 at=6,236,120,12 hook=41050
end

# The pop-up menus. Their entries stand for fields of the chooser's
# settings: a toggle switches one between 0 and 1 (with a mask, those bits
# of it), an entry with a value gives it that value. The item hook 41050
# hears each change and shows, hides, lays out and draws again.
# Over the list and the pictures: everything a docked chooser hides.
itemlist 31056 title="Cell Selector"
    item MItm 31011 label="~Preview Mode" access="gSettings.dialog.draft.chooseCell.iCellSelectorMode" hook=41050
    item Sepr 0
    item MItm 40161 label="Show Cell ~Library" access="gSettings.dialog.draft.chooseCell.iShowCellLib" hook=41050
    item MItm 40160 label="Show String ~Filter" access="gSettings.dialog.draft.chooseCell.iShowFilter" hook=41050
    item Sepr 0
    item MItm 35803 label="Show Cell ~Names" access="gSettings.dialog.draft.chooseCell.iShowCellName" hook=41050
    item MSub 31057 label="Name ~Placement"
    item MSub 31058 label="Picture ~Size"
    item MSub 31059 label="~Gap"
end
itemlist 31057 title="Name Placement"
    item MItm 40180 label="~Above" access="gSettings.dialog.draft.chooseCell.iCellNameLocationMode" value=0 hook=41050
    item MItm 40181 label="~Centred" access="gSettings.dialog.draft.chooseCell.iCellNameLocationMode" value=1 hook=41050
    item MItm 40182 label="~Below" access="gSettings.dialog.draft.chooseCell.iCellNameLocationMode" value=2 hook=41050
    item Sepr 0
    item MItm 40183 label="~Inside the Picture" access="gSettings.dialog.draft.chooseCell.biCellNameOverPreview" value=1 hook=41050
    item MItm 40184 label="~Outside the Picture" access="gSettings.dialog.draft.chooseCell.biCellNameOverPreview" value=0 hook=41050
end
# Picture sizes and gaps in pixels.
itemlist 31058 title="Picture Size"
    item MItm 31010 label="32 x 32" access="gSettings.dialog.draft.chooseCell.iUserCellSize" value=32 hook=41050
    item MItm 31010 label="48 x 48" access="gSettings.dialog.draft.chooseCell.iUserCellSize" value=48 hook=41050
    item MItm 31010 label="64 x 64" access="gSettings.dialog.draft.chooseCell.iUserCellSize" value=64 hook=41050
    item MItm 31010 label="80 x 80" access="gSettings.dialog.draft.chooseCell.iUserCellSize" value=80 hook=41050
    item MItm 31010 label="96 x 96" access="gSettings.dialog.draft.chooseCell.iUserCellSize" value=96 hook=41050
    item MItm 31010 label="128 x 128" access="gSettings.dialog.draft.chooseCell.iUserCellSize" value=128 hook=41050
end
itemlist 31059 title="Gap"
    item MItm 40553 label="0" access="gSettings.dialog.draft.chooseCell.iUserGapSize" value=0 hook=41050
    item MItm 40553 label="1" access="gSettings.dialog.draft.chooseCell.iUserGapSize" value=1 hook=41050
    item MItm 40553 label="2" access="gSettings.dialog.draft.chooseCell.iUserGapSize" value=2 hook=41050
    item MItm 40553 label="4" access="gSettings.dialog.draft.chooseCell.iUserGapSize" value=4 hook=41050
    item MItm 40553 label="8" access="gSettings.dialog.draft.chooseCell.iUserGapSize" value=8 hook=41050
end
# The string filter's icon: which texts the filter is matched against.
itemlist 55001 title="String Filter"
    item MItm 35804 label="Match Cell ~Names" access="gSettings.dialog.draft.chooseCell.stringFilter.iFilterMode" mask=1 hook=41050
    item MItm 35805 label="Match ~Descriptions" access="gSettings.dialog.draft.chooseCell.stringFilter.iFilterMode" mask=2 hook=41050
end
# The library's icon.
itemlist 55002 title="Cell Library"
    item MItm 34402 label="~Browse..." command=0x031d0a04
    item MItm 34403 label="~Clear Preview Cache" command=0x031d0a0a
    item Sepr 0
    item MItm 35806 label="~Keep Settings per Library" access="gSettings.dialog.draft.chooseCell.iSaveSettingsUnique"
end

# One picture of the grid: its place and size are set when it is loaded.
itemlist 56001 title="Cell Picture"
    item Gnrc 40672 at=0,0,60,60 hook=41051
end

# The grid's scroll bar: placed at the right of the window when loaded.
itemlist 56002 title="Cell Pictures Scroll Bar"
    item SBar 58000 at=0,0,12,100 hook=41051
end

# The scratch window the pictures are drawn in before they are captured.
dialog 95 title="Cell Picture" size=400,400
end
