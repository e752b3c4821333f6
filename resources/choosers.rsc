# The shell's modal choosers. Each passes its input and output through the
# chooser state of the shared dialog functions (dialog_getChooserState).
# The level, colour, weight and style lists have the tools' picker hooks
# (41074 to 41077) and the feature-table list the table selector's hook
# (41205), which fill them and store the choice; the other items'
# hooks come with the dialogs' own subsystems. OK and Cancel end the modal
# run.

# ---- 33: level map ----
dialog 33 title="Level Map" size=320,240
    item MLTx 42221 at=6,6,308,24 lines=2
    item LBox 42220 at=6,36,308,160 rows=12 columns=2 hook=41033
    item PBtn 42222 at=6,202,60,14 label="All"
    item PBtn 42223 at=72,202,60,14 label="None"
    item Sepr 0 at=6,220,308,2
    item PBtn 42224 at=186,224,60,14 label="OK" action=OK
    item PBtn 42225 at=254,224,60,14 label="Cancel" action=Cancel
end

# ---- 49: cell selector ----
# The cell-settings prompt: the cell library (38033, browse 39105), the
# filter text (36311, cleared by 39145), the library's cells (36809: name,
# description) with the picture of the chosen cell (40663), its description
# (36312), the true-scale toggle, the apply-drawing-scale toggles (35311 and
# 59005), the X, Y, Z scales and their lock (40667). Hooks: 41271 the
# dialog, 41039 the items, 41040 the picture, 41002 the lock.
dialog 49 title="Select Cell" size=360,276 hook=41271
    item CBox 38033 at=70,6,230,12 label="Library:" hook=41039 access="gSettings.dialog.conform.chooseCell.cCellLibraryA"
    item PBtn 39105 at=306,6,48,14 label="Browse..." hook=41039
    item Text 36311 at=70,24,200,12 label="Filter:" hook=41039 access="gSettings.dialog.conform.chooseCell.stringFilter.cStringFilterA"
    item PBtn 39145 at=276,24,14,12 label="X" hook=41039
    item LBox 36809 at=6,42,200,150 rows=10 columns=2 hook=41039
    item Gnrc 40663 at=212,42,142,150 hook=41040
    item Text 36312 at=70,198,284,12 label="Description:" hook=41039 access="gSettings.dialog.conform.chooseCell.cCellDescrA"
    item Togl 49008 at=6,214,100,12 label="True scale" hook=41039 access="gSettings.dialog.conform.chooseCell.iTrueScale"
    item Togl 35311 at=112,214,120,12 label="Apply drawing scale" hook=41039 access="gSettings.dialog.conform.chooseCell.iApplyDrawingScale"
    item Togl 59005 at=238,214,116,12 label="Scale by drawing" hook=41039 access="gSettings.dialog.conform.chooseCell.iApplyDrawingScale" hidden
    item Text 36600 at=20,232,60,12 label="X" hook=41039 access="gSettings.dialog.conform.chooseCell.scaleS.x"
    item Text 36603 at=100,232,60,12 label="Y" hook=41039 access="gSettings.dialog.conform.chooseCell.scaleS.y"
    item Text 36604 at=180,232,60,12 label="Z" hook=41039 access="gSettings.dialog.conform.chooseCell.scaleS.z"
    item Gnrc 40667 at=246,232,12,12 label="Lock" hook=41002
    item Sepr 0 at=6,250,348,2
    item PBtn 49013 at=226,256,60,14 label="OK" action=OK
    item PBtn 49014 at=294,256,60,14 label="Cancel" action=Cancel
end

# ---- 66: text input ----
# The text (combo box 38053: the earlier entries that match, "-" and the
# templates), the templates it must match (36406, 36652) with the button that
# explains them (34140, key-in 0x09020100) and the wildcard note (36420), the
# element (40671 in 40354) and the caller's message (40427). Hooks: 41069 the
# dialog, 41062 the text (OK only while it matches), 41103 the element,
# 41256 the message.
dialog 66 title="Enter Text" size=328,176 hook=41069
    item CBox 38053 at=6,6,316,12 hook=41062
    item Labl 36406 at=6,24,70,12 label="Must match:"
    item Labl 36652 at=80,24,242,12
    item Labl 36420 at=6,40,250,12 label="Wildcards are allowed in the templates."
    item PBtn 34140 at=262,38,60,14 label="Templates" command=0x09020100
    item GBox 40354 at=6,56,120,80 label="Element"
    item Gnrc 40671 at=12,68,108,62 hook=41103
    item MLTx 40427 at=132,56,190,80 lines=6 hook=41256
    item PBtn -3 at=194,156,60,14 label="OK" action=OK
    item PBtn -4 at=262,156,60,14 label="Cancel" action=Cancel
end

# ---- 71: level names ----
dialog 71 title="Select Levels" size=320,260
    item Text 71001 at=6,6,308,12
    item LBox 36818 at=6,24,308,180 rows=14 columns=3 hook=41074
    item PBtn 71002 at=6,210,60,14 label="All"
    item PBtn 71003 at=72,210,60,14 label="None"
    item PBtn 71004 at=138,210,60,14 label="Invert"
    item Sepr 0 at=6,228,308,2
    item PBtn 71005 at=186,238,60,14 label="OK" action=OK
    item PBtn 71006 at=254,238,60,14 label="Cancel" action=Cancel
end

# ---- 72: colour ranges ----
dialog 72 title="Select Colours" size=300,240
    item Text 72001 at=6,6,288,12
    item LBox 36819 at=6,24,288,170 rows=12 columns=2 hook=41075
    item Sepr 0 at=6,200,288,2
    item PBtn 72002 at=166,220,60,14 label="OK" action=OK
    item PBtn 72003 at=234,220,60,14 label="Cancel" action=Cancel
end

# ---- 73: line style ranges ----
dialog 73 title="Select Line Styles" size=300,240
    item Text 73001 at=6,6,288,12
    item LBox 36821 at=6,24,288,170 rows=12 columns=2 hook=41077
    item Sepr 0 at=6,200,288,2
    item PBtn 73002 at=166,220,60,14 label="OK" action=OK
    item PBtn 73003 at=234,220,60,14 label="Cancel" action=Cancel
end

# ---- 74: weight ranges ----
dialog 74 title="Select Weights" size=300,240
    item Text 74001 at=6,6,288,12
    item LBox 36820 at=6,24,288,170 rows=12 columns=2 hook=41076
    item Sepr 0 at=6,200,288,2
    item PBtn 74002 at=166,220,60,14 label="OK" action=OK
    item PBtn 74003 at=234,220,60,14 label="Cancel" action=Cancel
end

# ---- 78: feature tables ----
dialog 78 title="Select Feature Tables" size=320,240
    item LBox 36810 at=6,6,308,190 rows=14 columns=1 hook=41205
    item PBtn 78002 at=6,202,60,14 label="All"
    item PBtn 78003 at=72,202,60,14 label="None"
    item Sepr 0 at=6,220,308,2
    item PBtn 78004 at=186,224,60,14 label="OK" action=OK
    item PBtn 78005 at=254,224,60,14 label="Cancel" action=Cancel
end
