%
(modal part: the constructs the modal reading follows)
G21 G90 G17 G94
G0 X0.5 Y0.5 Z2
G1 Z-0.3 F400
X3.5 (a modal move)
G91 Y1.5
X-1.5 Y0.5
G90 G2 X2 Y4 R1.2
G3 X0.5 Y2.5 I-1.5 J0
G18 G2 X1.5 Z-0.3 I0.5 K0
G17 G0 Z2
G99 G81 X1 Y1 Z-1 R0.5 F150
X3 Y1
G80 G0 Z5
M30
%
