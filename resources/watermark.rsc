# The watermark dialogs.
#
# 40: the watermark dialog. The labels show the fields of the watermark
# dialog record (watermarkDialog.h): status, stamp text, user, certification
# time, feature tables, model text, expiry; the multi-line item 40406 the
# scope text. The buttons send the watermark key-ins.
dialog 40 title="Watermark" size=320,260
    item Labl 40401 at=6,6,308,12 label="NOT A WATERMARK"
    item Labl 40409 at=6,20,308,12 label=""
    item Labl 0 at=6,36,80,12 label="Certified by:"
    item Labl 40402 at=90,36,224,12 label=""
    item Labl 0 at=6,50,80,12 label="Certified on:"
    item Labl 40403 at=90,50,224,12 label=""
    item Labl 0 at=6,64,80,12 label="Feature tables:"
    item Labl 40404 at=90,64,224,12 label=""
    item Labl 0 at=6,78,80,12 label="Model:"
    item Labl 40405 at=90,78,224,12 label=""
    item Labl 0 at=6,92,80,12 label="Expires:"
    item Labl 40410 at=90,92,224,12 label=""
    item MLTx 40406 at=6,108,308,110 lines=10
    item PBtn 40411 at=6,226,56,14 label="Find Next" command=0x031e0600
    item PBtn 40413 at=126,226,56,14 label="Flags..." command=0x031e0e00
    item PBtn 40414 at=186,226,64,14 label="Show Changes" command=0x031e0b00
    item PBtn 40407 at=254,226,60,14 label="Close" action=OK
end

# 57: signing. The password item edits the login block's typed-password
# field (never stored); the login dialogs' hook copies the reason item 40408
# into the signing reason.
dialog 57 title="Sign Drawing" size=240,90
    item Labl 0 at=6,6,70,12 label="Password:"
    item Text 57001 at=80,6,154,12 access="gSettings.cPasswordA"
    item Labl 0 at=6,24,70,12 label="Reason:"
    item Text 40408 at=80,24,154,12 hook=41014
    item PBtn 57002 at=100,68,64,14 label="OK" action=OK
    item PBtn 57003 at=170,68,64,14 label="Cancel" action=Cancel
end

# 250: the watermarking toolbox (hook 41066); its buttons send the
# watermark key-ins.
dialog 250 title="Watermarking" size=180,60 hook=41066
    item PBtn 25001 at=4,4,56,14 label="Marker" command=0x031e0100
    item PBtn 25002 at=62,4,56,14 label="Sign" command=0x031e0300
    item PBtn 25003 at=120,4,56,14 label="Find" command=0x031e0500
    item PBtn 25004 at=4,22,56,14 label="Read" command=0x031e0700
    item PBtn 25005 at=62,22,56,14 label="Update" command=0x031e0800
    item PBtn 25006 at=120,22,56,14 label="Flags" command=0x031e0e00
end

# 92: the modification-date chart (hooks 41079 the dialog, 41080 its items).
# The generic item 40668 holds the chart; the texts show the chart's
# settings record (gSettings.dialog.histo); the dialog hook lays the items
# out for the dialog's size (at least 462 by 384 dialog units).
dialog 92 title="Element Modification History" size=462,384 hook=41079 attributes=0x8
    item Gnrc 40668 at=12,6,438,228 hook=41080
    item PBtn 37283 at=12,240,80,14 label="Bar Chart" hook=41080
    item PBtn 37280 at=98,240,80,14 label="Cumulative" hook=41080
    item PBtn 37281 at=12,264,80,14 label="Redraw" hook=41080
    item Togl 35691 at=98,264,120,12 label="Show watermarks" access="gSettings.dialog.histo.iShowWatermarks" hook=41080
    item Togl 35690 at=224,264,120,12 label="Show scan period" access="gSettings.dialog.histo.iShowScanPeriod" hook=41080
    item Text 36750 at=12,288,438,12 access="gSettings.dialog.histo.cCreationDateA"
    item Text 36752 at=12,306,438,12 access="gSettings.dialog.histo.cModifyDateA"
    item Text 36751 at=12,324,438,12 access="gSettings.dialog.histo.cFirstElmCreateDateA"
    item Text 36753 at=12,342,300,12 access="gSettings.dialog.histo.cLastElmModifyDateA"
    item PBtn 37284 at=318,342,60,14 label="Rebuild" hook=41080
    item Togl 35709 at=384,342,66,12 label="All models" access="gSettings.dialog.histo.iAllModels" hook=41080
    item Text 36754 at=12,360,300,12 access="gSettings.dialog.histo.cElmsNotWrittenA"
    item Text 36755 at=318,360,132,12 access="gSettings.dialog.histo.iTotalElmCount"
end
