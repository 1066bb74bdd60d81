-- The supplier services list reads the external costs of all projects by date.
CREATE INDEX HWKDATEN_DATUM ON HWKDATEN (HWK_DATUM);
