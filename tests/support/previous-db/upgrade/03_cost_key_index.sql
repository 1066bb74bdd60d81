-- The cost tables of the projects (P<number>KOSTEN) and of the years (J<yyyy>KOSTEN) have a
-- descending index on their key: the booking run looks up each table's highest key, which
-- without it means reading every row of a year's table. The program gives it to every cost table
-- it creates; this step gives it to those made before. A table that has a descending index
-- starting with its key already is left as it is.
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE T VARCHAR(63);
DECLARE S VARCHAR(63);
BEGIN
  FOR SELECT TRIM(R.RDB$RELATION_NAME), IIF(R.RDB$RELATION_NAME STARTING WITH 'P', 'PKO_ID', 'JKO_ID')
      FROM RDB$RELATIONS R
      WHERE (TRIM(R.RDB$RELATION_NAME) SIMILAR TO 'P[0-9]+KOSTEN' OR TRIM(R.RDB$RELATION_NAME) SIMILAR TO 'J[0-9]{4}KOSTEN')
        AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL
        AND EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS F WHERE F.RDB$RELATION_NAME = R.RDB$RELATION_NAME
                    AND F.RDB$FIELD_NAME = IIF(R.RDB$RELATION_NAME STARTING WITH 'P', 'PKO_ID', 'JKO_ID'))
        AND NOT EXISTS (SELECT 1 FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS G ON G.RDB$INDEX_NAME = I.RDB$INDEX_NAME
                        WHERE I.RDB$RELATION_NAME = R.RDB$RELATION_NAME AND I.RDB$INDEX_TYPE = 1
                          AND G.RDB$FIELD_POSITION = 0
                          AND G.RDB$FIELD_NAME = IIF(R.RDB$RELATION_NAME STARTING WITH 'P', 'PKO_ID', 'JKO_ID'))
        AND NOT EXISTS (SELECT 1 FROM RDB$INDICES I WHERE I.RDB$INDEX_NAME = TRIM(R.RDB$RELATION_NAME) || '_IDDESC')
      INTO :T, :S
  DO
    EXECUTE STATEMENT 'CREATE DESCENDING INDEX ' || T || '_IDDESC ON ' || T || ' (' || S || ')';
END^
SET TERM ; ^
