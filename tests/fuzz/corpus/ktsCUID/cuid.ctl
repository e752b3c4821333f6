REVISION = 2.1, 2024-03-01
: CU-ID entries
5,UR5,10,2,CU-B,P,240,1,C5,7*2,8*1,,0,1,0,0,0,0,0,Assembly five
7,,0,0,CU-A,,0,0,C7,,,,0,0,0,0,0,0,0,Part seven
9,URCABTOOLONG,0,0,CU-C,,0,0,,,,,0,0,0,0,0,0,40,Cable | cut
