# A small sample dialog (id 9101): a text item bound to a field of a published
# structure ("sample" of the type SAMPLE_SETTINGS), a toggle bound to
# another field, and OK / Cancel that close the dialog with their actions.
dialog 9101 title="Sample Settings" size=200,80
    item Labl 1 at=6,6,60,12 label="Scan type:"
    item Text 2 at=70,6,60,12 access="sample.dialog.conform.iScanType"
    item Labl 3 at=6,24,60,12 label="Name:"
    item Text 4 at=70,24,120,12 access="sample.dialog.cName"
    item Togl 5 at=6,42,120,12 label="Highlight" access="sample.dialog.conform.bHighlight"
    item PBtn 6 at=6,60,50,14 label="OK" action=OK
    item PBtn 7 at=70,60,50,14 label="Cancel" action=Cancel
end
