-- The internal project and the delete test of project positions.

SET TERM ^ ;

-- OK = 1: the position may be deleted; 0: an ordered amount, a planned service, an external
-- cost, a booked cost in its project's cost table or a time line of a yearly table refers to it.
-- The generated tables are found by name; a name is built from the integer project number only.
CREATE PROCEDURE PPO_DEL_TST (ID INTEGER)
RETURNS (OK INTEGER)
AS
DECLARE VARIABLE NR INTEGER;
DECLARE VARIABLE TABELLE VARCHAR(63);
DECLARE VARIABLE N INTEGER;
BEGIN
  OK = 1;
  IF (EXISTS (SELECT 1 FROM BEBDATEN WHERE BEB_PPOID = :ID)
      OR EXISTS (SELECT 1 FROM DLKDATEN WHERE DLK_PPOID = :ID)
      OR EXISTS (SELECT 1 FROM HWKDATEN WHERE HWK_PPOID = :ID)) THEN
  BEGIN
    OK = 0;
    SUSPEND;
    EXIT;
  END

  NR = NULL;
  SELECT P.PRO_NUMMER FROM PPODATEN O JOIN PRODATEN P ON P.PRO_ID = O.PPO_PROID
    WHERE O.PPO_ID = :ID INTO :NR;
  IF (NR IS NOT NULL AND NR >= 0) THEN
  BEGIN
    TABELLE = 'P' || NR || 'KOSTEN';
    IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :TABELLE)) THEN
    BEGIN
      N = 0;
      EXECUTE STATEMENT ('SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM ' || TABELLE || ' WHERE PKO_PPOID = ?)') (:ID) INTO :N;
      IF (N > 0) THEN
      BEGIN
        OK = 0;
        SUSPEND;
        EXIT;
      END
    END
  END

  -- The time lines of every year: P followed by two digits and DATEN.
  FOR SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS
      WHERE TRIM(RDB$RELATION_NAME) SIMILAR TO 'P[0-9][0-9]DATEN' AND RDB$SYSTEM_FLAG = 0
      INTO :TABELLE DO
  BEGIN
    N = 0;
    EXECUTE STATEMENT ('SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM ' || TABELLE || ' WHERE ZPO_PPOID = ?)') (:ID) INTO :N;
    IF (N > 0) THEN
    BEGIN
      OK = 0;
      SUSPEND;
      EXIT;
    END
  END
  SUSPEND;
END^

SET TERM ; ^
