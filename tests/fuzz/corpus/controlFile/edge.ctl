; comment
+MENU_NAME="M"
{Roads
Edge,10,3,1,0,,,,,,+15,,,,,, : *Hidden edge
Label,u=10,,,,,,,,,17F
}
+START_X
Skip,1
+END_X
