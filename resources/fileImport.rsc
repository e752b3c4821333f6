# The import dialogs and the version dialog of the dictionary export. Their
# items are bound to the import section of the settings record by access
# strings; the hooks (41290 the preview dialog, 41026 the CSV items, 41070
# the list boxes, 41043 the database items, 41280 the DGN-library and
# keyword items) act on them by item id.
#
# 111: the CSV import's preview. The field names in the preview's first row
# are edited by the combo box 38120, the widths in its second row (fixed
# width) by the text items 36549 + column; the width spin boxes 38670 (one
# per column) show only for fixed-width files. "Import" runs the preview
# key-in, which closes the dialog; OK alone does not.
dialog 111 title="Preview of file" size=762,288 hook=41290 attributes=0x8
    item Labl 0 at=6,6,60,12 label="Separator:"
    item CBox 38046 at=70,6,110,12 hook=41026 access="gSettings.dialog.importDialog.cSeparatorA"
    item Labl 0 at=190,6,60,12 label="Qualifier:"
    item CBox 38047 at=254,6,80,12 hook=41026 access="gSettings.dialog.importDialog.cTextQualifierA"
    item Labl 0 at=344,6,60,12 label="Comment:"
    item CBox 38048 at=408,6,80,12 hook=41026 access="gSettings.dialog.importDialog.cCommentSymbolsA"
    item Labl 0 at=498,6,70,12 label="Skip characters:"
    item Text 38049 at=572,6,60,12 hook=41026 access="gSettings.dialog.importDialog.cSkipCharsA"
    item Labl 0 at=6,24,60,12 label="Skip lines:"
    item Spin 38050 at=70,24,50,12 hook=41026 access="gSettings.dialog.importDialog.dSkipLines"
    item Labl 0 at=130,24,70,12 label="Preview lines:"
    item Spin 38051 at=204,24,50,12 hook=41026 access="gSettings.dialog.importDialog.dPreviewLines"
    item Labl 0 at=264,24,80,12 label="Wildcard level:"
    item Spin 38052 at=348,24,50,12 hook=41026 access="gSettings.dialog.importDialog.wildcardLevel"
    item Labl 0 at=408,24,60,12 label="Encoding:"
    item CBox 38053 at=472,24,100,12 hook=41026 access="gSettings.dialog.importDialog.cCharEncodingA"
    item Labl 0 at=6,42,60,12 label="Column:"
    item CBox 38120 at=70,42,130,12 hook=41026 access="gSettings.dialog.importDialog.cActiveFieldTypeA"
    item Spin 38670 at=6,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[0]"
    item Spin 38670 at=43,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[1]"
    item Spin 38670 at=80,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[2]"
    item Spin 38670 at=117,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[3]"
    item Spin 38670 at=154,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[4]"
    item Spin 38670 at=191,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[5]"
    item Spin 38670 at=228,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[6]"
    item Spin 38670 at=265,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[7]"
    item Spin 38670 at=302,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[8]"
    item Spin 38670 at=339,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[9]"
    item Spin 38670 at=376,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[10]"
    item Spin 38670 at=413,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[11]"
    item Spin 38670 at=450,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[12]"
    item Spin 38670 at=487,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[13]"
    item Spin 38670 at=524,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[14]"
    item Spin 38670 at=561,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[15]"
    item Spin 38670 at=598,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[16]"
    item Spin 38670 at=635,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[17]"
    item Spin 38670 at=672,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[18]"
    item Spin 38670 at=709,60,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[19]"
    item Spin 38670 at=6,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[20]"
    item Spin 38670 at=43,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[21]"
    item Spin 38670 at=80,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[22]"
    item Spin 38670 at=117,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[23]"
    item Spin 38670 at=154,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[24]"
    item Spin 38670 at=191,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[25]"
    item Spin 38670 at=228,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[26]"
    item Spin 38670 at=265,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[27]"
    item Spin 38670 at=302,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[28]"
    item Spin 38670 at=339,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[29]"
    item Spin 38670 at=376,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[30]"
    item Spin 38670 at=413,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[31]"
    item Spin 38670 at=450,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[32]"
    item Spin 38670 at=487,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[33]"
    item Spin 38670 at=524,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[34]"
    item Spin 38670 at=561,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[35]"
    item Spin 38670 at=598,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[36]"
    item Spin 38670 at=635,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[37]"
    item Spin 38670 at=672,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[38]"
    item Spin 38670 at=709,74,35,12 hook=41026 hidden access="gSettings.dialog.importDialog.iColWidthsA[39]"
    item Text 36549 at=700,6,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[0]"
    item Text 36550 at=700,7,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[1]"
    item Text 36551 at=700,8,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[2]"
    item Text 36552 at=700,9,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[3]"
    item Text 36553 at=700,10,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[4]"
    item Text 36554 at=700,11,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[5]"
    item Text 36555 at=700,12,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[6]"
    item Text 36556 at=700,13,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[7]"
    item Text 36557 at=700,14,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[8]"
    item Text 36558 at=700,15,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[9]"
    item Text 36559 at=700,16,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[10]"
    item Text 36560 at=700,17,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[11]"
    item Text 36561 at=700,18,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[12]"
    item Text 36562 at=700,19,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[13]"
    item Text 36563 at=700,20,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[14]"
    item Text 36564 at=700,21,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[15]"
    item Text 36565 at=700,22,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[16]"
    item Text 36566 at=700,23,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[17]"
    item Text 36567 at=700,24,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[18]"
    item Text 36568 at=700,25,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[19]"
    item Text 36569 at=700,26,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[20]"
    item Text 36570 at=700,27,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[21]"
    item Text 36571 at=700,28,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[22]"
    item Text 36572 at=700,29,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[23]"
    item Text 36573 at=700,30,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[24]"
    item Text 36574 at=700,31,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[25]"
    item Text 36575 at=700,32,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[26]"
    item Text 36576 at=700,33,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[27]"
    item Text 36577 at=700,34,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[28]"
    item Text 36578 at=700,35,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[29]"
    item Text 36579 at=700,36,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[30]"
    item Text 36580 at=700,37,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[31]"
    item Text 36581 at=700,38,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[32]"
    item Text 36582 at=700,39,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[33]"
    item Text 36583 at=700,40,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[34]"
    item Text 36584 at=700,41,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[35]"
    item Text 36585 at=700,42,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[36]"
    item Text 36586 at=700,43,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[37]"
    item Text 36587 at=700,44,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[38]"
    item Text 36588 at=700,45,1,1 hook=41026 access="gSettings.dialog.importDialog.iColWidthsA[39]"
    item LBox 36808 at=6,90,738,84 hook=41070 rows=10 columns=8
    item PBtn 34051 at=6,252,70,14 label="Import" action=OK command=0x030F0804
    item PBtn -4 at=624,252,60,14 label="Cancel" action=Cancel
end

# 110: the columns of the CSV export - how many (at most 40) and, one row
# each in the list 36830, the field of each column, chosen in the combo box
# 38120.
dialog 110 title="Export CSV Columns" size=300,330
    item Labl 38650 at=6,6,110,12 label="Number of columns:"
    item Spin 38652 at=120,6,50,12 hook=41043 access="gSettings.dialog.importDialog.dNumColumns"
    item CBox 38120 at=180,6,110,12 hook=41026 access="gSettings.dialog.importDialog.cActiveFieldTypeA"
    item LBox 36830 at=6,24,284,260 hook=41070 rows=20 columns=1
    item PBtn 38660 at=6,300,60,14 label="OK" action=OK
    item PBtn 38661 at=80,300,60,14 label="Cancel" action=Cancel
end

# 112: the database (ODBC) import - the data source, the table, the where
# clause and up to 17 column rows (a column of the table, the field it
# fills), of which the first "number of columns" show.
dialog 112 title="Import Database Table" size=360,330
    item Labl 0 at=6,6,80,12 label="Data source:"
    item CBox 38034 at=90,6,200,12 hook=41043 access="gSettings.dialog.importDialog.cDatabaseNameA"
    item Labl 0 at=6,22,80,12 label="Table:"
    item CBox 38035 at=90,22,200,12 hook=41043 access="gSettings.dialog.importDialog.cTableNameA"
    item Labl 0 at=6,38,80,12 label="Where:"
    item Text 38038 at=90,38,260,12 access="gSettings.dialog.importDialog.cWhereClauseA"
    item Labl 0 at=6,54,80,12 label="Columns:"
    item Spin 38652 at=90,54,50,12 hook=41026 access="gSettings.dialog.importDialog.dNumColumns"
    item CBox 38036 at=6,70,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[0]"
    item CBox 38037 at=180,70,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[0]"
    item CBox 38036 at=6,83,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[1]"
    item CBox 38037 at=180,83,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[1]"
    item CBox 38036 at=6,96,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[2]"
    item CBox 38037 at=180,96,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[2]"
    item CBox 38036 at=6,109,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[3]"
    item CBox 38037 at=180,109,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[3]"
    item CBox 38036 at=6,122,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[4]"
    item CBox 38037 at=180,122,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[4]"
    item CBox 38036 at=6,135,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[5]"
    item CBox 38037 at=180,135,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[5]"
    item CBox 38036 at=6,148,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[6]"
    item CBox 38037 at=180,148,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[6]"
    item CBox 38036 at=6,161,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[7]"
    item CBox 38037 at=180,161,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[7]"
    item CBox 38036 at=6,174,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[8]"
    item CBox 38037 at=180,174,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[8]"
    item CBox 38036 at=6,187,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[9]"
    item CBox 38037 at=180,187,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[9]"
    item CBox 38036 at=6,200,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[10]"
    item CBox 38037 at=180,200,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[10]"
    item CBox 38036 at=6,213,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[11]"
    item CBox 38037 at=180,213,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[11]"
    item CBox 38036 at=6,226,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[12]"
    item CBox 38037 at=180,226,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[12]"
    item CBox 38036 at=6,239,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[13]"
    item CBox 38037 at=180,239,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[13]"
    item CBox 38036 at=6,252,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[14]"
    item CBox 38037 at=180,252,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[14]"
    item CBox 38036 at=6,265,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[15]"
    item CBox 38037 at=180,265,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[15]"
    item CBox 38036 at=6,278,160,12 hook=41043 access="gSettings.dialog.importDialog.iColumnIndexA[16]"
    item CBox 38037 at=180,278,160,12 hook=41043 access="gSettings.dialog.importDialog.iFieldTypesA[16]"
    item PBtn 38039 at=6,306,60,14 label="OK" action=OK
    item PBtn 38040 at=80,306,60,14 label="Cancel" action=Cancel
end

# 113: the GDM rules import's options - the separator and qualifier, and
# the format file (".hdr") that names the columns, enabled with its switch.
dialog 113 title="GDM Import Options" size=320,110
    item Labl 0 at=6,6,70,12 label="Separator:"
    item CBox 38046 at=80,6,110,12 hook=41026 access="gSettings.dialog.importDialog.cSeparatorA"
    item Labl 0 at=6,22,70,12 label="Qualifier:"
    item CBox 38047 at=80,22,110,12 hook=41026 access="gSettings.dialog.importDialog.cTextQualifierA"
    item Togl 35690 at=6,40,200,12 label="Use a format file" hook=41026 access="gSettings.dialog.importDialog.iHaveSisterFile"
    item Text 36313 at=6,56,230,12 hook=41026 access="gSettings.dialog.importDialog.cFormatFileA"
    item PBtn 34080 at=242,56,60,14 label="Browse..." hook=41026
    item PBtn 38041 at=6,86,60,14 label="OK" action=OK
    item PBtn 38042 at=80,86,60,14 label="Cancel" action=Cancel
end

# 115: the DGN-library import's options - levels, text and dimension
# styles; the level options follow "Import levels", the keyword button both
# switches.
dialog 115 title="DGN Library Import" size=320,190
    item Togl 35685 at=6,6,200,12 label="Import levels" hook=41280 access="gSettings.dialog.importDialog.dgnlib.biImportLevels"
    item Togl 35686 at=18,20,200,12 label="Guess feature types" hook=41280 access="gSettings.dialog.importDialog.biGuessFeatureType"
    item PBtn 34509 at=220,20,90,14 label="Keywords..." hook=41280
    item Labl 0 at=18,38,90,12 label="Feature type:"
    item CBox 38140 at=110,38,120,12 hook=41280 access="gSettings.dialog.importDialog.dgnlib.iDefaultFeatureType"
    item Labl 0 at=18,54,90,12 label="Feature names:"
    item CBox 38141 at=110,54,120,12 hook=41280 access="gSettings.dialog.importDialog.dgnlib.iDefaultFeatureName"
    item Togl 35680 at=18,70,200,12 label="Colour by level" hook=41280 access="gSettings.dialog.importDialog.dgnlib.biByLevelColour"
    item Togl 35681 at=18,84,200,12 label="Style by level" hook=41280 access="gSettings.dialog.importDialog.dgnlib.biByLevelStyle"
    item Togl 35682 at=18,98,200,12 label="Weight by level" hook=41280 access="gSettings.dialog.importDialog.dgnlib.biByLevelWeight"
    item Togl 35683 at=6,116,200,12 label="Import text styles" hook=41280 access="gSettings.dialog.importDialog.dgnlib.biImportTextStyles"
    item Togl 35684 at=6,130,200,12 label="Import dimension styles" hook=41280 access="gSettings.dialog.importDialog.dgnlib.biImportDimensionStyles"
    item PBtn 38043 at=6,166,60,14 label="OK" action=OK
    item PBtn 38044 at=80,166,60,14 label="Cancel" action=Cancel
end

# 116: the keywords that guess a level's feature type from its name, one
# list per type with its switch; the button beside a list edits it.
dialog 116 title="Feature Type Keywords" size=360,170
    item Togl 35700 at=6,6,80,12 label="Cell" hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.biCell"
    item Text 36770 at=90,6,200,12 hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.strings.cCellA"
    item PBtn 34510 at=296,6,50,14 label="Edit..." hook=41280
    item Togl 35701 at=6,22,80,12 label="Linear" hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.biLinear"
    item Text 36771 at=90,22,200,12 hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.strings.cLinearA"
    item PBtn 34511 at=296,22,50,14 label="Edit..." hook=41280
    item Togl 35702 at=6,38,80,12 label="Text" hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.biText"
    item Text 36772 at=90,38,200,12 hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.strings.cTextA"
    item PBtn 34512 at=296,38,50,14 label="Edit..." hook=41280
    item Togl 35703 at=6,54,80,12 label="Dimension" hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.biDim"
    item Text 36773 at=90,54,200,12 hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.strings.cDimA"
    item PBtn 34513 at=296,54,50,14 label="Edit..." hook=41280
    item Togl 35704 at=6,70,80,12 label="Hatch" hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.biHatch"
    item Text 36774 at=90,70,200,12 hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.strings.cHatchA"
    item PBtn 34514 at=296,70,50,14 label="Edit..." hook=41280
    item Togl 35705 at=6,86,80,12 label="Note" hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.biNote"
    item Text 36776 at=90,86,200,12 hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.strings.cNoteA"
    item PBtn 34516 at=296,86,50,14 label="Edit..." hook=41280
    item Togl 35706 at=6,102,80,12 label="3D object" hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.bi3DObject"
    item Text 36777 at=90,102,200,12 hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.strings.c3DObjectA"
    item PBtn 34517 at=296,102,50,14 label="Edit..." hook=41280
    item Togl 35707 at=6,118,80,12 label="Any type" hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.biAnyType"
    item Text 36778 at=90,118,200,12 hook=41280 access="gSettings.dialog.importDialog.guessFeatureType.strings.cAnyTypeA"
    item PBtn 34518 at=296,118,50,14 label="Edit..." hook=41280
    item PBtn 38045 at=6,146,60,14 label="OK" action=OK
    item PBtn 38055 at=80,146,60,14 label="Cancel" action=Cancel
end

# 60: the version of a feature table being saved.
dialog 60 title="Feature Table Version" size=300,130
    item Labl 0 at=6,6,60,12 label="Table:"
    item Text 38060 at=70,6,220,12 access="gSettings.dialog.ftm.selected.cShortNameA"
    item Labl 0 at=6,22,60,12 label="Description:"
    item Text 38061 at=70,22,220,12 access="gSettings.dialog.ftm.selected.cDescrA"
    item Labl 0 at=6,38,60,12 label="Modified:"
    item Text 38062 at=70,38,220,12 access="gSettings.dialog.ftm.selected.cModifiedA"
    item Labl 0 at=6,56,60,12 label="Version:"
    item Spin 38063 at=70,56,50,12 access="gSettings.dialog.ftm.selected.iMajorVersion"
    item Spin 38064 at=130,56,50,12 access="gSettings.dialog.ftm.selected.iMinorVersion"
    item PBtn 38065 at=6,106,60,14 label="OK" action=OK
    item PBtn 38066 at=80,106,60,14 label="Cancel" action=Cancel
end
