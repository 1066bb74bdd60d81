-- The yearly week tables (Z<yy>DATEN) have an index on the week's status: the booking run reads
-- only the approved weeks through it, and looks at a year without any in one indexed step. The
-- program gives it to every week table it creates; this step gives it to those made before.
-- A table that has an index starting with ZEF_STATUS already is left as it is.
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE T VARCHAR(63);
BEGIN
  FOR SELECT TRIM(R.RDB$RELATION_NAME) FROM RDB$RELATIONS R
      WHERE TRIM(R.RDB$RELATION_NAME) SIMILAR TO 'Z[0-9]{2}DATEN'
        AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL
        AND EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS F
                    WHERE F.RDB$RELATION_NAME = R.RDB$RELATION_NAME AND F.RDB$FIELD_NAME = 'ZEF_STATUS')
        AND NOT EXISTS (SELECT 1 FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
                        WHERE I.RDB$RELATION_NAME = R.RDB$RELATION_NAME AND S.RDB$FIELD_NAME = 'ZEF_STATUS'
                          AND S.RDB$FIELD_POSITION = 0)
        AND NOT EXISTS (SELECT 1 FROM RDB$INDICES I WHERE I.RDB$INDEX_NAME = TRIM(R.RDB$RELATION_NAME) || '_STATUS')
      INTO :T
  DO
    EXECUTE STATEMENT 'CREATE INDEX ' || T || '_STATUS ON ' || T || ' (ZEF_STATUS)';
END^
SET TERM ; ^
