-- The booking run of the approved weeks. A run holds the one row of BULDATEN for as long as it
-- works (it writes BUL_START and never commits that): a second workstation's run finds the row
-- held and is refused, since two runs at once would take the same keys of the cost tables. The
-- row is let go when the run ends or its program dies. Row 2, added when first needed, is held
-- the same way by a workstation making a new payroll run, for as long as that takes: two
-- workstations pressing "Neuer Lohnlauf" at once make one run. The code names both rows in one
-- place, RunHold (src/core/data/RunHold.h).

CREATE TABLE BULDATEN (
  BUL_ID INTEGER NOT NULL PRIMARY KEY,
  BUL_START TIMESTAMP
);
INSERT INTO BULDATEN (BUL_ID, BUL_START) VALUES (1, NULL);
