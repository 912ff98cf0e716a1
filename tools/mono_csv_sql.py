#!/usr/bin/env python3
"""Turns a monophasic table CSV into the SQL that seeds MONO in a new database.

Usage: mono_csv_sql.py TAB_MONOFASICO.csv SAIDA.sql

The rows are read by the same rules as the program's "IMPORTAR ARQUIVO":
";" separated, RFC 4180 quotes, a title line skipped, blank lines skipped,
fields 1 to 5 stored exactly as read, field 6 trimmed of blanks and control
characters and compared with "S", fields after the sixth ignored; text that
is valid UTF-8 is kept, any other is read as Windows-1252. Every data line
needs six fields, a non-empty NCM and dates dd/mm/yyyy (TERMINO may be empty).
Rows are inserted in file order with DIGITADO "N".

Python 3 standard library only.
"""

import csv
import datetime
import io
import re
import sys


class ErroArquivo(ValueError):
    pass


def decodifica(dados):
    try:
        return dados.decode("utf-8")
    except UnicodeDecodeError:
        return dados.decode("cp1252", errors="replace")


def _data_ok(texto):
    m = re.fullmatch(r"(\d{2})/(\d{2})/(\d{4})", texto)
    if not m:
        return False
    try:
        datetime.date(int(m.group(3)), int(m.group(2)), int(m.group(1)))
    except ValueError:
        return False
    return True


def _aparado(texto):
    # blanks and control characters at both ends
    return texto.strip("".join(chr(c) for c in range(33)) + "\x7f")


def le_linhas(dados):
    """The MONO rows of a CSV file's bytes: (NCM, GRUPO, INICIO, TERMINO, EX, EXCLUSO)."""
    leitor = csv.reader(io.StringIO(decodifica(dados), newline=""), delimiter=";", quotechar='"',
                        doublequote=True, strict=False)
    linhas = []
    titulo = False
    for campos in leitor:
        n = leitor.line_num
        if not campos or (len(campos) == 1 and campos[0] == ""):
            continue
        if not titulo:
            titulo = True
            continue
        if len(campos) < 6:
            raise ErroArquivo("linha %d: %d campos, esperados 6" % (n, len(campos)))
        ncm, grupo, inicio, termino, ex, excluso = campos[:6]
        if not ncm.strip():
            raise ErroArquivo("linha %d: NCM vazio" % n)
        if not _data_ok(inicio):
            raise ErroArquivo("linha %d: INICIO invalido: %r" % (n, inicio))
        if termino and not _data_ok(termino):
            raise ErroArquivo("linha %d: TERMINO invalido: %r" % (n, termino))
        linhas.append((ncm, grupo, inicio, termino, ex, "S" if _aparado(excluso) == "S" else "N"))
    if not titulo:
        raise ErroArquivo("arquivo vazio")
    if not linhas:
        raise ErroArquivo("nenhuma linha de dados")
    return linhas


def _literal(texto):
    return "'" + texto.replace("'", "''") + "'"


def sql(linhas):
    partes = ["BEGIN;\n"]
    for l in linhas:
        partes.append("INSERT INTO MONO (NCM, GRUPO, INICIO, TERMINO, EX, EXCLUSO, DIGITADO) VALUES (%s, 'N');\n"
                      % ", ".join(_literal(v) for v in l))
    partes.append("COMMIT;\n")
    return "".join(partes)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("uso: mono_csv_sql.py TAB_MONOFASICO.csv SAIDA.sql\n")
        return 2
    with open(argv[1], "rb") as f:
        dados = f.read()
    try:
        texto = sql(le_linhas(dados))
    except ErroArquivo as e:
        sys.stderr.write("%s: %s\n" % (argv[1], e))
        return 1
    with open(argv[2], "w", encoding="utf-8", newline="\n") as f:
        f.write(texto)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
