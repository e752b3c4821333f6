# The feature table manager's synchronisation dialog: the source and the
# destination database, each a File DSN along _TRELVAMOND_FILEDSN_DIR
# (hook 41086 lists them).
dialog 93 title="Synchronise Databases" size=280,90
    item CBox 38069 at=90,8,180,12 label="Source database:" hook=41086 access="gSettings.dialog.ftm.sync.cSourceDatabaseA"
    item CBox 38074 at=90,26,180,12 label="Destination database:" hook=41086 access="gSettings.dialog.ftm.sync.cDestDatabaseA"
    item PBtn 34150 at=136,66,64,14 label="OK" action=OK
    item PBtn 34153 at=206,66,64,14 label="Cancel" action=Cancel
end
