# The CSV export's dialogs. Their items are bound to the import and export
# sections of the settings record by access strings.
#
# 110: the export's columns - how many (at most 40) and the field code of
# each column. The column list 36830 and the spin box 38652 are the items
# the import dialogs' hooks act on; until those hooks are attached each
# column's field code is a number in a text item of its own.
dialog 110 title="Export CSV Columns" size=300,330
    item Labl 38650 at=6,6,110,12 label="Number of columns:"
    item Spin 38652 at=120,6,50,12 access="gSettings.dialog.importDialog.dNumColumns"
    item LBox 36830 at=6,24,130,260 rows=20 columns=1
    item Text 38700 at=150,24,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[0]"
    item Text 38701 at=150,37,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[1]"
    item Text 38702 at=150,50,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[2]"
    item Text 38703 at=150,63,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[3]"
    item Text 38704 at=150,76,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[4]"
    item Text 38705 at=150,89,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[5]"
    item Text 38706 at=150,102,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[6]"
    item Text 38707 at=150,115,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[7]"
    item Text 38708 at=150,128,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[8]"
    item Text 38709 at=150,141,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[9]"
    item Text 38710 at=150,154,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[10]"
    item Text 38711 at=150,167,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[11]"
    item Text 38712 at=150,180,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[12]"
    item Text 38713 at=150,193,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[13]"
    item Text 38714 at=150,206,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[14]"
    item Text 38715 at=150,219,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[15]"
    item Text 38716 at=150,232,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[16]"
    item Text 38717 at=150,245,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[17]"
    item Text 38718 at=150,258,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[18]"
    item Text 38719 at=150,271,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[19]"
    item Text 38720 at=225,24,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[20]"
    item Text 38721 at=225,37,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[21]"
    item Text 38722 at=225,50,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[22]"
    item Text 38723 at=225,63,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[23]"
    item Text 38724 at=225,76,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[24]"
    item Text 38725 at=225,89,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[25]"
    item Text 38726 at=225,102,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[26]"
    item Text 38727 at=225,115,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[27]"
    item Text 38728 at=225,128,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[28]"
    item Text 38729 at=225,141,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[29]"
    item Text 38730 at=225,154,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[30]"
    item Text 38731 at=225,167,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[31]"
    item Text 38732 at=225,180,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[32]"
    item Text 38733 at=225,193,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[33]"
    item Text 38734 at=225,206,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[34]"
    item Text 38735 at=225,219,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[35]"
    item Text 38736 at=225,232,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[36]"
    item Text 38737 at=225,245,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[37]"
    item Text 38738 at=225,258,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[38]"
    item Text 38739 at=225,271,70,12 access="gSettings.dialog.importDialog.iFieldTypesA[39]"
    item PBtn 38660 at=6,300,60,14 label="OK" action=OK
    item PBtn 38661 at=80,300,60,14 label="Cancel" action=Cancel
end

# 114: the options of the CSV export and of the feature-table manager's
# HTML export: the ten export switches and the separator setting.
dialog 114 title="Export Options" size=240,230
    item Togl 38670 at=6,6,220,12 label="Full feature names" access="gSettings.dialog.exportDialog.iFullNames"
    item Togl 38671 at=6,20,220,12 label="Table names" access="gSettings.dialog.exportDialog.iTableName"
    item Togl 38672 at=6,34,220,12 label="Groups" access="gSettings.dialog.exportDialog.iGroups"
    item Togl 38673 at=6,48,220,12 label="Ranges" access="gSettings.dialog.exportDialog.iRanges"
    item Togl 38674 at=6,62,220,12 label="ByLevel values" access="gSettings.dialog.exportDialog.iByLevelValues"
    item Togl 38675 at=6,76,220,12 label="Features hidden in drafting" access="gSettings.dialog.exportDialog.iHiddenInDraft"
    item Togl 38676 at=6,90,220,12 label="Features hidden everywhere" access="gSettings.dialog.exportDialog.iHiddenInAll"
    item Togl 38677 at=6,104,220,12 label="Excel format" access="gSettings.dialog.exportDialog.iExcelFormat"
    item Togl 38678 at=6,118,220,12 label="Open the file when written" access="gSettings.dialog.exportDialog.iOpenFile"
    item Togl 38679 at=6,132,220,12 label="Merge the style sheet (HTML)" access="gSettings.dialog.exportDialog.iHTMLMergeCSS"
    item Labl 38680 at=6,152,70,12 label="Separator:"
    item Text 38681 at=80,152,140,12 access="gSettings.dialog.importDialog.cSeparatorA"
    item PBtn 38682 at=6,200,60,14 label="OK" action=OK
    item PBtn 38683 at=80,200,60,14 label="Cancel" action=Cancel
end
