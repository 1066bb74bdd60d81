-- Steps that bring a database up to what every new one holds. A new database runs them after the
-- scripts above; an existing one through "zelto-newdb --upgrade" (scripts/upgrade.sh). Each step
-- changes nothing where its rows are there already, so it may run any number of times.

-- The internal project (PRO_ID 0): the firm's own time (vacation, sickness, administration) is
-- recorded on its positions, which the settings dialog keeps. Open (status 2), no customer. Its
-- number is 0, or where another project has that number, the one above the highest.
INSERT INTO PRODATEN (PRO_ID, PRO_NUMMER, PRO_BEZEICHNUNG, PRO_PSTID)
  SELECT 0,
         CASE WHEN EXISTS (SELECT 1 FROM PRODATEN WHERE PRO_NUMMER = 0)
              THEN (SELECT MAX(PRO_NUMMER) + 1 FROM PRODATEN) ELSE 0 END,
         'Interne Aufwände', 2
  FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM PRODATEN WHERE PRO_ID = 0);
