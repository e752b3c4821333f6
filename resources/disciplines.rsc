# The import reports of the discipline files: 136 the larger box (five or
# more files, or some failed), 137 the smaller one. Both show the text the
# import leaves in disciplineFile_importText.
dialog 136 title="Trelvamond" size=360,260
    item MLTx 1 at=6,6,348,220 lines=24 access="disciplineFile_importText"
    item PBtn 2 at=150,236,60,14 label="OK" action=OK
end
dialog 137 title="Trelvamond" size=300,150
    item MLTx 1 at=6,6,288,110 lines=12 access="disciplineFile_importText"
    item PBtn 2 at=120,126,60,14 label="OK" action=OK
end
