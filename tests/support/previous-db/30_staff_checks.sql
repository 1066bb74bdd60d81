-- Checks of the employee data: names and personnel numbers, and whether employees and cost
-- centres may be deleted. They come after the project tables, which refer to employees.
--
-- A personnel number is one whatever its letter case and trailing blanks, as the yearly time
-- tables were prepared.

SET TERM ^ ;

-- Whether a personnel number has anything recorded: time lines, day times, booked cost rows,
-- or a week that was handed in or carries hours or balances. The week rows that the yearly
-- tables give every number do not count by themselves.
CREATE PROCEDURE MAB_PERNR_BELEGT (PERNR VARCHAR(40))
RETURNS (BELEGT INTEGER)
AS
DECLARE VARIABLE T VARCHAR(31);
DECLARE VARIABLE N INTEGER;
BEGIN
  BELEGT = 0;
  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
      WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL
        AND (TRIM(RDB$RELATION_NAME) SIMILAR TO 'P[0-9]{2}DATEN'
          OR TRIM(RDB$RELATION_NAME) SIMILAR TO 'GLZ[0-9]{2}DATEN'
          OR TRIM(RDB$RELATION_NAME) SIMILAR TO 'Z[0-9]{2}DATEN'
          OR TRIM(RDB$RELATION_NAME) SIMILAR TO 'J[0-9]{4}KOSTEN')
      INTO :T
  DO
  BEGIN
    IF (BELEGT = 0) THEN
    BEGIN
      IF (T STARTING WITH 'GLZ') THEN
        EXECUTE STATEMENT ('SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM ' || T ||
                           ' WHERE UPPER(GLZ_PERNR) = UPPER(?))') (PERNR) INTO :N;
      ELSE IF (T STARTING WITH 'Z') THEN
        EXECUTE STATEMENT ('SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM ' || T ||
                           ' WHERE UPPER(ZEF_PERNR) = UPPER(?) AND (ZEF_STATUS <> 0 OR ZEF_ISTSTD <> 0 ' ||
                           'OR ZEF_GLAZALT <> 0 OR ZEF_GLAZNEU <> 0 OR ZEF_FERALT <> 0 OR ZEF_FERNEU <> 0))')
                           (PERNR) INTO :N;
      ELSE IF (T STARTING WITH 'J') THEN
        EXECUTE STATEMENT ('SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM ' || T ||
                           ' WHERE UPPER(JKO_PERNR) = UPPER(?))') (PERNR) INTO :N;
      ELSE
        EXECUTE STATEMENT ('SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM ' || T ||
                           ' WHERE UPPER(ZPO_PERNR) = UPPER(?))') (PERNR) INTO :N;
      IF (N > 0) THEN BELEGT = 1;
    END
  END
  SUSPEND;
END^

-- ERR 0: acceptable; 1: another employee has the name; 2: the personnel number is invalid
-- (empty, longer than the time tables hold, or a change of a number that already has recorded
-- time or cost rows, which would be left behind under the old number) or another employee has
-- it; 3: both.
CREATE PROCEDURE MAB_DAT_TST (ID INTEGER, NAME VARCHAR(60), PERNR VARCHAR(40))
RETURNS (ERR INTEGER)
AS
DECLARE VARIABLE ALT VARCHAR(12);
DECLARE VARIABLE B INTEGER;
DECLARE VARIABLE FN INTEGER;
DECLARE VARIABLE FP INTEGER;
BEGIN
  FN = 0;
  FP = 0;
  IF (EXISTS (SELECT 1 FROM MABDATEN WHERE UPPER(TRIM(MAB_NAME)) = UPPER(TRIM(:NAME)) AND MAB_ID <> :ID)) THEN
    FN = 1;
  IF (PERNR IS NULL OR TRIM(PERNR) = '' OR CHAR_LENGTH(TRIM(TRAILING FROM PERNR)) > 12) THEN
    FP = 1;
  ELSE IF (EXISTS (SELECT 1 FROM MABDATEN WHERE UPPER(MAB_PERNR) = UPPER(:PERNR) AND MAB_ID <> :ID)) THEN
    FP = 1;
  ELSE
  BEGIN
    ALT = NULL;
    SELECT MAB_PERNR FROM MABDATEN WHERE MAB_ID = :ID INTO :ALT;
    IF (ALT IS NOT NULL AND TRIM(ALT) <> '' AND UPPER(ALT) <> UPPER(:PERNR)) THEN
    BEGIN
      SELECT BELEGT FROM MAB_PERNR_BELEGT(:ALT) INTO :B;
      IF (B = 1) THEN FP = 1;
    END
  END
  ERR = FN + 2 * FP;
  SUSPEND;
END^

-- OK 1: the employee is referenced nowhere and may be deleted; 0: in use. Its employment
-- periods do not count: they stay behind when the employee goes. Nor does its wage row: that
-- goes with the employee.
CREATE PROCEDURE MAB_DEL_TST (ID INTEGER)
RETURNS (OK INTEGER)
AS
DECLARE VARIABLE P VARCHAR(12);
DECLARE VARIABLE B INTEGER;
BEGIN
  OK = 1;
  IF (EXISTS (SELECT 1 FROM PRODATEN WHERE PRO_MABID = :ID)
      OR EXISTS (SELECT 1 FROM DLKDATEN WHERE DLK_MABID = :ID)
      OR EXISTS (SELECT 1 FROM ABSDATEN WHERE ABS_MABID = :ID)
      OR EXISTS (SELECT 1 FROM LLMDATEN WHERE LLM_MABID = :ID)
      OR EXISTS (SELECT 1 FROM LOLDATEN WHERE LOL_MABID = :ID)) THEN
    OK = 0;
  ELSE
  BEGIN
    P = NULL;
    SELECT MAB_PERNR FROM MABDATEN WHERE MAB_ID = :ID INTO :P;
    IF (P IS NOT NULL AND TRIM(P) <> '') THEN
    BEGIN
      SELECT BELEGT FROM MAB_PERNR_BELEGT(:P) INTO :B;
      IF (B = 1) THEN OK = 0;
    END
  END
  SUSPEND;
END^

-- The employees in use, all at once, for the marks of a list: as
-- MAB_DEL_TST, but a personnel number is found in the generated tables by its exact spelling only,
-- so that every look-up runs on the tables' indexes. A number recorded under another letter case
-- is caught by MAB_DEL_TST when the employee is to be deleted.
CREATE PROCEDURE MAB_BELEGTE
RETURNS (ID INTEGER)
AS
DECLARE VARIABLE T VARCHAR(31);
DECLARE VARIABLE Q VARCHAR(32000) CHARACTER SET NONE;
BEGIN
  -- One statement asks the tables for each employee in turn and stops at the first that holds it.
  Q = 'SELECT M.MAB_ID FROM MABDATEN M WHERE '
      || 'EXISTS (SELECT 1 FROM PRODATEN WHERE PRO_MABID = M.MAB_ID) '
      || 'OR EXISTS (SELECT 1 FROM DLKDATEN WHERE DLK_MABID = M.MAB_ID) '
      || 'OR EXISTS (SELECT 1 FROM ABSDATEN WHERE ABS_MABID = M.MAB_ID) '
      || 'OR EXISTS (SELECT 1 FROM LLMDATEN WHERE LLM_MABID = M.MAB_ID) '
      || 'OR EXISTS (SELECT 1 FROM LOLDATEN WHERE LOL_MABID = M.MAB_ID)';
  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
      WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL
        AND (TRIM(RDB$RELATION_NAME) SIMILAR TO 'P[0-9]{2}DATEN'
          OR TRIM(RDB$RELATION_NAME) SIMILAR TO 'GLZ[0-9]{2}DATEN'
          OR TRIM(RDB$RELATION_NAME) SIMILAR TO 'Z[0-9]{2}DATEN'
          OR TRIM(RDB$RELATION_NAME) SIMILAR TO 'J[0-9]{4}KOSTEN')
      ORDER BY RDB$RELATION_NAME DESC
      INTO :T
  DO
  BEGIN
    IF (T STARTING WITH 'GLZ') THEN
      Q = Q || ' OR EXISTS (SELECT 1 FROM ' || T || ' X WHERE X.GLZ_PERNR = M.MAB_PERNR)';
    ELSE IF (T STARTING WITH 'Z') THEN
      Q = Q || ' OR EXISTS (SELECT 1 FROM ' || T || ' X WHERE X.ZEF_PERNR = M.MAB_PERNR AND (X.ZEF_STATUS <> 0 ' ||
          'OR X.ZEF_ISTSTD <> 0 OR X.ZEF_GLAZALT <> 0 OR X.ZEF_GLAZNEU <> 0 OR X.ZEF_FERALT <> 0 OR X.ZEF_FERNEU <> 0))';
    ELSE IF (T STARTING WITH 'J') THEN
      Q = Q || ' OR EXISTS (SELECT 1 FROM ' || T || ' X WHERE X.JKO_PERNR = M.MAB_PERNR)';
    ELSE
      Q = Q || ' OR EXISTS (SELECT 1 FROM ' || T || ' X WHERE X.ZPO_PERNR = M.MAB_PERNR)';
  END
  FOR EXECUTE STATEMENT Q INTO :ID DO SUSPEND;
END^

-- ERR 0: the department may carry the name; 1: another department has it.
CREATE PROCEDURE GRP_NAM_TST (ID INTEGER, NAME VARCHAR(60))
RETURNS (ERR INTEGER)
AS
BEGIN
  ERR = 0;
  IF (EXISTS (SELECT 1 FROM GRPDATEN WHERE UPPER(TRIM(GRP_NAME)) = UPPER(TRIM(:NAME)) AND GRP_ID <> :ID)) THEN
    ERR = 1;
  SUSPEND;
END^

-- No other table refers to cost centres.
CREATE PROCEDURE KST_DEL_TST (ID INTEGER)
RETURNS (OK INTEGER)
AS
BEGIN
  OK = 1;
  SUSPEND;
END^

SET TERM ; ^
