#!/usr/bin/env python3
"""Turns the shipped SELIC table (tabs/selic.csv) into SQL.

Usage:
  selic_csv_sql.py SELIC.csv SAIDA.sql
      the rows that seed table SELIC in a new database;
  selic_csv_sql.py SELIC.csv SAIDA.sql --atualizacao SCHEMA.sql
      the script that brings the table to a database made before it existed:
      the CREATE TABLE of SELIC taken from SCHEMA.sql (IF NOT EXISTS), then the
      rows, each only where its month is not there yet. Nothing else changes.

The file is read by the program's rules: ";" separated, an optional title
line, MM/AAAA (or dd/mm/aaaa) and a rate with a decimal comma, not negative,
under 100, at most four decimals, each month once.

Python 3 standard library only.
"""

import csv
import datetime
import io
import re
import sys
from decimal import Decimal, InvalidOperation


class ErroArquivo(ValueError):
    pass


def mes(texto):
    t = texto.strip()
    m = re.fullmatch(r"(\d{1,2})/(\d{4})", t)
    if m:
        mm, aaaa = int(m.group(1)), int(m.group(2))
    else:
        m = re.fullmatch(r"(\d{2})/(\d{2})/(\d{4})", t)
        if not m:
            return None
        try:
            datetime.date(int(m.group(3)), int(m.group(2)), int(m.group(1)))
        except ValueError:
            return None
        mm, aaaa = int(m.group(2)), int(m.group(3))
    if not 1 <= mm <= 12 or not 1900 <= aaaa <= 2999:
        return None
    return "%04d%02d" % (aaaa, mm)


def taxa(texto):
    t = texto.strip()
    if not re.fullmatch(r"\d+(,\d+)?", t):
        return None
    try:
        d = Decimal(t.replace(",", "."))
    except InvalidOperation:
        return None
    if d < 0 or d >= 100 or d != d.quantize(Decimal("0.0001")):
        return None
    return d


def le(caminho):
    dados = open(caminho, "rb").read()
    try:
        texto = dados.decode("utf-8-sig")
    except UnicodeDecodeError:
        texto = dados.decode("cp1252")
    linhas, vistos, primeira = [], set(), True
    for n, campos in enumerate(csv.reader(io.StringIO(texto), delimiter=";"), 1):
        if not any(c.strip() for c in campos):
            continue
        m = mes(campos[0])
        if primeira and m is None:
            primeira = False
            continue
        primeira = False
        if m is None or len(campos) < 2:
            raise ErroArquivo("linha %d: MM/AAAA;taxa esperado" % n)
        t = taxa(campos[1])
        if t is None:
            raise ErroArquivo("linha %d: taxa inválida %r" % (n, campos[1]))
        if m in vistos:
            raise ErroArquivo("linha %d: mês repetido" % n)
        vistos.add(m)
        linhas.append((m, t))
    if not linhas:
        raise ErroArquivo("nenhum mês com taxa")
    return linhas


def tabela_do_esquema(caminho):
    esquema = open(caminho, encoding="utf-8").read()
    m = re.search(r"CREATE TABLE SELIC \(.*?\);", esquema, re.S)
    if not m:
        raise ErroArquivo("CREATE TABLE SELIC não encontrado em %s" % caminho)
    return m.group(0).replace("CREATE TABLE SELIC", "CREATE TABLE IF NOT EXISTS SELIC", 1)


def main(args):
    if len(args) not in (2, 4) or (len(args) == 4 and args[2] != "--atualizacao"):
        sys.stderr.write(__doc__)
        return 2
    try:
        linhas = le(args[0])
        partes = ["BEGIN;"]
        verbo = "INSERT INTO"
        if len(args) == 4:
            partes.insert(0, "-- Acrescenta a tabela SELIC a um banco criado antes dela; nada mais muda.")
            partes.append(tabela_do_esquema(args[3]))
            verbo = "INSERT OR IGNORE INTO"
        for m, t in linhas:
            partes.append("%s SELIC (ANOMES, TAXA, DIGITADO) VALUES ('%s', %s, 'N');" % (verbo, m, t))
        partes.append("COMMIT;")
    except (OSError, ErroArquivo) as e:
        sys.stderr.write("selic_csv_sql: %s\n" % e)
        return 1
    with open(args[1], "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(partes) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
