# The report generator dialog (32): the design-file list, the report name,
# the reporting data source (38005) or report output folder (38006), the
# loaded feature tables and the pages of the run kinds (42450 report, 42451
# tools, 42453 certify, 42454 search and replace). The code sizes the dialog
# and lays its items out. Hooks: 41015 the dialog, 41013 the list box and
# the three combo boxes, 41055 the tab item, 41056 the items of the two
# batch pages. The menu bar takes the pull-down menus 30592 and 30593; the
# list's pop-up menu is 31050.
dialog 32 title="Design Files" size=336,360 hook=41015 attributes=0x8
    item MBar 30403 at=0,0,336,12
    item Labl 0 at=6,16,70,12 label="Feature Tables:"
    item Text 36395 at=78,16,150,12
    item PBtn 39383 at=234,16,16,14 label="Tables"
    item Togl 35087 at=256,16,80,12 label="Override Branding" access="gSettings.dialog.report.biBrandingOverride" hidden
    item LBox 36804 at=6,32,324,104 rows=7 columns=2 hook=41013
    item GBox 40300 at=6,138,324,60 label="Report"
    item PBtn 39056 at=6,120,16,14 label="Add Files" command=0x0316050d
    item PBtn 39057 at=24,120,16,14 label="Add Active Model" command=0x0316050c
    item PBtn 39060 at=42,120,16,14 label="Remove" command=0x03160606
    item PBtn 39061 at=60,120,16,14 label="Levels" command=0x03160604
    item PBtn 39190 at=12,153,16,14 label="Options" command=0x03160605
    item PBtn 39193 at=30,153,16,14 label="Delete Report" command=0x03160400
    item Labl 0 at=50,156,70,12 label="Report Name:"
    item CBox 38004 at=124,156,200,12 access="gSettings.dialog.report.cUserReportNameA" hook=41013
    item Labl 0 at=12,180,70,12 label="Data Source:"
    item CBox 38005 at=84,180,110,12 access="gSettings.dialog.report.cDatabaseNameA" hook=41013
    item CBox 38006 at=200,180,124,12 access="gSettings.dialog.report.cDatabaseNameA" hook=41013
    item TPgL 42321 at=6,189,324,140 hook=41055
        page 42450 label="Report"
            item Togl 35073 at=6,6,150,12 label="All Errors" access="gSettings.dialog.report.iAllErrors"
            item Togl 35074 at=160,6,150,12 label="Error Summary" access="gSettings.dialog.report.iErrorSummary"
            item Togl 35078 at=6,36,150,12 label="Feature Summary" access="gSettings.dialog.report.iFeatureSummary"
            item Togl 35079 at=160,36,150,12 label="Watermarks" access="gSettings.dialog.report.iWaterMarks"
        end
        page 42451 label="Tools"
            item Optn 38075 at=6,6,200,12 access="gSettings.dialog.batchProcess.commands.iCommandType" options="Set Drawing Scale|Delete Drawing Scale|Set Multi-scale|Delete Multi-scale|Brand with Feature Tables|Unbrand|Keyin|Key-in File|VBA Macro" hook=41056
            item PBtn 34116 at=260,30,50,14 label="Browse" command=0x031f0400 hook=41056
            item Text 36390 at=90,33,160,12 label="Drawing Scale:" access="gSettings.dialog.batchProcess.commands.cCommandFileA" hook=41056
            item Togl 35380 at=6,57,200,12 label="Process references" access="gSettings.dialog.batchProcess.commands.iProcessReferenceFiles" hook=41056
            item PBtn 34118 at=6,84,60,14 label="Process" command=0x031f0100 hook=41056
        end
        page 42453 label="Certify"
            item Optn 37094 at=6,6,200,12 options="Certify|Verify" hook=41056
            item PBtn 34117 at=260,42,50,14 label="Browse" hook=41056
            item Text 36393 at=90,45,160,12 label="Cell Library:" hook=41056
            item PBtn 34118 at=138,72,60,14 label="Certify" command=0x03160300 hook=41056
        end
        page 42454 label="Search and Replace"
            item Optn 37090 at=6,6,150,12 label="Search for:" access="gSettings.dialog.batchProcess.commands.iSearchForAction" options="Text|Cells|Bilingual Text|Command File|-|-|Import Bilingual Text" hook=41056
            item Optn 37092 at=160,6,150,12 access="gSettings.dialog.batchProcess.commands.iSearchForMatch" options="All Elements|Like an Element|Like a Feature|This Symbology" hook=41056
            item Optn 37091 at=6,30,150,12 label="Replace with:" access="gSettings.dialog.batchProcess.commands.iReplaceWithAction" options="Text|Cells|Bilingual Text|-|-|-|-|Output to File" hook=41056
            item Optn 37093 at=160,30,150,12 access="gSettings.dialog.batchProcess.commands.iReplaceWithMatch" options="Same Symbology|From an Element|From a Feature|This Symbology" hook=41056
            item PBtn 34116 at=260,51,50,14 label="Browse" command=0x031f0400 hook=41056
            item PBtn 34113 at=6,54,80,14 label="Substitutions" command=0x031f0200 hook=41056
            item Text 36388 at=90,54,160,12 label="Output File:" access="gSettings.dialog.batchProcess.commands.cOutputFileA" hook=41056
            item Text 36390 at=90,54,160,12 label="Command File:" access="gSettings.dialog.batchProcess.commands.cCommandFileA" hook=41056
            item Text 36389 at=90,54,160,12 label="Input File:" access="gSettings.dialog.batchProcess.commands.cInputFileA" hook=41056
            item Togl 35382 at=6,57,120,12 label="Substitutions" access="gSettings.dialog.batchProcess.commands.iSubstitutions" hook=41056
            item Togl 35381 at=6,57,120,12 label="Substitutions" access="gSettings.dialog.batchProcess.commands.iSubstitutions" hook=41056
            item Text 36394 at=130,57,180,12 access="gSettings.dialog.batchProcess.commands.substitutions.cSummaryA" hook=41056
            item PBtn 34118 at=12,90,60,14 label="Process" command=0x031f0100 hook=41056
            item PBtn 34119 at=132,90,60,14 label="Preview" hook=41056
        end
    item PBtn 34030 at=12,340,60,14 label="Report" command=0x03160100
    item PBtn 34047 at=138,340,60,14 label="Certify" command=0x03160300
    item PBtn 34037 at=264,340,60,14 label="Cancel" action=Cancel
end

# The pull-down menus of the generator's menu bar: its options (30592) and
# its prompts (30593), each prompt item checked while that prompt is
# switched off.
itemlist 30592 title="~Options"
    item MItm 32810 label="~Clip to References" command=0x03160801
    item MItm 32811 label="Report ~Options..." command=0x03160605
    item MItm 32812 label="~SQL Queries..." command=0x0316050e
    item Sepr 0
    item MItm 32813 label="~Open Report Job..." command=0x03160501
    item MItm 32814 label="~Save Report Job As..." command=0x03160503
    item MItm 32815 label="~Export to Excel..." command=0x0316050b
end
itemlist 30593 title="~Prompts"
    item MItm 32721 label="Batch command continue" command=0x03160701
    item MItm 32722 label="Overwrite watermarks" command=0x03160702
    item MItm 32723 label="Overwrite existing report" command=0x03160703
    item MItm 32724 label="Multiple markers" command=0x03160704
    item MItm 32725 label="Multiple watermarks" command=0x03160705
    item MItm 32726 label="Differing watermark settings" command=0x03160706
    item MItm 32727 label="Differing feature tables" command=0x03160707
    item MItm 32728 label="Georeferenced models" command=0x03160708
    item MItm 32729 label="Differing reference nesting" command=0x03160709
    item MItm 32730 label="Maximum loggable errors" command=0x0316070a
    item MItm 32731 label="More than 255 references" command=0x0316070b
    item MItm 32735 label="Scan period defined" command=0x0316070c
end
# The design-file list's pop-up menu.
itemlist 31050 title="Design Files"
    item MItm 32740 label="~Open" command=0x03160502
    item MItm 32741 label="~Find References" command=0x03160505
    item MItm 32742 label="Set ~Levels..." command=0x03160604
    item Sepr 0
    item MItm 32743 label="Select ~All" command=0x03160601
    item MItm 32744 label="Select ~None" command=0x03160602
    item MItm 32745 label="~Invert Selection" command=0x03160603
    item Sepr 0
    item MItm 32746 label="~Remove" command=0x03160606
    item MItm 32747 label="Remove Re~ferences" command=0x03160607
    item MItm 32748 label="~Explore" command=0x03160507
end

# The substitutions dialog (63): the search-and-replace substitutions of
# the batch commands, a row each, and the fields that edit the selected
# row. The code lays it out. Hooks: 41240 the dialog, 41057 the list box,
# 41058 the fields.
dialog 63 title="Substitutions" size=480,480 hook=41240 attributes=0x8
    item LBox 36816 at=6,6,468,180 rows=12 columns=5 hook=41057
    item PBtn 34114 at=12,216,90,14 label="Insert" command=0x031f0801
    item PBtn 34115 at=378,216,90,14 label="Delete" command=0x031f0802
    item Togl 35384 at=12,252,120,12 label="Enabled" access="gSettings.dialog.batchProcess.commands.substitutions.iEnabled" hook=41058
    item Togl 35383 at=140,252,120,12 label="Case-sensitive" access="gSettings.dialog.batchProcess.commands.substitutions.iTextCaseSensitive" hook=41058
    item Text 36391 at=108,276,330,12 label="Search for:" access="gSettings.dialog.batchProcess.commands.substitutions.cSearchTextA" hook=41058
    item Text 36392 at=108,300,330,12 label="Replace with:" access="gSettings.dialog.batchProcess.commands.substitutions.cReplaceTextA" hook=41058
    item Optn 37095 at=108,324,270,12 label="Wildcards:" access="gSettings.dialog.batchProcess.commands.substitutions.iWildcards" options="None|File Name|Sets|Extended|Perl Expression|POSIX Expression" hook=41058
    item PBtn 34208 at=396,321,70,14 label="Test..."
    item MLTx 40423 at=12,360,456,60 lines=4
    item PBtn 34001 at=408,456,60,14 label="Close" action=OK
end

# The SQL queries dialog (104): the query of each report kind, "<TABLE>"
# standing for the kind's table name.
dialog 104 title="SQL Queries" size=420,260
    item Labl 0 at=6,6,110,12 label="Info:"
    item Text 36326 at=120,6,294,12 access="gSettings.dialog.report.sqlQuery.cInfoA"
    item Labl 0 at=6,24,110,12 label="Design Files:"
    item Text 36320 at=120,24,294,12 access="gSettings.dialog.report.sqlQuery.cDesignA"
    item Labl 0 at=6,42,110,12 label="Error List:"
    item Text 36321 at=120,42,294,12 access="gSettings.dialog.report.sqlQuery.cAllErrorsA"
    item Labl 0 at=6,60,110,12 label="Error Summary:"
    item Text 36322 at=120,60,294,12 access="gSettings.dialog.report.sqlQuery.cErrorSummaryA"
    item Labl 0 at=6,78,110,12 label="Feature Summary:"
    item Text 36323 at=120,78,294,12 access="gSettings.dialog.report.sqlQuery.cFeatureSummaryA"
    item Labl 0 at=6,96,110,12 label="Watermarks:"
    item Text 36324 at=120,96,294,12 access="gSettings.dialog.report.sqlQuery.cWatermarksA"
    item Labl 0 at=6,114,110,12 label="Search and Replace:"
    item Text 36327 at=120,114,294,12 access="gSettings.dialog.report.sqlQuery.cSearchReplaceA"
    item Labl 0 at=6,132,110,12 label="Match List:"
    item Text 36328 at=120,132,294,12 access="gSettings.dialog.report.sqlQuery.cMatchListA"
    item Labl 0 at=6,150,110,12 label="Match Summary:"
    item Text 36329 at=120,150,294,12 access="gSettings.dialog.report.sqlQuery.cMatchSummaryA"
    item PBtn 34001 at=354,240,60,14 label="Close" action=OK
end
