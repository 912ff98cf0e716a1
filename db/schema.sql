-- QUIRANTO {PIS/COFINS} database, written as the history of its versions. The
-- build makes a new database by running this whole file (then seed.sql and the
-- shipped tables). At start the program brings a database of an earlier version
-- up to date by running, in one transaction, the sections after the one its
-- PRAGMA user_version names (src/tools/migracoes.cpp); it never makes tables
-- any other way.
-- A schema change is one more section at the end, never an edit of an earlier
-- one (databases out there were made by it): a line "-- versão N: what changes",
-- the statements, and "PRAGMA user_version = N;" as the section's last line.
PRAGMA journal_mode = DELETE;

-- versão 1: the first release.
CREATE TABLE PERICIA (
  ID          INTEGER PRIMARY KEY AUTOINCREMENT,
  TITULO      VARCHAR(60),
  REQUERENTE  VARCHAR(50),
  REQUERIDO   VARCHAR(50),
  TIPOCALCULO VARCHAR(60),
  -- the user's clock, in the form strftime reads and the search orders by
  DATA_INC    DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);

CREATE TABLE PERITO (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  NOME      VARCHAR(100),
  CATEGORIA VARCHAR(60),
  CONSELHO  VARCHAR(30),
  UF        VARCHAR(2),
  REGISTRO  VARCHAR(30)
);

CREATE TABLE FATURAMENTO (
  ID      INTEGER PRIMARY KEY AUTOINCREMENT,
  PROJETO INTEGER,
  ANO     VARCHAR(4),
  MES     VARCHAR(2),
  PIS     REAL,
  COFINS  REAL
);
CREATE INDEX IX_FATURAMENTO_PROJETO ON FATURAMENTO (PROJETO, ANO, MES);

CREATE TABLE MONO (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  NCM      VARCHAR(20),
  GRUPO    VARCHAR(200),
  INICIO   VARCHAR(10),
  TERMINO  VARCHAR(10),
  EX       VARCHAR(10),
  EXCLUSO  VARCHAR(1) DEFAULT 'N',
  DIGITADO VARCHAR(1) DEFAULT 'N'
);

CREATE TABLE CFOP (
  CFOP VARCHAR(10)
);

CREATE TABLE QUIRANTO (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  PERICIA   INTEGER,
  TIPO      VARCHAR(10),
  ANOMES    VARCHAR(6),
  CODPROD   VARCHAR(60),
  DESCRICAO VARCHAR(200),
  NCM       VARCHAR(20),
  VALOR     REAL,
  CHAVE     VARCHAR(100),
  MONO      VARCHAR(1),
  NNFE      VARCHAR(20)
);
CREATE INDEX IX_QUIRANTO_PERICIA ON QUIRANTO (PERICIA, TIPO, ANOMES);

-- Tables of other calculation types; only emptied by the clear-database command.
CREATE TABLE PESSOA (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  NOME     VARCHAR(100),
  CPF      VARCHAR(20),
  DATA_INC DATETIME DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))
);

CREATE TABLE INDICE (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  DESCRICAO VARCHAR(100),
  SIGLA     VARCHAR(20)
);

CREATE TABLE MOVINDICE (
  ID     INTEGER PRIMARY KEY AUTOINCREMENT,
  INDICE INTEGER,
  ANO    VARCHAR(4),
  MES    VARCHAR(2),
  VALOR  REAL
);

CREATE TABLE FGTS (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  PERICIA  INTEGER,
  PESSOA   INTEGER,
  CONTA    VARCHAR(30),
  EMPRESA  VARCHAR(100)
);

CREATE TABLE MOVFGTS (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  FGTS     INTEGER,
  DATA     VARCHAR(10),
  HISTORICO VARCHAR(200),
  VALOR    REAL
);
PRAGMA user_version = 1;

-- versão 2: monthly SELIC rates (% a.m., Banco Central series SGS 4390) that
-- update the consolidated claim, one row a month. The update also loads the
-- rates shipped in tabs/selic.csv through the program's importer.
CREATE TABLE SELIC (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  ANOMES   VARCHAR(6) NOT NULL UNIQUE,
  TAXA     REAL NOT NULL,
  DIGITADO VARCHAR(1) DEFAULT 'N'
);
PRAGMA user_version = 2;

-- versão 3: per project and period, the RBT12 that gives the month's rates,
-- read from the company's PGDAS-D extract (with the revenue it already declared
-- as monophasic and its DAS) or typed as a list.
CREATE TABLE PGDAS (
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
CREATE UNIQUE INDEX UX_PGDAS_PERIODO ON PGDAS (PROJETO, ANO, MES);
PRAGMA user_version = 3;

-- versão 4: at most one row of rates per project and month. Before the index
-- the update keeps the latest row of a month that has several and lists the
-- others it removes.
DROP INDEX IX_FATURAMENTO_PROJETO;
CREATE UNIQUE INDEX UX_FATURAMENTO_PERIODO ON FATURAMENTO (PROJETO, ANO, MES);
PRAGMA user_version = 4;

-- versão 5: the saved item keeps its document's access key (empty for one
-- without a key: a document is imported into a list once) and whether the
-- user decided its MONO by hand ('S': a confirmation or an EX-TIPI conversion).
ALTER TABLE QUIRANTO ADD COLUMN CHAVEACESSO VARCHAR(50);
ALTER TABLE QUIRANTO ADD COLUMN MANUAL VARCHAR(1) DEFAULT 'N';
PRAGMA user_version = 5;

-- versão 6: the company's CNPJ on the project (14 characters without the mask,
-- letters in capitals; NULL for a project made before it was asked), and the
-- default sales CFOPs a database lacks: the six of the first release (which a
-- new database gets here too) and the resales added since (tabs/FONTES.md). A
-- code already there stays as it is; nothing is removed.
ALTER TABLE PERICIA ADD COLUMN CNPJ VARCHAR(14);
INSERT INTO CFOP (CFOP) SELECT '5102' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '5102');
INSERT INTO CFOP (CFOP) SELECT '6102' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '6102');
INSERT INTO CFOP (CFOP) SELECT '5405' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '5405');
INSERT INTO CFOP (CFOP) SELECT '5403' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '5403');
INSERT INTO CFOP (CFOP) SELECT '6403' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '6403');
INSERT INTO CFOP (CFOP) SELECT '5116' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '5116');
INSERT INTO CFOP (CFOP) SELECT '5656' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '5656');
INSERT INTO CFOP (CFOP) SELECT '6656' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '6656');
INSERT INTO CFOP (CFOP) SELECT '5667' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '5667');
INSERT INTO CFOP (CFOP) SELECT '6667' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '6667');
INSERT INTO CFOP (CFOP) SELECT '6108' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '6108');
INSERT INTO CFOP (CFOP) SELECT '5104' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '5104');
INSERT INTO CFOP (CFOP) SELECT '6104' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '6104');
INSERT INTO CFOP (CFOP) SELECT '5115' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '5115');
INSERT INTO CFOP (CFOP) SELECT '6115' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '6115');
INSERT INTO CFOP (CFOP) SELECT '5117' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '5117');
INSERT INTO CFOP (CFOP) SELECT '6117' WHERE NOT EXISTS (SELECT 1 FROM CFOP WHERE CFOP = '6117');
PRAGMA user_version = 6;

-- versão 7: what the retification of the PGDAS-D needs. The saved item keeps
-- the establishment that issued its document (its CNPJ, 14 characters without
-- the mask) and whether its ICMS was already charged by substitution ('S': the
-- company is the substituted one, CSOSN 500 or CST 60; 'N' otherwise); both
-- NULL on an item saved before, whose month must be imported again for the
-- retification. Per project, period, establishment and activity, what the
-- imported extract declared: its revenue, the taxes of its table, and its
-- parcels with the qualifiers ticked.
ALTER TABLE QUIRANTO ADD COLUMN ESTABELECIMENTO VARCHAR(14);
ALTER TABLE QUIRANTO ADD COLUMN ICMSST VARCHAR(1);
CREATE TABLE PGDAS_ATIVIDADE (
  ID              INTEGER PRIMARY KEY AUTOINCREMENT,
  PROJETO         INTEGER NOT NULL,
  ANO             VARCHAR(4) NOT NULL,
  MES             VARCHAR(2) NOT NULL,
  ESTABELECIMENTO VARCHAR(14) NOT NULL,
  ORDEM           INTEGER NOT NULL,      -- the activity's place in the extract, from 1
  ATIVIDADE       VARCHAR(400) NOT NULL, -- as printed, white space collapsed
  RECEITA         REAL,                  -- "Receita Bruta Informada"
  IRPJ            REAL,
  CSLL            REAL,
  COFINS          REAL,
  PIS             REAL,
  CPP             REAL,
  ICMS            REAL,
  IPI             REAL,
  ISS             REAL,
  TOTAL           REAL
);
CREATE INDEX IX_PGDAS_ATIVIDADE_PERIODO ON PGDAS_ATIVIDADE (PROJETO, ANO, MES);
CREATE TABLE PGDAS_PARCELA (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  ATIVIDADE INTEGER NOT NULL,            -- PGDAS_ATIVIDADE.ID
  NUMERO    INTEGER NOT NULL,
  VALOR     REAL,
  ST_ICMS   VARCHAR(1),                  -- 'S': "Substituição tributária de:" names ICMS
  MONO      VARCHAR(1),                  -- 'S': "Tributação monofásica de:" names COFINS and PIS
  QUALIFICACAO VARCHAR(400)              -- the qualifier lines as printed, white space collapsed
);
CREATE INDEX IX_PGDAS_PARCELA_ATIVIDADE ON PGDAS_PARCELA (ATIVIDADE);
PRAGMA user_version = 7;
