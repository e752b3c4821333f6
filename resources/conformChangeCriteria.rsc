# The change-criteria dialog (96) and the feature editor's tab-page sets
# it loads by feature type (56011 to 56017). The sets are plain pages
# until the feature editor gives them their items.

# ---- 96: change criteria ----
dialog 96 title="Change Criteria" size=420,330 hook=41253
    item MLTx 40426 at=6,6,408,36 lines=3
    item TPgL 42324 at=6,48,408,250 hook=41254
    item PBtn 42325 at=286,306,60,14 label="OK" action=OK
    item PBtn 42326 at=354,306,60,14 label="Cancel" action=Cancel
end

# ---- 56011: cell pages ----
dialog 56011 title="Cell" size=408,250
    item TPgL 56011 at=0,0,408,250
        page 560110 label="Page 1"
            item Text 36266 at=10,20,200,12 label="Cell name" access="symbologyDialog.symbology.cellName"
            item Text 36303 at=10,36,200,12 label="Cell library" access="symbologyDialog.symbology.cellLibrary"
        end
        page 560111 label="Page 2"
        end
        page 560112 label="Page 3"
        end
end

# ---- 56012: linear and shape pages ----
dialog 56012 title="Linear and shape" size=408,250
    item TPgL 56012 at=0,0,408,250
        page 560120 label="Page 1"
        end
        page 560121 label="Page 2"
        end
        page 560122 label="Page 3"
        end
end

# ---- 56013: text pages ----
dialog 56013 title="Text" size=408,250
    item TPgL 56013 at=0,0,408,250
        page 560130 label="Page 1"
        end
        page 560131 label="Page 2"
        end
end

# ---- 56014: dimension pages ----
dialog 56014 title="Dimension" size=408,250
    item TPgL 56014 at=0,0,408,250
        page 560140 label="Page 1"
        end
        page 560141 label="Page 2"
        end
        page 560142 label="Page 3"
        end
        page 560143 label="Page 4"
        end
        page 560144 label="Page 5"
        end
        page 560145 label="Page 6"
        end
        page 560146 label="Page 7"
        end
end

# ---- 56015: note pages ----
dialog 56015 title="Note" size=408,250
    item TPgL 56015 at=0,0,408,250
        page 560150 label="Page 1"
        end
        page 560151 label="Page 2"
        end
        page 560152 label="Page 3"
        end
        page 560153 label="Page 4"
        end
        page 560154 label="Page 5"
        end
        page 560155 label="Page 6"
        end
        page 560156 label="Page 7"
        end
end

# ---- 56016: 3d object pages ----
dialog 56016 title="3D object" size=408,250
    item TPgL 56016 at=0,0,408,250
        page 560160 label="Page 1"
        end
        page 560161 label="Page 2"
        end
        page 560162 label="Page 3"
        end
end

# ---- 56017: hatch pages ----
dialog 56017 title="Hatch" size=408,250
    item TPgL 56017 at=0,0,408,250
        page 560170 label="Page 1"
        end
        page 560171 label="Page 2"
        end
end
