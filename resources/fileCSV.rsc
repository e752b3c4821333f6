# The CSV export's options dialog. Its items are bound to the export
# section of the settings record by access strings. (The column dialog 110
# is with the import dialogs, fileImport.rsc.)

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
