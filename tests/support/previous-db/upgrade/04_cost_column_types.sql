-- The named column types of the cost tables (db/01_core.sql): the program makes its cost tables
-- with them where the database has them, which makes each new table faster; a database made
-- before them gets them here. A type of that name that is there already is left as it is (the
-- program uses the names only where each has its type). Tables made before keep their columns.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'INT_K')) THEN
    EXECUTE STATEMENT 'CREATE DOMAIN INT_K AS INTEGER';
  IF (NOT EXISTS (SELECT 1 FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'VC12')) THEN
    EXECUTE STATEMENT 'CREATE DOMAIN VC12 AS VARCHAR(12)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'VC60')) THEN
    EXECUTE STATEMENT 'CREATE DOMAIN VC60 AS VARCHAR(60)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'DAT_K')) THEN
    EXECUTE STATEMENT 'CREATE DOMAIN DAT_K AS DATE';
END^
SET TERM ; ^
