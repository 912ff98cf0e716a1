-- Adds table PGDAS to a database made before it existed, keeping every row:
--   sqlite3 db/dbquirantor.db < db/pgdas.sql
-- (the program never creates tables; a new database already has it from schema.sql)
CREATE TABLE IF NOT EXISTS PGDAS (
  ID             INTEGER PRIMARY KEY AUTOINCREMENT,
  PROJETO        INTEGER NOT NULL,
  ANO            VARCHAR(4) NOT NULL,
  MES            VARCHAR(2) NOT NULL,
  ORIGEM         VARCHAR(1) NOT NULL,   -- 'E' PGDAS-D extract, 'L' RBT12 list
  RBT12          REAL,
  RPA            REAL,
  MONOFASICA     REAL,                  -- revenue the extract already declared as monophasic
  DECLARACAO     VARCHAR(17),
  SEQUENCIA      INTEGER,
  RETIFICADORA   VARCHAR(1),
  DAS            VARCHAR(17),
  VENCIMENTO     VARCHAR(10),           -- yyyy-mm-dd
  PAGO           VARCHAR(1),            -- 'S' payment recognised in the extract
  DATA_PAGAMENTO VARCHAR(10),           -- yyyy-mm-dd
  ARQUIVO        VARCHAR(260)
);
CREATE UNIQUE INDEX IF NOT EXISTS UX_PGDAS_PERIODO ON PGDAS (PROJETO, ANO, MES);
