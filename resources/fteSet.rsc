# The symbology setter (modal dialog 55, hook 41047): level, colour, weight,
# line style and hidden state for the features selected in the editor, or
# for one settings body of the report dialog. Each check toggle sits beside
# its value; the setter paints the items whose values differ among the
# selected features and shows only the groups its caller asks for.
dialog 55 title="Set Symbology" size=260,170 hook=41047
    item Togl 35013 at=8,8,70,12 label="Level" hook=41002
    item CBox 38007 at=84,8,168,12 hook=41005
    item Togl 35010 at=8,26,70,12 label="Colour" hook=41002
    item CBox 38008 at=84,26,168,12 hook=41005
    item Togl 35011 at=8,44,70,12 label="Weight" hook=41002
    item CBox 38009 at=84,44,168,12 hook=41005
    item Togl 35012 at=8,62,70,12 label="Style" hook=41002
    item CBox 38010 at=84,62,168,12 hook=41005
    item GBox 40326 at=4,82,252,50 label="Hidden"
    item Togl 35107 at=8,96,100,12 label="Hide feature" hook=41002 access="gSettings.dialog.fte.draft.iHide"
    item Optn 37060 at=112,96,136,12 label="Mode" options="Hidden|Hidden (alternative)|Hidden by user" hook=41002 access="gSettings.dialog.fte.draft.iHiddenMode"
    item PBtn 34011 at=8,146,60,14 label="OK" action=OK
    item PBtn 34012 at=192,146,60,14 label="Cancel" action=Cancel
end
