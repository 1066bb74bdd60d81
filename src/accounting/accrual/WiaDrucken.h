#pragma once
// The list of unbilled services on paper ("Liste nicht verrechneter Leistungen"): landscape, one
// ruled line per row of the scratch grid PrnLbDlg->SgDat (row 0 its column heads, as the window
// shows them), the amounts with the currency, the differences in red and the total in bold.
void DruckeNichtVerrechnet(bool Alle);
