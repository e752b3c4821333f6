# The drawing-scale settings (dialog 39). Every item has the hook 41200,
# which fills the scale list, sends the key-ins of the buttons and the
# source buttons, shows help in the focus line and, once the dialog is
# open, enables, shows and sizes the items (the lower, multi-scale part
# only when expanded: 378 by 282, else 378 by 99).
dialog 39 title="Drawing Scale" size=378,282
    item Togl 35371 at=6,6,240,12 label="Apply drawing scale" hook=41200
    item Labl 0 at=6,24,80,12 label="Active scale:"
    item CBox 38054 at=90,24,120,12 hook=41200
    item PBtn 34073 at=222,24,70,14 label="Save" hook=41200
    item PBtn 34075 at=298,24,70,14 label="Delete" hook=41200
    item Rado 40127 at=6,42,180,12 label="From design file" hook=41200 group=1
    item Rado 40128 at=6,56,180,12 label="From annotation scale" hook=41200 group=1
    item Rado 40129 at=190,42,180,12 label="From border sheets" hook=41200 group=1
    item Rado 40130 at=190,56,180,12 label="From border cells" hook=41200 group=1
    item PBtn 39121 at=298,78,70,14 label="Shrink" hook=41200
    item PBtn 39122 at=298,78,70,14 label="Expand" hook=41200
    item GBox 40330 at=6,100,366,176 label="Multiple scales" hook=41200
    item Togl 35269 at=12,114,300,12 label="Allow multiple scales" hook=41200
    item Labl 0 at=12,132,80,12 label="Scales:"
    item Text 36305 at=90,132,278,12 hook=41200
    item Rado 40131 at=12,150,180,12 label="From design file" hook=41200 group=2
    item Rado 40132 at=12,164,180,12 label="From border sheets" hook=41200 group=2
    item Rado 40133 at=12,178,180,12 label="From border cells" hook=41200 group=2
    item PBtn 34074 at=222,196,70,14 label="Save" hook=41200
    item PBtn 34076 at=298,196,70,14 label="Delete" hook=41200
end
