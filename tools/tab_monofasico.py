#!/usr/bin/env python3
"""Builds tabs/tab_monofasico.csv from the text of SPED EFD-Contribuicoes Table 4.3.10.

Usage: tab_monofasico.py TABELA_4.3.10.txt [SAIDA.csv]

Every row of the table becomes MONO rows: NCM codes without dots (used as
prefixes), the table's dates as dd/mm/yyyy, Ex codes in EX, exceptions as
rows with EXCLUSO "S" placed before the rows they except. Rows whose NCM is a
remission to the annexes of Lei 10.485/2002 are filled from the annex lists
below, and group 201 (missing from the text) from Lei 10.147/2000. tabs/FONTES.md
records where each list comes from and every judgement made here.

Classification takes the first row whose NCM begins the item's NCM, so for a
given item only one row ever decides. The output order guarantees that a
longer code comes before any shorter code that begins it, and that for one
code the exception comes first, then the plain code, then Ex-only rows.

Python 3 standard library only.
"""

import calendar
import csv
import datetime
import io
import re
import sys

# Lei 10.485/2002, Annex I (wording of Lei 10.865/2004): auto parts, no condition.
ANEXO_I = (
    "4016.10.10; 4016.99.90 Ex 03 e Ex 05; 68.13; 7007.11.00; 7007.21.00; 7009.10.00; "
    "7320.10.00 Ex 01; 8301.20.00; 8302.30.00; 8407.33.90; 8407.34.90; 8408.20; 8409.91; "
    "8409.99; 8413.30; 8413.91.00 Ex 01; 8414.80.21; 8414.80.22; 8415.20; 8421.23.00; "
    "8421.31.00; 8431.41.00; 8431.42.00; 8433.90.90; 8481.80.99 Ex 01 e Ex 02; 8483.10; "
    "8483.20.00; 8483.30; 8483.40; 8483.50; 8505.20; 8507.10.00; 85.11; 8512.20; 8512.30.00; "
    "8512.40; 8512.90.00; 8527.2; 8536.50.90 Ex 01; 8539.10; 8544.30.00; 8706.00; 87.07; "
    "87.08; 9029.20.10; 9029.90.10; 9030.39.21; 9031.80.40; 9032.89.2; 9104.00.00; 9401.20.00"
)

# Lei 10.485/2002, Annex II: each code counts only for the destination its item
# names (machines of 84.29, 84.33, vehicles of 87.01 to 87.06...). The NCM alone
# cannot tell, so these rows go to the professional for review.
ANEXO_II = (
    (1, "40.09"), (2, "84.31"), (3, "8408.90.90"), (4, "8412.21.10"), (5, "8412.21.90"),
    (6, "8412.31.10"), (7, "8413.60.19"), (8, "8414.80.19"), (9, "8414.90.39"),
    (10, "8432.90.00"), (11, "8481.10.00"), (12, "8481.20.90"), (13, "8481.80.92"),
    (14, "8483.60.1"), (15, "8501.10.19"),
)
EX_ANEXO_II = "ANEXO II"

# Group 201, Lei 10.147/2000, art. 1, I, "a": absent from the text of the table.
GRUPO_201 = (
    "30.01; 30.03, exceto 3003.90.56; 30.04, exceto 3004.90.46; 3002.10.1; 3002.10.2; "
    "3002.10.3; 3002.20.1; 3002.20.2; 3006.30.1; 3006.30.2; 3002.90.20; 3002.90.92; "
    "3002.90.99; 3005.10.10; 3006.60.00"
)
# Same start as the other rows of group 200 (the first month of EFD-Contribuicoes).
INICIO_201 = "01/01/2011"

ROTULOS = {
    101: "GASOLINAS", 102: "OLEO DIESEL", 103: "GLP", 104: "QUEROSENE DE AVIACAO",
    109: "BIODIESEL", 112: "ALCOOL", 113: "ALCOOL", 117: "ALCOOL",
    201: "FARMACEUTICOS", 202: "PERFUMARIA E HIGIENE PESSOAL",
    301: "VEICULOS E MAQUINAS", 302: "AUTOPECAS", 303: "AUTOPECAS",
    304: "PNEUS E CAMARAS DE AR",
    401: "AGUAS ARTIFICIAIS", 402: "AGUAS MINERAIS NATURAIS",
    411: "PREPARACOES PARA REFRIGERANTES", 412: "PREPARACOES PARA REFRIGERANTES",
    413: "PREPARACOES PARA REFRIGERANTES", 414: "PREPARACOES PARA REFRIGERANTES",
    415: "AGUAS", 416: "AGUAS", 417: "AGUAS", 418: "AGUAS",
    419: "AGUAS E BEBIDAS DA POSICAO 22.02", 420: "AGUAS E BEBIDAS DA POSICAO 22.02",
    421: "AGUAS E BEBIDAS DA POSICAO 22.02", 422: "AGUAS E BEBIDAS DA POSICAO 22.02",
    423: "CERVEJAS DE MALTE", 424: "CERVEJAS DE MALTE", 425: "CERVEJAS DE MALTE",
    426: "CERVEJAS DE MALTE",
}
for _c in range(427, 435):
    ROTULOS[_c] = "CERVEJAS E CHOPES ESPECIAIS"

TITULO = ["NCM", "GRUPO", "INICIO", "TERMINO", "EX", "EXCLUSO"]

# Kinds of entry, in the order they take among rows of the same code.
EXCECAO, GERAL, SO_EX = 0, 1, 2


class ErroConversao(ValueError):
    pass


# ---------------------------------------------------------------- dates

def data_inicio(texto):
    """'01/2011' -> '01/01/2011'; a full date is checked and kept."""
    return _data(texto, fim=False)


def data_termino(texto):
    """'09/2011' -> '30/09/2011' (last day of the month); a full date is kept."""
    return _data(texto, fim=True)


def _data(texto, fim):
    t = texto.strip()
    m = re.fullmatch(r"(\d{2})/(\d{4})", t)
    if m:
        mes, ano = int(m.group(1)), int(m.group(2))
        if not 1 <= mes <= 12:
            raise ErroConversao("mes invalido: %r" % texto)
        dia = calendar.monthrange(ano, mes)[1] if fim else 1
        return "%02d/%02d/%04d" % (dia, mes, ano)
    m = re.fullmatch(r"(\d{2})/(\d{2})/(\d{4})", t)
    if m:
        try:
            datetime.date(int(m.group(3)), int(m.group(2)), int(m.group(1)))
        except ValueError:
            raise ErroConversao("data invalida: %r" % texto) from None
        return t
    raise ErroConversao("data invalida: %r" % texto)


def _ordinal(data):
    d, m, a = (int(x) for x in data.split("/"))
    return datetime.date(a, m, d).toordinal()


def _data_de(ordinal):
    return datetime.date.fromordinal(ordinal).strftime("%d/%m/%Y")


ABERTO = 10 ** 9  # no end


def intervalo(inicio, termino):
    """(first day, last day) as ordinals; an empty end is open."""
    return (_ordinal(inicio), _ordinal(termino) if termino else ABERTO)


def unir(intervalos):
    """Joins intervals that overlap or follow day after day; returns the list."""
    res = []
    for a, b in sorted(intervalos):
        if res and a <= res[-1][1] + 1:
            res[-1] = (res[-1][0], max(res[-1][1], b))
        else:
            res.append((a, b))
    return res


# ---------------------------------------------------------------- NCM text

_COD = r"\d[\d.]*\d"
_LISTA_EX = r"Ex\s*\d{1,3}(?:\s*,?\s*e\s*(?:Ex\s*\d{1,3}|\d{2}(?![\d.])))*"


def codigo(texto):
    """'33.03' -> '3303', '2207.20.1' -> '2207201'."""
    d = texto.replace(".", "")
    if not d.isdigit() or not 4 <= len(d) <= 8:
        raise ErroConversao("codigo NCM invalido: %r" % texto)
    return d


def _exs(texto):
    return ["%02d" % int(n) for n in re.findall(r"\d+", texto)]


def entradas_ncm(texto):
    """Reads the free-text NCM cell of a table row.

    Returns a list of (kind, code, ex) in reading order; an empty list for a
    row without NCM ("" or "-"). Remissions to the annexes of Lei 10.485/2002
    return the annex entries. Any text not understood raises ErroConversao.
    """
    t = " ".join(texto.split())
    if t in ("", "-"):
        return []
    if re.search(r"\bAnexos?\b", t):
        m = re.fullmatch(r"Anexos I e II da Lei n\s*[º°o]\s*10\.485/0?2\.?", t)
        if not m:
            raise ErroConversao("remissao desconhecida: %r" % texto)
        return entradas_anexos()
    t = re.sub(r"\d\s*-\s*(?:Posi[çc][õo]es|C[óo]digos|Itens)\s*:", " ", t)
    achados = []  # (position in text, entries)
    restante = list(t)

    def consome(m, entradas):
        achados.append((m.start(), entradas))
        for i in range(m.start(), m.end()):
            restante[i] = " "

    texto_atual = lambda: "".join(restante)

    # "3401.11.90 (exceto 3401.11.90 Ex 01)"
    for m in re.finditer(r"(%s)\s*\(\s*exceto\s+(%s)\s*(%s)\s*\)" % (_COD, _COD, _LISTA_EX), texto_atual()):
        consome(m, [(GERAL, codigo(m.group(1)), "")]
                + [(EXCECAO, codigo(m.group(2)), ex) for ex in _exs(m.group(3))])
    # "22.01, exceto os Ex 01 e Ex 02 do codigo 22.01.10.00"
    for m in re.finditer(r"(%s)\s*,?\s*exceto\s+os\s+(%s)\s+do\s+c[óo]digo\s+(%s)" % (_COD, _LISTA_EX, _COD),
                         texto_atual()):
        consome(m, [(GERAL, codigo(m.group(1)), "")]
                + [(EXCECAO, codigo(m.group(3)), ex) for ex in _exs(m.group(2))])
    # "30.04, exceto 3004.90.46": the whole code excepted
    for m in re.finditer(r"(%s)\s*,?\s*exceto\s+(%s)" % (_COD, _COD), texto_atual()):
        consome(m, [(GERAL, codigo(m.group(1)), ""), (EXCECAO, codigo(m.group(2)), "")])
    # "33.03 a 33.07": a range of positions
    for m in re.finditer(r"(%s)\s+a\s+(%s)" % (_COD, _COD), texto_atual()):
        de, ate = codigo(m.group(1)), codigo(m.group(2))
        if len(de) != 4 or len(ate) != 4 or de > ate:
            raise ErroConversao("faixa invalida: %r" % m.group(0))
        consome(m, [(GERAL, "%04d" % n, "") for n in range(int(de), int(ate) + 1)])
    # codes, each with or without its Ex list
    for m in re.finditer(r"(%s)\s*(%s)?" % (_COD, _LISTA_EX), texto_atual()):
        cod = codigo(m.group(1))
        if m.group(2):
            consome(m, [(SO_EX, cod, ex) for ex in _exs(m.group(2))])
        else:
            consome(m, [(GERAL, cod, "")])
    sobra = re.sub(r"[\s,;.]|\be\b", "", texto_atual())
    if sobra:
        raise ErroConversao("texto de NCM nao reconhecido: %r em %r" % (sobra, texto))
    entradas = [e for _, es in sorted(achados, key=lambda a: a[0]) for e in es]
    # A code listed plainly already covers its Ex ("3824.90.29 / 3824.90.29 Ex 01").
    gerais = {c for k, c, _ in entradas if k == GERAL}
    return [e for e in entradas if not (e[0] == SO_EX and e[1] in gerais)]


def entradas_anexos():
    entradas = [e + ("ANEXO I",) for e in entradas_ncm(ANEXO_I)]
    for item, cod in ANEXO_II:
        entradas.append((SO_EX, codigo(cod), EX_ANEXO_II, "ANEXO II ITEM %d CONFERIR DESTINO" % item))
    return entradas


# ---------------------------------------------------------------- reference table

class Linha:
    """One row of the table: its code, its NCM text and its validity periods."""

    def __init__(self, codigo_receita):
        self.codigo = int(codigo_receita)
        self.ncm = []
        self.inicios = []
        self.terminos = []

    def texto_ncm(self):
        return " ".join(f for f in self.ncm if f)

    def periodos(self):
        """(start, end) per rate period; dates may wrap onto the next line."""
        inicios = _datas_quebradas(self.inicios)
        terminos = dict(_datas_quebradas(self.terminos))
        usados = set()
        res = []
        for linha, ini in inicios:
            fim = terminos.get(linha, "")
            if fim:
                usados.add(linha)
            res.append((data_inicio(ini), data_termino(fim) if fim else ""))
        if set(terminos) - usados:
            raise ErroConversao("termino sem inicio na linha %d" % self.codigo)
        if not res:
            raise ErroConversao("linha %d sem inicio" % self.codigo)
        return res


def _datas_quebradas(fragmentos):
    completa = re.compile(r"\d{2}/\d{4}|\d{2}/\d{2}/\d{4}")
    res = []
    pendente = None
    for i, f in enumerate(fragmentos):
        if not f:
            continue
        pendente = (pendente[0], pendente[1] + f) if pendente else (i, f)
        if completa.fullmatch(pendente[1]):
            res.append(pendente)
            pendente = None
        elif len(pendente[1]) >= 10:
            raise ErroConversao("data invalida: %r" % pendente[1])
    if pendente:
        raise ErroConversao("data incompleta: %r" % pendente[1])
    return res


def ler_tabela(texto):
    """The table's rows with a numeric code, in text order."""
    linhas = []
    atual = None
    for bruta in texto.splitlines():
        s = bruta.strip()
        celulas = s[1:-1].split("|") if s.startswith("|") and s.endswith("|") else []
        if len(celulas) < 7:
            atual = None
            continue
        cod = celulas[0].strip()
        if cod:
            atual = Linha(cod) if cod.isdigit() else None
            if atual:
                linhas.append(atual)
        if atual is None:
            continue
        atual.ncm.append(celulas[2].strip())
        atual.inicios.append(celulas[5].strip())
        atual.terminos.append(celulas[6].strip())
    return linhas


# ---------------------------------------------------------------- MONO rows

class Regra:
    def __init__(self, tipo, ncm, ex, seq):
        self.tipo, self.ncm, self.ex = tipo, ncm, ex
        self.intervalos = []
        self.grupos = set()
        self.rotulos = []
        self.seq = seq

    @property
    def excluso(self):
        return "S" if self.tipo == EXCECAO else "N"

    def esconde(self, outra):
        """True when this row, placed first, would decide every item of the other."""
        if not outra.ncm.startswith(self.ncm):
            return False
        return len(self.ncm) < len(outra.ncm) or self.tipo > outra.tipo


def _rotulo_grupos(codigos):
    cs = sorted(codigos)
    partes = []
    i = 0
    while i < len(cs):
        j = i
        while j + 1 < len(cs) and cs[j + 1] == cs[j] + 1:
            j += 1
        if j - i >= 2:
            partes.append("%d-%d" % (cs[i], cs[j]))
        else:
            partes.extend(str(c) for c in cs[i:j + 1])
        i = j + 1
    return "/".join(partes)


# Rows the text lacks: (code, NCM text, periods).
SUPLEMENTOS = ((201, GRUPO_201, ((INICIO_201, ""),)),)


def regras(linhas, suplementos=SUPLEMENTOS):
    """Merges the entries of every row into MONO rows, in classification order."""
    por_chave = {}
    fontes = [(l.codigo, entradas_ncm(l.texto_ncm()), l.periodos) for l in linhas]
    fontes += [(cod, entradas_ncm(texto), lambda p=periodos: p) for cod, texto, periodos in suplementos]
    fontes.sort(key=lambda f: f[0])  # stable: text order within a code
    for cod, entradas, periodos in fontes:
        if not entradas:
            continue  # rows without NCM ("-") are left out
        ints = unir(intervalo(a, b) for a, b in periodos())
        for e in entradas:
            tipo, ncm, ex = e[:3]
            rotulo = ROTULOS[cod] + (" " + e[3] if len(e) > 3 else "")
            chave = (tipo, ncm, ex)
            r = por_chave.get(chave)
            if r is None:
                r = por_chave[chave] = Regra(tipo, ncm, ex, len(por_chave))
            r.intervalos.extend(ints)
            r.grupos.add(cod)
            if rotulo not in r.rotulos:
                r.rotulos.append(rotulo)
    lista = sorted(por_chave.values(), key=lambda r: (min(r.grupos), r.seq))
    gerais = [r for r in lista if r.tipo == GERAL]
    for r in lista:
        ints = list(r.intervalos)
        if r.tipo == GERAL:
            # A longer code decides before the shorter one that begins it, so it
            # also carries the months in which only the shorter one is listed.
            for g in gerais:
                if g is not r and r.ncm.startswith(g.ncm):
                    ints.extend(g.intervalos)
        u = unir(ints)
        if len(u) != 1:
            raise ErroConversao("NCM %s EX %r com vigencias separadas: %s" % (
                r.ncm, r.ex, ", ".join("%s-%s" % (_data_de(a), "" if b == ABERTO else _data_de(b)) for a, b in u)))
        r.vigencia = u[0]
    return _ordena(lista)


def _ordena(lista):
    """Moves each row before the first earlier row that would hide it."""
    lista = list(lista)
    mudou = True
    while mudou:
        mudou = False
        for j in range(len(lista)):
            for i in range(j):
                if lista[i].esconde(lista[j]):
                    lista.insert(i, lista.pop(j))
                    mudou = True
                    break
            if mudou:
                break
    return lista


def escondidas(lista):
    """Rows that can never decide an item: an earlier row matches all of theirs."""
    res = []
    for j, r in enumerate(lista):
        if any(r.ncm.startswith(lista[i].ncm) for i in range(j)):
            res.append(r)
    return res


def linhas_csv(lista):
    res = []
    for r in lista:
        a, b = r.vigencia
        grupo = "%s %s" % (_rotulo_grupos(r.grupos), " / ".join(r.rotulos))
        res.append([r.ncm, grupo, _data_de(a), "" if b == ABERTO else _data_de(b), r.ex, r.excluso])
    return res


def converte(texto):
    """The whole CSV text for a reference text."""
    saida = io.StringIO()
    w = csv.writer(saida, delimiter=";", lineterminator="\n")
    w.writerow(TITULO)
    w.writerows(linhas_csv(regras(ler_tabela(texto))))
    return saida.getvalue()


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write("uso: tab_monofasico.py TABELA_4.3.10.txt [SAIDA.csv]\n")
        return 2
    with open(argv[1], encoding="utf-8") as f:
        texto = f.read()
    try:
        csv_texto = converte(texto)
    except ErroConversao as e:
        sys.stderr.write("erro: %s\n" % e)
        return 1
    if len(argv) == 3:
        with open(argv[2], "w", encoding="ascii", newline="") as f:
            f.write(csv_texto)
    else:
        sys.stdout.write(csv_texto)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
