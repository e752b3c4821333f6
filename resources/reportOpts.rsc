# The report options dialog (34): output files, columns of the report
# tables, how design files and references are added, certification options
# and the custom design-file commands. Hooks: 41041 the items, 41101 the
# custom-command list box, 41102 the tab page.
dialog 34 title="Report Options" size=420,420
    item TPgL 42330 at=6,6,408,330 hook=41102
        page 50101 label="Output"
            item Togl 35082 at=0,0,120,12 label="Text files" access="gSettings.dialog.report.file.iOutputText" hook=41041
            item Text 36317 at=124,0,220,12 access="gSettings.dialog.report.file.cTXTDirA" hook=41041
            item PBtn 34084 at=348,0,50,14 label="Browse" command=0x03160508 hook=41041
            item Togl 35083 at=0,16,120,12 label="CSV files" access="gSettings.dialog.report.file.iOutputCSV" hook=41041
            item Text 36318 at=124,16,220,12 access="gSettings.dialog.report.file.cCSVDirA" hook=41041
            item PBtn 34085 at=348,16,50,14 label="Browse" command=0x03160509 hook=41041
            item Togl 35084 at=0,32,120,12 label="XML files" access="gSettings.dialog.report.file.iOutputXML" hook=41041
            item Text 36319 at=124,32,220,12 access="gSettings.dialog.report.file.cXMLDirA" hook=41041
            item PBtn 34086 at=348,32,50,14 label="Browse" command=0x0316050a hook=41041
            item Togl 35633 at=0,48,200,12 label="Column names in the first line" access="gSettings.dialog.report.file.iOutputColumnNames" hook=41041
            item PBtn 34497 at=0,64,100,14 label="SQL Queries" hook=41041
            item Labl 0 at=0,82,90,12 label="Info:"
            item Text 36326 at=94,82,250,12 access="gSettings.dialog.report.sqlQuery.cInfoA" hook=41041
            item Labl 0 at=0,98,90,12 label="Design File:"
            item Text 36320 at=94,98,250,12 access="gSettings.dialog.report.sqlQuery.cDesignA" hook=41041
            item PBtn 34087 at=348,98,50,14 label="Default" command=0x03171102 hook=41041
            item Labl 0 at=0,114,90,12 label="Error List:"
            item Text 36321 at=94,114,250,12 access="gSettings.dialog.report.sqlQuery.cAllErrorsA" hook=41041
            item PBtn 34088 at=348,114,50,14 label="Default" command=0x03171103 hook=41041
            item Labl 0 at=0,130,90,12 label="Error Summary:"
            item Text 36322 at=94,130,250,12 access="gSettings.dialog.report.sqlQuery.cErrorSummaryA" hook=41041
            item PBtn 34089 at=348,130,50,14 label="Default" command=0x03171104 hook=41041
            item Labl 0 at=0,146,90,12 label="Feature Summary:"
            item Text 36323 at=94,146,250,12 access="gSettings.dialog.report.sqlQuery.cFeatureSummaryA" hook=41041
            item PBtn 34090 at=348,146,50,14 label="Default" command=0x03171105 hook=41041
            item Labl 0 at=0,162,90,12 label="Watermark:"
            item Text 36324 at=94,162,250,12 access="gSettings.dialog.report.sqlQuery.cWatermarksA" hook=41041
            item PBtn 34091 at=348,162,50,14 label="Default" command=0x03171106 hook=41041
        end
        page 50102 label="Design File"
            item Togl 35501 at=0,0,190,12 label="Levels checked" access="gSettings.dialog.report.design.iMSLevel" hook=41041
            item Togl 35502 at=0,14,190,12 label="Master unit resolution" access="gSettings.dialog.report.design.iMasterUnits" hook=41041
            item Togl 35503 at=0,28,190,12 label="Sub unit resolution" access="gSettings.dialog.report.design.iSubUnits" hook=41041
            item Togl 35504 at=0,42,190,12 label="Master unit name" access="gSettings.dialog.report.design.iMasterUnitsLabel" hook=41041
            item Togl 35505 at=0,56,190,12 label="Sub unit name" access="gSettings.dialog.report.design.iSubUnitsLabel" hook=41041
            item Togl 35506 at=0,70,190,12 label="Global origin" access="gSettings.dialog.report.design.iGlobalOrg" hook=41041
            item Togl 35507 at=0,84,190,12 label="Reference scale" access="gSettings.dialog.report.design.iRefScale" hook=41041
            item Togl 35508 at=0,98,190,12 label="Drawing scale" access="gSettings.dialog.report.design.iDgnScale" hook=41041
            item Togl 35509 at=0,112,190,12 label="Feature discipline" access="gSettings.dialog.report.design.iActiveDiscipline" hook=41041
            item Togl 35510 at=0,126,190,12 label="Feature tables" access="gSettings.dialog.report.design.iActiveFeatureTables" hook=41041
            item Togl 35511 at=0,140,190,12 label="Branded discipline" access="gSettings.dialog.report.design.iBrandedDiscipline" hook=41041
            item Togl 35512 at=200,0,190,12 label="Branded tables" access="gSettings.dialog.report.design.iBrandedFeatureTables" hook=41041
            item Togl 35513 at=200,14,190,12 label="Elements passed" access="gSettings.dialog.report.design.iNumElmsPassed" hook=41041
            item Togl 35514 at=200,28,190,12 label="Elements failed" access="gSettings.dialog.report.design.iNumElmsFailed" hook=41041
            item Togl 35515 at=200,42,190,12 label="Missing references" access="gSettings.dialog.report.design.iMissingRefFiles" hook=41041
            item Togl 35516 at=200,56,190,12 label="Valid file name" access="gSettings.dialog.report.design.iValidFileName" hook=41041
            item Togl 35517 at=200,70,190,12 label="Valid model name" access="gSettings.dialog.report.design.iValidModelName" hook=41041
            item Togl 35518 at=200,84,190,12 label="Sheet models" access="gSettings.dialog.report.design.iNumSheetModels" hook=41041
            item Togl 35519 at=200,98,190,12 label="Design models" access="gSettings.dialog.report.design.iNumDesignModels" hook=41041
            item Togl 35520 at=200,112,190,12 label="Border sheet" access="gSettings.dialog.report.design.iCorrectBorder" hook=41041
            item Togl 35521 at=200,126,190,12 label="Nothing outside border" access="gSettings.dialog.report.design.iNothingOutsideBorder" hook=41041
            item Togl 35523 at=200,140,190,12 label="Valid colour table" access="gSettings.dialog.report.design.iValidColourTable" hook=41041
            item Labl 0 at=0,160,90,12 label="Design file name:"
            item Optn 37289 at=94,160,200,12 access="gSettings.dialog.report.iDesignFileNameOpt" options="Full display name|Full file path|Design name only|Relative to design path|Truncated display name|Truncate path to 32|Truncate path to 64|Truncate path to 128|Design name and parent folder|Design name and two parent folders" hook=41041
            item Labl 0 at=0,178,90,12 label="Default scale:"
            item Text 36247 at=94,178,100,12 hook=41041
        end
        page 50103 label="Columns"
            item Togl 35600 at=0,0,190,12 label="Feature type" access="gSettings.dialog.report.summary.error.iFeatureType" hook=41041
            item Togl 35601 at=0,14,190,12 label="Element type" access="gSettings.dialog.report.summary.error.iElementType" hook=41041
            item Togl 35602 at=0,28,190,12 label="Level" access="gSettings.dialog.report.summary.error.iElementLevel" hook=41041
            item Togl 35604 at=0,42,190,12 label="Text size" access="gSettings.dialog.report.summary.error.iTextSize" hook=41041
            item Togl 35605 at=0,56,190,12 label="Text height" access="gSettings.dialog.report.summary.error.iTextHeight" hook=41041
            item Togl 35606 at=0,70,190,12 label="Text font" access="gSettings.dialog.report.summary.error.iTextFont" hook=41041
            item Togl 35607 at=0,84,190,12 label="Text style" access="gSettings.dialog.report.summary.error.iTextStyle" hook=41041
            item Togl 35608 at=0,98,190,12 label="Dimension style" access="gSettings.dialog.report.summary.error.iDimStyle" hook=41041
            item Togl 35609 at=0,112,190,12 label="Dimension scale" access="gSettings.dialog.report.summary.error.iDimScale" hook=41041
            item Togl 35610 at=200,0,190,12 label="Line style" access="gSettings.dialog.report.summary.error.iLineStyle" hook=41041
            item Togl 35611 at=200,14,190,12 label="Colour" access="gSettings.dialog.report.summary.error.iLineColour" hook=41041
            item Togl 35612 at=200,28,190,12 label="Weight" access="gSettings.dialog.report.summary.error.iLineWeight" hook=41041
            item Togl 35613 at=200,42,190,12 label="Symbology" access="gSettings.dialog.report.summary.error.iSymbologyDescription" hook=41041
            item Togl 35614 at=200,56,190,12 label="Full description" access="gSettings.dialog.report.summary.error.iFullDescription" hook=41041
            item Togl 35615 at=200,70,190,12 label="Brief description" access="gSettings.dialog.report.summary.error.iPartialDescription" hook=41041
            item Togl 35620 at=200,84,190,12 label="Components" access="gSettings.dialog.report.summary.error.iComponentCount" hook=41041
            item Togl 35621 at=200,98,190,12 label="Cell name" access="gSettings.dialog.report.summary.error.iCellName" hook=41041
            item Togl 35616 at=0,130,190,12 label="X coordinate" access="gSettings.dialog.report.detail.error.iXCoord" hook=41041
            item Togl 35617 at=0,144,190,12 label="Y coordinate" access="gSettings.dialog.report.detail.error.iYCoord" hook=41041
            item Togl 35618 at=0,158,190,12 label="File position" access="gSettings.dialog.report.detail.error.iFilePos" hook=41041
            item Togl 35619 at=0,172,190,12 label="Element id" access="gSettings.dialog.report.detail.error.iElementID" hook=41041
            item Togl 35630 at=200,130,190,12 label="Feature name" access="gSettings.dialog.report.summary.feature.iFeatureName" hook=41041
            item Togl 35631 at=200,144,190,12 label="Feature description" access="gSettings.dialog.report.summary.feature.iFeatureDescr" hook=41041
            item Togl 35632 at=200,158,190,12 label="Full feature path" access="gSettings.dialog.report.summary.feature.iFullPath" hook=41041
            item Labl 0 at=0,190,110,12 label="Error summary rows:"
            item Optn 40162 at=114,190,200,12 access="gSettings.dialog.report.summary.error.groupBy.iType" options="Unique Symbology|Unique Reporting Values" hook=41041
            item Labl 0 at=0,206,110,12 label="Feature summary rows:"
            item Optn 40163 at=114,206,200,12 access="gSettings.dialog.report.summary.feature.groupBy.iType" options="Unique Symbology|Unique Reporting Values" hook=41041
            item Labl 0 at=0,222,110,12 label="Match scale (%):"
            item Text 36730 at=114,222,60,12 access="gSettings.dialog.report.summary.error.groupBy.dErrorPerc" hook=41041
        end
        page 50104 label="Options"
            item Togl 35070 at=0,0,300,12 label="Allow duplicate design files" access="gSettings.dialog.report.iAllowDuplicates" hook=41041
            item Togl 35071 at=0,14,300,12 label="Use reference clipping" access="gSettings.dialog.report.iClipReference" hook=41041
            item Togl 35072 at=0,28,300,12 label="Scale reference elements" access="gSettings.dialog.report.iScaleReference" hook=41041
            item Togl 35085 at=0,42,300,12 label="Add undisplayed references" access="gSettings.dialog.report.iAddUndisplayedRefs" hook=41041
            item Labl 0 at=0,60,90,12 label="Models added:"
            item Optn 37288 at=94,60,200,12 access="gSettings.dialog.report.iAddAllModels" options="Ask me|Add All Models|Design Models Only|Sheet Models Only|Active Model Only|Referencing Borders Only" hook=41041
            item Togl 35080 at=0,80,300,12 label="Watermarks check references" access="gSettings.dialog.report.watermarkOpts.iCertifyRefFiles" hook=41041
            item Togl 35081 at=0,94,300,12 label="Watermarks check design file settings" access="gSettings.dialog.report.watermarkOpts.iCertifyMetaData" hook=41041
            item Togl 35086 at=0,108,300,12 label="Watermarks check raster images" access="gSettings.dialog.report.watermarkOpts.iCertifyRasterRefs" hook=41041
            item Togl 35076 at=0,122,300,12 label="Overwrite existing watermarks" access="gSettings.dialog.report.watermarkOpts.iReplaceWaterMark" hook=41041
        end
        page 50105 label="Custom Commands"
            item LBox 36825 at=0,0,396,300 rows=16 columns=5 hook=41101
        end
    item MLTx 40405 at=6,342,408,50 lines=4
    item PBtn 34001 at=354,398,60,14 label="Close" action=OK
end
